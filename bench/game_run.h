#pragma once
// The game as a benchmark plays it: a headless runtime with the shell's services, the world on
// the engine's physics, and levels started as a replay would (no cut-scene). `end` unloads the
// level and takes the physics back; call it with the timing paused.
#include <chrono>

#include "engine/runtime.h"
#include "game/engine_physics.h"
#include "game/services.h"
#include "game/shell_ports.h"
#include "game/world.h"

struct GameRun {
    explicit GameRun(const engine::RuntimeOptions& opts) : rt(opts), physics(rt), services(rt) {
        game::useShellServices(services);
        services.physics = &physics;
        services.world = &w;
        rt.scenes().shared()["returnState"] = "cinematicComplete";
    }
    void end() {
        w.cleanUp();
        w.gameView.reset();
    }

    engine::Runtime rt;
    game::EnginePhysics physics;
    game::Services services;
    game::World w{services};
};

// Milliseconds of the wall clock since t0.
using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
