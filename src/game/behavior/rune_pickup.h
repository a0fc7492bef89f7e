#pragma once
// A rune lying in the level: the squire takes it as his held rune when he holds none and the
// player has unlocked it; a locked one is greyed and inert. A rune taken this way is usable from
// the next level's start.
#include "game/behavior.h"

namespace game::obstacles {

extern const Behavior runePickup;

void registerRunePickup(BehaviorTable& table);

}  // namespace game::obstacles
