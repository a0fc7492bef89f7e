#pragma once
// The wind controls: touching, holding and swiping blow the squire away from the finger. A new
// touch gives a small push at once, a held finger a stronger one every 100 ms, and a quick long
// upward swipe spends a fifth of the starting mana on a boost along the swipe.
#include <cstdint>
#include <optional>

#include "engine/display.h"
#include "game/behavior.h"
#include "game/behavior/wind_state.h"
#include "math/vec2.h"

namespace game {
class GameObject;
}

namespace game::controls {

// The push indicator's place: 150 points from (320, 670) on the finger's side.
inline constexpr double kFocalX = 320, kFocalY = 670, kFocalRadius = 150;

// The world position of a screen point.
math::Vec2 convertXY(const GameObject& obj, double x, double y);
// The squire's speed cap for a level multiplier (the squire's updateSpeed).
void updateSpeed(GameObject& obj, double multiplier);
// The tutorial's swipe boost along (tut_dx, tut_dy) / tut_mag.
void boostTutorial(GameObject& obj, double tut_dx, double tut_dy, double tut_mag);

extern const Behavior wind_rune;

void registerEntries(BehaviorTable& table);

}  // namespace game::controls
