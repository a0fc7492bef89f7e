#pragma once
// The squire's HUD above the tower: the progress track with the squire's and the dragon's
// markers, the weapon holder with its charge marks and the flame over it, the weapon hint, the
// rune holder and the pause button (the mana bar is the mana entry's). Built and updated by the
// player module's `general` entry; slid off screen by the dragon's catch and the checkpoint, and
// back by the intro scripts.
#include <memory>

#include "engine/display.h"
#include "engine/sprite.h"
#include "game/behavior/squire_hud_state.h"

namespace game {
class GameObject;
}

namespace game::player {

inline constexpr double kHudSlideMs = 250;

// Builds the HUD into the world's HUD group, in the order the squire's init gives.
void buildWeaponIndicator(GameObject& obj);
void buildWeaponHolder(GameObject& obj);
void buildHud(GameObject& obj);
// One frame of the HUD: sprites paused with the world, hint, indicator, proximity flame, held
// rune fade and restore, charge marks and progress markers.
void updateHud(GameObject& obj, double dt);
// Off screen over 250 ms (the catch, the checkpoint), or at once (the run's first intro, which
// also empties the dragon's bar).
void hudSlideOut(GameObject& obj);
void hudPlaceOut(GameObject& obj);
// Back to their places over 250 ms; the weapon flame returns when the holder arrives.
void hudSlideIn(GameObject& obj);
void cleanUpHud(GameObject& obj);

}  // namespace game::player
