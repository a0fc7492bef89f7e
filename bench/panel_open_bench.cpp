// The frames in which a panel opens, through the game's own wiring (the game scene, the world,
// the real data): the pause overlay opened by the back key, and the dragon's catch of a squire
// left alone, with the defeat panel that follows. World time of each frame (nothing is drawn),
// with a renderer made first so that pictures are decoded as in a window. Run it pinned to one
// core. Goal: the catch frame and every panel's opening frame within 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/player_data.h"
#include "common/shared_state.h"
#include "config.h"
#include "engine/runtime.h"
#include "game/behavior/dragon.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "game/world.h"
#include "scenes/game_scene.h"
#include "ui/defeat_panel.h"

namespace {

using Clock = std::chrono::steady_clock;

double timedStep(engine::Runtime& rt) {
    auto t0 = Clock::now();
    rt.step();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Game {
    std::filesystem::path docs =
        std::filesystem::temp_directory_path() / ("quill_panels_" + std::to_string(getpid()));
    std::unique_ptr<engine::Runtime> rt;
    Game() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::files::setResourceDir(config::defaultResourceDir());
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs);
        engine::files::setDocumentsDir(docs);
        rt = std::make_unique<engine::Runtime>(engine::Runtime::headlessOptions(config::content()));
        rt->renderer();
        game::useShellServices();
        auto record = player_data::newRecord(shared_state::kVersion);
        player_data::write(record);
        shared_state::get()["player_data"] = record;
        shared_state::get()["achievements"] = nlohmann::json::array();
        ui::installDefeatPanel();
        game::setPhysics(&game::box2dPhysics());
        scenes::startLevel(*rt, 1, 1, 2);
        auto& w = game::world();
        // Until the intro has handed over and the squire is in play.
        for (int i = 0; i < 3000; ++i) {
            rt->step();
            if (w.player && w.level_start_y != 0 && !w.onScriptComplete && !w.game_paused) break;
        }
    }
    ~Game() {
        game::dragon::setDefeatPanelMaker(nullptr);
        game::world().cleanUp();
        rt.reset();
        game::setPhysics(nullptr);
        std::filesystem::remove_all(docs);
    }
};

}  // namespace

static void BM_PanelOpeningFrames(benchmark::State& state) {
    double pause = 0, catchWorst = 0, play = 0;
    for (auto _ : state) {
        {
            Game g;
            for (int i = 0; i < 30; ++i) play = std::max(play, timedStep(*g.rt));
            g.rt->input().queueKey("back", "down");
            pause = std::max({pause, timedStep(*g.rt), timedStep(*g.rt)});
        }
        {
            Game g;
            auto& w = game::world();
            auto opened = [&] {
                auto d = w.dragon;
                return d && game::dragon::state(*d).def_panel != nullptr;
            };
            // Left alone he falls; every frame up to the panel's and a second after it.
            int after = -1;
            for (int i = 0; i < 60 * 60 && after < 60; ++i) {
                catchWorst = std::max(catchWorst, timedStep(*g.rt));
                if (after >= 0 || opened()) ++after;
            }
            if (after < 0) state.SkipWithError("the dragon never caught the squire");
        }
    }
    state.counters["pause_open_frame_ms"] = pause;
    state.counters["worst_frame_to_defeat_panel_ms"] = catchWorst;
    state.counters["worst_play_frame_ms"] = play;
}
BENCHMARK(BM_PanelOpeningFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
