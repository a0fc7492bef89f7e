// A headless run of level 01_01 with the automatic player, on the virtual clock and real Box2D:
// frames simulated per second of wall time, and the mean and worst cost of one frame (the world's
// update with its physics step, timers, tweens and sprites; nothing is drawn). The frames that
// load a level (the tower and level records, images and bodies, then the first update; and the
// hand-over frame that loads the next level above a finished one) are reported apart. The world
// update of a frame must stay under 1 ms at its worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "game/bot.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "game/world.h"
#include "game_run.h"

static void BM_BotRun0101(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::files::setResourceDir(config::defaultResourceDir());
    auto opts = engine::Runtime::headlessOptions(config::content());
    opts.game["bot"] = "";
    constexpr int kFrames = 1800;
    double worst = 0, total = 0, frames = 0, worstLoad = 0, simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameRun run(opts);
        auto& rt = run.rt;
        auto& w = run.w;
        auto bot = game::startBotIfAsked(rt, run.w);
        state.ResumeTiming();
        auto load = Clock::now();
        w.initTower({1, 1, 2});
        rt.step();
        worstLoad = std::max(worstLoad, msSince(load));
        simulated += kFrames;
        for (int i = 1; i < kFrames; ++i) {
            std::string level = w.level_id;
            auto t0 = Clock::now();
            rt.step();
            double ms = msSince(t0);
            // The frame that hands over to the next level loads it: a loading frame too.
            if (w.level_id != level) {
                worstLoad = std::max(worstLoad, ms);
                continue;
            }
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        state.PauseTiming();
        bot.reset();
        run.end();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["mean_frame_ms"] = total / frames;
    state.counters["worst_frame_ms"] = worst;
    state.counters["level_load_frame_ms"] = worstLoad;
}
BENCHMARK(BM_BotRun0101)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
