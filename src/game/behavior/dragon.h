#pragma once
// The dragon: its head modes (its look is in dragon_look), the distance model that measures the
// chase in metres, the catch that ends a run (general), and the ramped chase under the level's
// speed cap (movement).
#include <functional>
#include <memory>
#include <optional>

#include "engine/display.h"
#include "game/behavior.h"
#include "game/behavior/dragon_state.h"

namespace game {
class GameObject;
}

namespace game::dragon {

// What the catch opens once the squire is swallowed; cleanUp closes it.
struct DefeatPanel {
    engine::GroupPtr view;
    engine::DisplayPtr replayBtn;
    std::function<void()> cleanUp;
};
// Makes the defeat panel (handed to the world in its services by the panel's module).
using DefeatPanelMaker = std::function<std::shared_ptr<DefeatPanel>()>;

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
