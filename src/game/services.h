#pragma once
// What the game is handed instead of looking it up: the runtime, the audio, the physics, the text
// table, the makers of the panels the world opens (defeat, score, tutorial), the intros' squire
// hooks and the shared table that carries the saved record between screens. The start-up builds
// one for the run, a test builds its own; the world and the scenes are given it, the screens get
// it from their scene, and objects reach it through their world. Nothing here is global, so no
// test has anything to put back.
#include <nlohmann/json.hpp>

#include <string>

#include "game/behavior/dragon.h"
#include "game/behavior/scripts.h"
#include "game/behavior/tutorial.h"
#include "game/level/level_end.h"
#include "game/ports.h"

namespace engine {
class Runtime;
}

namespace game {

class World;

struct Services {
    explicit Services(engine::Runtime& rt) : runtime(rt) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

  private:
    // What the world is given until the real facilities are wired in: no sound, no bodies.
    AudioPort quietAudio_;
    PhysicsPort quietPhysics_;

  public:
    engine::Runtime& runtime;
    AudioPort* audio = &quietAudio_;
    PhysicsPort* physics = &quietPhysics_;
    // The current language's text for a key; without one, the key itself.
    Translator translator;
    // The dragon's catch opens the defeat panel, the checkpoint its score panel, the tutorial's
    // zones their lesson cards; without a maker nothing opens.
    dragon::DefeatPanelMaker defeatPanel;
    sensors::ScorePanelMaker scorePanel;
    tutorial::PanelMaker tutorialPanel;
    // What the intros do to the squire's HUD and equipment.
    scripts::SquireHooks squireHooks = scripts::gameHooks();
    // The world the run plays in, owned beside these services.
    World* world = nullptr;

    std::string translate(const std::string& key) const {
        return translator ? translator(key) : key;
    }
    // The scene manager's shared table: the saved record, the counters, the hand-over fields.
    nlohmann::json& shared() const;
};

}  // namespace game
