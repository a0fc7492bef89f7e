#pragma once
// The squire's held rune: the rune he brings into the level (the saved record's equipped rune),
// its look in the rune holder, and its use by a touch on the holder, once per level.
#include "engine/display.h"

namespace game {
class GameObject;
}

namespace game::player {

// The equipped rune, held and ready, with its glow and image in the holder; nothing when the
// record equips none. Called while the HUD is built.
void holdEquippedRune(GameObject& squire);
// The rune use on a touch that begins on the holder: fires the held rune when it is ready and no
// script drives the squire. True when it fired (the touch is then consumed).
bool pickup_handleTouch(GameObject& squire, const engine::TouchEvent& ev);
// The rune's colour for tints, from the rune factory.
engine::Color runeColorOf(const std::string& key, double alpha = 255);

}  // namespace game::player
