#pragma once
// Connects the world's ports to the shell's audio manager and text table.
namespace game {

// Installs the audio manager as every object's soundMgr and the text table as the translator.
void useShellServices();

}  // namespace game
