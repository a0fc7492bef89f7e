// The driver's floor: the game's renderer (the hidden window the headless runtime opens, on the
// software GL driver) drawing one opaque 640 x 960 texture a frame, timed to a one-pixel
// read-back. A level frame can cost no less than this; level_render_bench prints its own frame
// beside this floor and the ratio of the two. Run with LP_NUM_THREADS=1 for one render thread.
// QUILL_BENCH_SHORT=1 draws a few frames only.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "config.h"
#include "driver_floor.h"
#include "engine/render.h"
#include "engine/runtime.h"

static void BM_DriverFloor(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int frames = std::getenv("QUILL_BENCH_SHORT") ? 30 : 900;
    std::vector<double> all;
    for (auto _ : state) {
        engine::Runtime rt(engine::Runtime::headlessOptions(config::content()));
        if (!rt.renderer()) {
            state.SkipWithError("no renderer");
            return;
        }
        bench_floor::Floor floor(rt.renderer()->sdl());
        if (!floor.ready()) {
            state.SkipWithError("no texture");
            return;
        }
        for (int i = 0; i < frames; ++i) all.push_back(floor.frame());
    }
    auto s = engine::FrameStats::summarise(all);
    state.counters["floor_mean_ms"] = s.mean;
    state.counters["floor_p99_ms"] = s.p99;
    state.counters["floor_worst_ms"] = s.worst;
}
BENCHMARK(BM_DriverFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
