// Dense levels (04_07 and 05_02, 247 records each) started as the level select does and played
// headless by the automatic player, on
// the virtual clock with real Box2D and a renderer as in a window (pictures decoded as they are
// made, every frame drawn): the world time of the frames in play (mean,
// 99th percentile and worst; the bot's own thinking is not counted), and apart from them the
// frames that load a level (the first load, a replay after the dragon's catch, the hand-over).
// Goal: the worst frame in play under 1 ms. The CPU time of the world part is reported too (the
// count of frames over the goal is by it): on a shared machine the wall time's worst is the
// scheduler's. PLAY_FRAMES_OVER=1 lists the frames over the goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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
    engine::FrameStats::Summary play, playCpu, loading, bot;
    size_t overGoal = 0;
    for (auto _ : state) {
        GameRun run(opts);
        auto& rt = run.rt;
        rt.renderer();
        rt.collectFrameStats();
        auto botPlayer = game::startBotIfAsked(rt, run.w);
        game::tellLoadingFrames(rt, run.w);
        // As the level select starts it: the game scene, its HUD and panels.
        ui::installDefeatPanel(run.services);
        ui::installScorePanel(run.services);
        scenes::startLevel(run.services, {1, stage, level});
        for (int i = 0; i < kFrames && !rt.quitting(); ++i) rt.step();
        const auto& stats = *rt.frameStats();
        // How many frames in play miss the goal, and which (to be looked at in a profile).
        size_t over = 0;
        const auto& world = stats.worldTimes();
        auto cpu = stats.playCpuTimes();
        for (double ms : cpu) over += ms > 1;
        if (std::getenv("PLAY_FRAMES_OVER")) {
            auto loads = stats.loadingFrames();
            for (size_t i = 0, k = 0; i < world.size(); ++i) {
                if (std::find(loads.begin(), loads.end(), i + 1) != loads.end()) continue;
                if (cpu[k] > 1)
                    std::fprintf(stderr, "play frame %zu of %02d_%02d: %.3f ms (cpu %.3f)\n", i + 1,
                                 stage, level, world[i], cpu[k]);
                ++k;
            }
        }
        auto p = stats.play(), l = stats.loading(), c = stats.playCpu();
        playCpu.worst = std::max(playCpu.worst, c.worst);
        playCpu.p99 = std::max(playCpu.p99, c.p99);
        playCpu.mean = c.mean;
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
    state.counters["play_cpu_mean_ms"] = playCpu.mean;
    state.counters["play_cpu_p99_ms"] = playCpu.p99;
    state.counters["play_cpu_worst_ms"] = playCpu.worst;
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
