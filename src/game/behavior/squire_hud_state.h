#pragma once
// What the squire's HUD keeps on his object: its pieces, where each slides to, and the weapon
// hint's overlay. Its own header, so that the held rune and the lessons' hints find the HUD's
// holders without including the HUD that builds them.
#include <memory>

#include "engine/display.h"
#include "engine/sprite.h"
#include "ui_lib/button.h"

namespace game {
class GameObject;
}
namespace game::tutorials {
class TutorialOverlay;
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

}  // namespace game::player
