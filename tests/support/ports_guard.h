#pragma once
// The one way tests install the game's ports and hooks: physics, audio and translator ports, the
// intros' squire hooks, the defeat and score panel makers, the tutorial panel maker and the
// suspension's pause. Whatever a test put in through the guard, and whatever the game's own
// start-up put in meanwhile, goes back to the game's defaults when the guard is restored or
// destroyed, so no test leaves one set.
#include <functional>
#include <string>

#include "app_events.h"
#include "game/behavior/dragon.h"
#include "game/behavior/scripts.h"
#include "game/behavior/tutorial.h"
#include "game/level/level_end.h"
#include "game/ports.h"

class PortsGuard {
  public:
    PortsGuard() { restore(); }
    ~PortsGuard() { restore(); }
    PortsGuard(const PortsGuard&) = delete;
    PortsGuard& operator=(const PortsGuard&) = delete;

    void physics(game::PhysicsPort* port) { game::setPhysics(port); }
    void audio(game::AudioPort* port) { game::setAudio(port); }
    void translator(std::function<std::string(const std::string&)> fn) {
        game::setTranslator(std::move(fn));
    }
    void squireHooks(game::scripts::SquireHooks hooks) {
        game::scripts::setSquireHooks(std::move(hooks));
    }
    void defeatPanel(game::dragon::DefeatPanelMaker make) {
        game::dragon::setDefeatPanelMaker(std::move(make));
    }
    void pauseWorld(std::function<void()> fn) { app_events::handler().pauseWorld = std::move(fn); }

    // Back to the game's defaults: the quiet stand-ins and no hooks.
    static void restore() {
        game::setPhysics(nullptr);
        game::setAudio(nullptr);
        game::setTranslator(nullptr);
        game::scripts::resetSquireHooks();
        game::dragon::setDefeatPanelMaker(nullptr);
        game::sensors::setScorePanelMaker(nullptr);
        game::tutorial::setPanelMaker(nullptr);
        app_events::handler().pauseWorld = nullptr;
    }
};
