// Dense levels (04_07 and 05_02, 247 records each) started as the level select does and played
// headless by the automatic player, on
// the virtual clock with real Box2D and a renderer as in a window (pictures decoded as they are
// made, every frame drawn): the world time of the frames in play (mean,
// 99th percentile and worst; the bot's own thinking is not counted), and apart from them the
// frames that load a level (the first load, a replay after the dragon's catch, the hand-over).
// Goal: the worst frame in play under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "game/bot.h"
#include "game/level_frames.h"
#include "game_run.h"
#include "scenes/game_scene.h"
#include "ui/defeat_panel.h"
#include "ui/score_panel.h"

static void playLevel(benchmark::State& state, int stage, int level) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::files::setResourceDir(config::defaultResourceDir());
    auto opts = engine::Runtime::headlessOptions(config::content());
    opts.game["bot"] = "";
    constexpr int kFrames = 2400;
    engine::FrameStats::Summary play, loading, bot;
    size_t overGoal = 0;
    for (auto _ : state) {
        GameRun run(opts);
        auto& rt = run.rt;
        rt.renderer();
        rt.collectFrameStats();
        auto botPlayer = game::startBotIfAsked(rt);
        game::tellLoadingFrames(rt, run.w);
        // As the level select starts it: the game scene, its HUD and panels.
        ui::installDefeatPanel();
        ui::installScorePanel();
        scenes::startLevel(rt, 1, stage, level);
        for (int i = 0; i < kFrames && !rt.quitting(); ++i) rt.step();
        const auto& stats = *rt.frameStats();
        // How many frames in play miss the goal.
        size_t over = 0;
        for (double ms : stats.playTimes()) over += ms > 1;
        auto p = stats.play(), l = stats.loading();
        play.worst = std::max(play.worst, p.worst);
        play.p99 = std::max(play.p99, p.p99);
        play.mean = p.mean;
        loading.worst = std::max(loading.worst, l.worst);
        loading.frames = l.frames;
        bot.mean = stats.bot().mean;
        overGoal = over;
        botPlayer.reset();
        run.end();
    }
    state.counters["play_mean_ms"] = play.mean;
    state.counters["play_p99_ms"] = play.p99;
    state.counters["play_worst_ms"] = play.worst;
    state.counters["play_frames_over_1ms"] = double(overGoal);
    state.counters["loading_frames"] = double(loading.frames);
    state.counters["loading_worst_ms"] = loading.worst;
    state.counters["bot_mean_ms"] = bot.mean;
}

static void BM_PlayFrames0407(benchmark::State& state) {
    playLevel(state, 4, 7);
}
static void BM_PlayFrames0502(benchmark::State& state) {
    playLevel(state, 5, 2);
}
BENCHMARK(BM_PlayFrames0407)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrames0502)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
