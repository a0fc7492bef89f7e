// The automatic player's own thinking in a headless run on the virtual clock: the bot plays from
// the first level of a stage on (handing over to the next levels as it finishes them) and its
// time within each frame is summed as the frame statistics sum it: mean, p99 and worst of the
// frames, wall time. The look at the way ahead runs every few frames; its cost is what this
// measures. QUILL_BENCH_SHORT=1 plays a few seconds only.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "config.h"
#include "engine/files.h"
#include "engine/frame_stats.h"
#include "engine/runtime.h"
#include "game/bot.h"
#include "game_run.h"

static void BM_BotThinking(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::files::setResourceDir(config::defaultResourceDir());
    auto opts = engine::Runtime::headlessOptions(config::content());
    opts.game["bot"] = "";
    const bool brief = std::getenv("QUILL_BENCH_SHORT") != nullptr;
    const int frames = brief ? 240 : 3600;
    const int stage = static_cast<int>(state.range(0));
    engine::FrameStats::Summary bot;
    for (auto _ : state) {
        GameRun run(opts);
        auto& rt = run.rt;
        rt.collectFrameStats(false);
        auto thinker = game::startBotIfAsked(rt, run.w);
        run.w.initTower({1, stage, stage == 1 ? 2 : 1});
        for (int i = 0; i < frames; ++i) rt.step();
        bot = rt.frameStats()->bot();
        thinker.reset();
        run.end();
    }
    state.counters["bot_mean_ms"] = bot.mean;
    state.counters["bot_p99_ms"] = bot.p99;
    state.counters["bot_worst_ms"] = bot.worst;
}
BENCHMARK(BM_BotThinking)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
