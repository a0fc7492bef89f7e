#pragma once
// The tutorial's triggers: zones of the tutorial level that pause the world and open a lesson
// card. A `generic` zone opens its card when the squire first touches it; the `dragon` zone,
// when he leaves it, brings the dragon from 20 to 5 metres behind him with a snap of its jaws,
// drops the held touch and opens the dragon card. Each fires once and then removes itself. The
// card's panel is the tutorial panel's (installed by its module); the world keeps the one that is
// open and closes it when the run ends.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "game/behavior.h"
#include "game/game_object.h"
#include "game/tutorials/card_panel.h"

namespace game {
class World;
}

namespace game::tutorial {

// Makes the panel for a card (with its tutorialID) over the paused world; the world's services
// hold it.
using PanelMaker = std::function<std::shared_ptr<Panel>(World&, const nlohmann::json& card)>;
// The card's panel, kept by the world as the open one; null without a maker.
std::shared_ptr<Panel> openPanel(World& w, const nlohmann::json& card);

// The card of a tutorial id from the table of the current language ("en": English, any other:
// Chinese title images), with its tutorialID written in; null for an id no table has.
nlohmann::json cardFor(const std::string& tutorialID);

struct TriggerState {
    std::string tutorialID;
    nlohmann::json tutorialData;
    bool triggered = false;
    std::string state;  // the dragon zone's: "CATCHUP", then "SHOWSCROLLS"
    double time = 1000, cume = 0;
    bool dragon_chomp = false;
    std::weak_ptr<Panel> tutorial;
    std::optional<HandlerId> handler;
};

// The distance the dragon closes from, and the one it stops at, in metres.
inline constexpr double kDragonFrom = 20, kDragonTo = 5;

extern const Behavior generic, dragon, weapon;

void registerEntries(BehaviorTable& table);

}  // namespace game::tutorial
