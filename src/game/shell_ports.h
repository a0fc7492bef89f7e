#pragma once
// Connects the world's ports to the shell's audio manager and text table.
namespace game {

// Installs the audio manager as every object's soundMgr, the text table as the translator and
// the Box2D world as the physics.
void useShellServices();

}  // namespace game
