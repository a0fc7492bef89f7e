// The hand-over between two full levels (250 records each): from the finished level's unload to
// the end of the next level's first frame, on the virtual clock with real Box2D, with a renderer
// as in a window: pictures are decoded as they are made and every frame is drawn (the driver's
// work waited for). Run it pinned (taskset; LP_NUM_THREADS=1 keeps the driver to one thread).
// Goal: within one 16.7 ms frame. The first load of a full level (tower, stage and level
// records, then the first frame) is reported too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/render.h"
#include "engine/runtime.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "game/world.h"
#include "game_run.h"
#include "level_fixture.h"

static void BM_Handover250(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench_levels::useFullLevels();
    auto opts = engine::Runtime::headlessOptions(config::content());
    double worst = 0, total = 0, worstLoad = 0, build = 0, worstBuild = 0, frame = 0,
           worstFrame = 0, frameWorld = 0, frameRender = 0, second = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameRun run(opts);
        auto& rt = run.rt;
        auto& w = run.w;
        rt.renderer();
        rt.collectFrameStats();
        w.gameView = engine::newGroup(&rt.stage());
        state.ResumeTiming();
        auto finish = [&rt] {
            Uint32 pixel;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(rt.renderer()->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        };
        auto load = Clock::now();
        w.initTower({1, 1, 3});
        rt.step();
        finish();
        worstLoad = std::max(worstLoad, msSince(load));
        for (int i = 0; i < 60; ++i) rt.step();
        // What the game does while the finished level's score is up.
        w.prepareNextLevel();
        // Its record and pictures come a step a frame over the frames that follow.
        for (int i = 0; i < 600 && w.preparingNextLevel(); ++i) rt.step();
        // The last frame of the finished level is the driver's to finish before the hand-over
        // starts: its pixels belong to that frame, not to this one.
        finish();
        auto t0 = Clock::now();
        w.startNextLevel();
        double built = msSince(t0);
        auto f0 = Clock::now();
        rt.step();
        finish();
        double drawn = msSince(f0);
        frameWorld += rt.frameStats()->worldTimes().back();
        frameRender += rt.frameStats()->renderTimes().back();
        double ms = msSince(t0);
        build += built;
        worstBuild = std::max(worstBuild, built);
        frame += drawn;
        worstFrame = std::max(worstFrame, drawn);
        worst = std::max(worst, ms);
        total += ms;
        // A frame of the new level that is no longer its first, for comparison.
        auto s0 = Clock::now();
        rt.step();
        finish();
        second += msSince(s0);
        ++runs;
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
    state.counters["handover_mean_ms"] = total / runs;
    state.counters["handover_worst_ms"] = worst;
    state.counters["first_load_worst_ms"] = worstLoad;
    // The two halves: building the next level (unload, load, start, layering), then its first
    // frame (world step and drawing).
    state.counters["build_mean_ms"] = build / runs;
    state.counters["build_worst_ms"] = worstBuild;
    state.counters["first_frame_mean_ms"] = frame / runs;
    state.counters["first_frame_worst_ms"] = worstFrame;
    state.counters["first_frame_world_ms"] = frameWorld / runs;
    state.counters["first_frame_render_ms"] = frameRender / runs;
    state.counters["second_frame_mean_ms"] = second / runs;
}
BENCHMARK(BM_Handover250)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
