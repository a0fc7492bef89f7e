// A level frame as the player sees it: level 01_02 with 250 records, the automatic player
// flying the squire up it, and every frame drawn by the software GL driver into the hidden
// window. Each frame's drawing is timed up to the moment the driver has finished its pixels (a
// one-pixel read-back waits for them). Run with LP_NUM_THREADS=1 for one render thread. Goal:
// mean within 4 ms, p99 within 8 ms. Each level frame is followed by a frame of the driver's floor
// on the same renderer (driver_floor.h), so that the two are measured side by side: the ratio
// of their means is printed too, and the level frame's two parts: issuing its drawing (the game's
// walk of the display list and the driver's setup of each draw) and waiting for the driver's
// pixels after it. QUILL_BENCH_SHORT=1 draws a few frames only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "driver_floor.h"
#include "engine/frame_stats.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "game/bot.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "game/world.h"
#include "game_run.h"
#include "level_fixture.h"

static void BM_LevelFrame250(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench_levels::useFullLevels();
    auto opts = engine::Runtime::headlessOptions(config::content());
    opts.game["bot"] = "";
    const int kFrames = std::getenv("QUILL_BENCH_SHORT") ? 30 : 900;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames, floor;
    double draws = 0, issuing = 0, waiting = 0;
    for (auto _ : state) {
        GameRun run(opts);
        auto& rt = run.rt;
        auto& w = run.w;
        w.gameView = engine::newGroup(&rt.stage());
        auto bot = game::startBotIfAsked(rt, run.w);
        w.initTower({1, 1, 3});
        rt.collectFrameStats();
        rt.step();
        bench_floor::Floor floorFrame(rt.renderer()->sdl());
        for (int i = 0; i < kFrames; ++i) {
            rt.step();
            auto t0 = Clock::now();
            Uint32 pixel;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(rt.renderer()->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
            double wait = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            frames.push_back(rt.frameStats()->renderTimes().back() + wait);
            issuing += rt.frameStats()->renderTimes().back();
            waiting += wait;
            draws += double(rt.renderer()->drawCalls());
            if (floorFrame.ready()) floor.push_back(floorFrame.frame());
        }
        state.PauseTiming();
        bot.reset();
        run.end();
        state.ResumeTiming();
    }
    auto s = engine::FrameStats::summarise(frames);
    state.counters["render_mean_ms"] = s.mean;
    state.counters["render_p99_ms"] = s.p99;
    state.counters["render_worst_ms"] = s.worst;
    state.counters["draw_calls"] = draws / double(frames.size());
    state.counters["issue_mean_ms"] = issuing / double(frames.size());
    state.counters["wait_mean_ms"] = waiting / double(frames.size());
    auto f = engine::FrameStats::summarise(floor);
    state.counters["floor_mean_ms"] = f.mean;
    state.counters["floor_p99_ms"] = f.p99;
    if (f.mean > 0) state.counters["mean_to_floor"] = s.mean / f.mean;
}
BENCHMARK(BM_LevelFrame250)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
