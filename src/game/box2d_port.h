#pragma once
// The world's physics on the engine's Box2D world: one engine world from each run's start to
// its stop, bodies made from object records, and collision events handed to the two objects'
// "collision" and "preCollision" listeners.
#include "game/ports.h"

namespace game {

// The physics the game plays with; install it with setPhysics.
PhysicsPort& box2dPhysics();

}  // namespace game
