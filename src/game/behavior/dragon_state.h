#pragma once
// What the dragon's behaviours share on its object: its look, its head's mode and its chase.
// Its own header, so that its look and the squire's HUD read it without including the
// behaviours that run the dragon.
#include <functional>
#include <memory>
#include <optional>

#include "engine/display.h"
#include "engine/sprite.h"

namespace engine {
class SpriteFactory;
}
namespace game {
class GameObject;
}

namespace game::dragon {

enum Mode { idle = 1, chomp = 2, hurt = 3 };

struct DefeatPanel;

struct Dragon {
    // Look.
    engine::GroupPtr dragonGrp, headGroup, body, arm, leftWing, rightWing, splosion;
    engine::DisplayPtr headIdle, headHurt;
    std::shared_ptr<engine::Sprite> headAttack;
    std::unique_ptr<engine::SpriteFactory> headAttackFactory;
    int curMode = idle;
    double wing_dt = 0, head_ani_dt = 0, arm_ani_dt = 0, body_ani_dt = 0, head_hurt_dt = 0;
    bool paused = false;
    double move_vel_y = 0;
    bool chomping = false;
    std::optional<engine::ListenerId> attackListener;
    std::optional<uint64_t> catchHandler;
    std::shared_ptr<DefeatPanel> def_panel;

    // Chase.
    double max_speed = -800, base_speed = -800, max_force = -150, max_accel = 3000;
    double accel_cume = 0, lunge_cume = 0, speedMultiplier = 1;
    bool movement_disabled = false;
    bool smacked = false;
};

Dragon& state(GameObject& dragon);

}  // namespace game::dragon
