#pragma once
// The squire's HUD above the tower: the progress track with the squire's and the dragon's
// markers, the weapon holder with its charge marks and the flame over it, the weapon hint, the
// rune holder and the pause button (the mana bar is the mana entry's). Built and updated by the
// player module's `general` entry; slid off screen by the dragon's catch and the checkpoint, and
// back by the intro scripts.
#include <memory>

#include "engine/display.h"
#include "engine/sprite.h"
#include "game/tutorials/tutorial_overlay.h"
#include "ui_lib/button.h"

namespace game {
class GameObject;
}

namespace game::player {

struct SquireHud {
    std::shared_ptr<engine::Sprite> weaponIndicatorSprite;

    engine::GroupPtr weapon_ui;
    engine::DisplayPtr weapon_ui_bg, swipe1, swipe2, swipe3, weaponIcon;
    int uses_shown = 0;

    engine::GroupPtr progress_ui;
    engine::DisplayPtr endFlag, goFlag, playerIcon, dragonIcon, dragonHurtIcon;
    std::shared_ptr<engine::RectObject> progressTrack, playerTrack, dragonTrack;
    std::shared_ptr<engine::Sprite> dragonProximitySprite;
    double trackBottom = 0, trackHeight = 0;  // T

    engine::GroupPtr weaponHintGroup;
    std::unique_ptr<tutorials::TutorialOverlay> weaponHint;  // draws into weaponHintGroup

    engine::GroupPtr runep_ui;
    engine::DisplayPtr runep_ui_inactive, runep_ui_active, heldRuneImg;
    std::shared_ptr<engine::Sprite> heldRuneSprite;
    bool rune_fadeOut = false, rune_restore = false;
    double rune_fade_dt = 0;

    std::shared_ptr<ui_lib::Button> pauseBtn;

    // Where each slid piece stands on screen.
    double weapon_ui_slideInX = 0, progress_ui_slideInX = 0, weaponHintGroup_slideInX = 0,
           runep_ui_slideInX = 0, pauseBtn_slideInX = 0;

    bool spritesPaused = false;  // the HUD's sprites were paused with the world
};

SquireHud& hud(GameObject& obj);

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
