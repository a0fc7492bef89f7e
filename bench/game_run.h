#pragma once
// The game as a benchmark plays it: a headless runtime with the shell's services, the world on
// the engine's physics, and levels started as a replay would (no cut-scene). `end` unloads the
// level and takes the physics back; call it with the timing paused.
#include <chrono>

#include "engine/runtime.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "game/world.h"

struct GameRun {
    explicit GameRun(const engine::RuntimeOptions& opts)
        : rt(opts), physics((game::useShellServices(), rt)) {
        game::setPhysics(&physics);
        rt.scenes().shared()["returnState"] = "cinematicComplete";
    }
    void end() {
        w.cleanUp();
        w.gameView.reset();
        game::setPhysics(nullptr);
    }

    engine::Runtime rt;
    game::EnginePhysics physics;
    game::World& w = game::world();
};

// Milliseconds of the wall clock since t0.
using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
