#pragma once
// Connects the world's ports to the shell's audio manager and text table.
namespace game {

struct Services;

// Hands the audio manager (every object's soundMgr) and the text table (the translator) to the
// services; the physics is the start-up's own.
void useShellServices(Services& services);

}  // namespace game
