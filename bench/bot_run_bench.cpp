// A headless run of level 01_01 with the automatic player, on the virtual clock and real Box2D:
// frames simulated per second of wall time, and the mean and worst cost of one frame. The world
// update of a frame, physics included, must stay under 1 ms at its worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "game/bot.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "game/world.h"

static void BM_BotRun0101(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::files::setResourceDir(config::defaultResourceDir());
    auto opts = engine::Runtime::headlessOptions();
    opts.game["bot"] = "";
    constexpr int kFrames = 1800;
    // The first second loads the level's images and bodies; the steady figure leaves it out.
    double worst = 0, worstSteady = 0, total = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime rt(opts);
        game::useShellServices();
        game::EnginePhysics physics(rt);
        game::setPhysics(&physics);
        game::World& w = game::world();
        rt.scenes().shared()["returnState"] = "cinematicComplete";
        w.initTower(1, 1, 2);
        auto bot = game::startBotIfAsked(rt);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            rt.step();
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            worst = std::max(worst, ms);
            if (i >= 60) worstSteady = std::max(worstSteady, ms);
            total += ms;
            ++frames;
        }
        state.PauseTiming();
        bot.reset();
        w.cleanUp();
        game::setPhysics(nullptr);
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["mean_frame_ms"] = total / frames;
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_steady_frame_ms"] = worstSteady;
}
BENCHMARK(BM_BotRun0101)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
