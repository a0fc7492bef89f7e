// Cost of one frame's bookkeeping: timers, tweens, per-frame listeners and the transforms of 500
// display objects with 50 tweens running. The budget is 5 % of a 16.7 ms frame (0.83 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "config.h"
#include "engine/runtime.h"

using namespace engine;

static void BM_FrameBookkeeping(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Runtime rt(Runtime::headlessOptions(config::content()));
    std::vector<DisplayPtr> objects;
    // Ten layers of fifty objects, as the world's parallax layers hold them.
    for (int layer = 0; layer < 10; ++layer) {
        auto g = newGroup(&rt.stage());
        for (int i = 0; i < 50; ++i) {
            auto r = newRect(g.get(), i * 12.0, layer * 90.0, 10, 10);
            r->rotation = i;
            objects.push_back(r);
        }
    }
    for (int i = 0; i < 50; ++i) {
        rt.transitionTo(objects[i * 10], {{Prop::Y, 5000.0}, {Prop::Alpha, 0.2}},
                        {.time = 1e9, .easing = Easing::OutQuad});
    }
    for (int i = 0; i < 10; ++i)
        rt.performWithDelay(
            100, [](const TimerEvent&) {}, 0);
    double sum = 0;
    rt.addEnterFrame([&](const FrameEvent&) {
        for (auto& o : objects) {
            o->x += 0.01;
            Point p = o->localToContent(0, 0);
            sum += p.x;
        }
    });
    for (auto _ : state) {
        rt.step();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FrameBookkeeping)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
