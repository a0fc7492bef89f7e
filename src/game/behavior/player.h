#pragma once
// The squire's own behaviours: his look and faces and boost start and stop (general), his mana
// and its bar (mana), and what hazards do to him with the speed cap that follows (obstacles).
// Every behaviour the squire carries shares one state struct, Squire, on his object.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/sprite.h"
#include "game/animator.h"
#include "game/behavior.h"
#include "game/behavior/squire_state.h"
#include "game/game_object.h"

namespace game {
class GameObject;
}

namespace game::player {

// Starts a boost: break value (1 when absent), length in ms (1000 when absent).
void startBoosting(GameObject& obj, std::optional<double> breakValue = {},
                   std::optional<double> durationMs = {});
void stopBoosting(GameObject& obj);
// Takes the bounce out of the squire's contact for this step.
void preCollision(GameObject& obj, const PhysicsEvent& e);
// The face selector: "pain", "default", "fire", "stare"; any other mode changes nothing.
void updatePlayerImg(GameObject& obj, const std::string& mode = "default");
// Clears every hazard effect but under_effect and takes the stuck bolt off.
void clearHazards(Squire& s);

// The mask offset the bar moves toward for a mana level.
double manaMaskTarget(double mana);

extern const Behavior general, mana, obstacles, rune, sprite;

void registerEntries(BehaviorTable& table);

}  // namespace game::player
