#pragma once
// The dragon: its head modes (its look is in dragon_look), the distance model that measures the
// chase in metres, the catch that ends a run (general), and the ramped chase under the level's
// speed cap (movement).
#include <functional>
#include <memory>
#include <optional>

#include "engine/display.h"
#include "engine/sprite.h"
#include "game/behavior.h"

namespace engine {
class SpriteFactory;
}
namespace game {
class GameObject;
}

namespace game::dragon {

enum Mode { idle = 1, chomp = 2, hurt = 3 };

// What the catch opens once the squire is swallowed; cleanUp closes it.
struct DefeatPanel {
    engine::GroupPtr view;
    engine::DisplayPtr replayBtn;
    std::function<void()> cleanUp;
};
// Makes the defeat panel (handed to the world in its services by the panel's module).
using DefeatPanelMaker = std::function<std::shared_ptr<DefeatPanel>()>;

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

void changeMode(GameObject& dragon, int mode);
// Lets the attack head's sprite events end the snap: the catch's swallow, or back to idle after
// one cycle of a scripted snap. Listening twice changes nothing.
void listenToAttack(GameObject& dragon);
// Whole metres between the squire and the dragon.
int getDistance(GameObject& dragon);
void setDistance(GameObject& dragon, double metres);
void addDistance(GameObject& dragon, double metres);
double getPixelForSetDist(GameObject& dragon, double metres);
// Restarts the ramp and sets the speed cap; without a multiplier the level's own, adjusted for
// the first levels of stage 1 and the simulator.
void updateSpeed(GameObject& dragon, std::optional<double> multiplier = {});
void resetMovement(GameObject& dragon);
// The multiplier updateSpeed takes when none is given.
double levelSpeedFactor(double dragonSpeed, int stage, int level, bool simulator);

extern const Behavior general, movement;

void registerEntries(BehaviorTable& table);

}  // namespace game::dragon
