// The frames in which a panel opens, through the game's own wiring as the binary has it (the game
// scene, the world, the real data, the desktop overlay with the game network's banner, the
// defeat, score and tutorial panels installed): the pause overlay opened by the back key; the
// dragon's catch of a squire left alone, with the defeat panel that follows; a level played to
// its checkpoint by the automatic player, with the score panel made, the end-of-level awards and
// their banner, the panel shown, its tally, and the next level prepared while the hand-over's
// intro plays; and the tutorial's lesson cards, as the automatic player meets them. World time of
// each frame (nothing is drawn; the bot's thinking is not counted), with a renderer made first so
// that pictures are decoded as in a window. Each figure is the CPU time of that frame's world part
// (on a shared machine a frame's wall time holds whatever the scheduler gave to others); the wall
// time of the worst is printed too. Run it pinned to one core. Goal: the catch frame and every
// panel's opening frame within 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "bitmap_text/font_maker.h"
#include "config.h"
#include "engine/files.h"
#include "engine/frame_stats.h"
#include "engine/runtime.h"
#include "engine/services/desktop_overlay.h"
#include "game/behavior/dragon.h"
#include "game/bot.h"
#include "game/engine_physics.h"
#include "game/level/level_end.h"
#include "game/services.h"
#include "game/shell_ports.h"
#include "game/world.h"
#include "scenes/game_scene.h"
#include "scenes/title_scene.h"
#include "startup.h"
#include "ui/defeat_panel.h"
#include "ui/score_panel.h"
#include "ui/tutorial_panel.h"

namespace {

struct Game {
    std::filesystem::path docs =
        std::filesystem::temp_directory_path() / ("quill_panels_" + std::to_string(getpid()));
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<game::EnginePhysics> physics;
    std::unique_ptr<game::Services> services;
    std::unique_ptr<game::World> world;
    std::unique_ptr<engine::DesktopOverlay> overlay;
    std::unique_ptr<game::Bot> bot;

    Game(int stage, int level, bool withBot) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::files::setResourceDir(config::defaultResourceDir());
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs);
        engine::files::setDocumentsDir(docs);
        engine::files::startWriter();
        auto opts = engine::Runtime::headlessOptions(config::content());
        if (withBot) opts.game["bot"] = "";
        opts.game["start"] = "1:" + std::to_string(stage) + ":" + std::to_string(level);
        config::registerSystemFonts();
        rt = std::make_unique<engine::Runtime>(opts);
        rt->renderer();
        // World time only: the frames are not drawn.
        rt->collectFrameStats(false);
        physics = std::make_unique<game::EnginePhysics>(*rt);
        services = std::make_unique<game::Services>(*rt);
        services->physics = physics.get();
        world = std::make_unique<game::World>(*services);
        services->world = world.get();
        game::useShellServices(*services);
        // As the binary's start-up has them: the overlay above every scene, the panels, then
        // the start-up itself, which starts the level as --start does.
        overlay = std::make_unique<engine::DesktopOverlay>(*rt);
        ui::installDefeatPanel(*services);
        ui::installScorePanel(*services);
        ui::installTutorialPanel(*services);
        startup::Hooks hooks;
        hooks.loadFonts = [] { bitmap_text::fontMaker().init(); };
        hooks.startLevel = [this](engine::Runtime&, level::LevelAddress address) {
            scenes::startLevel(*services, address);
        };
        hooks.showTitle = [this](engine::Runtime&) { scenes::showTitle(*services); };
        hooks.pauseWorld = [this] { scenes::pauseForSuspend(*services); };
        startup::run(*rt, hooks);
        bot = game::startBotIfAsked(*rt, *world);
    }
    ~Game() {
        bot.reset();
        world->cleanUp();
        world.reset();
        services.reset();
        physics.reset();
        overlay.reset();
        rt.reset();
        engine::files::flushWrites();
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
    }
    bool inPlay() const {
        auto& w = *world;
        return w.player && w.level_start_y != 0 && !w.onScriptComplete && !w.game_paused;
    }
    // Steps until the squire is in play (after the intro).
    void untilInPlay() {
        for (int i = 0; i < 3000 && !inPlay(); ++i) rt->step();
    }
    // One frame; its world CPU and wall time.
    std::pair<double, double> step() {
        rt->step();
        auto cpu = rt->frameStats()->playCpuTimes();
        return {cpu.back(), rt->frameStats()->worldTimes().back()};
    }
    bool bannerUp() const {
        for (const auto& layer : rt->stage().children()) {
            if (layer->name != "servicesOverlay") continue;
            for (const auto& part : static_cast<engine::Group&>(*layer).children())
                if (part->name == "gameNetwork")
                    return static_cast<engine::Group&>(*part).numChildren() > 0;
        }
        return false;
    }
};

// The worst CPU time each named frame had over the runs, and the wall time of that frame.
struct Figures {
    std::map<std::string, std::pair<double, double>> worst;
    void add(const std::string& name, std::pair<double, double> t) {
        auto& w = worst[name];
        if (t.first > w.first) w = t;
    }
};

void pauseFrames(Figures& f) {
    Game g(1, 2, false);
    g.untilInPlay();
    for (int i = 0; i < 30; ++i) f.add("a frame in play before the pause", g.step());
    g.rt->input().queueKey("back", "down");
    // The key opens the overlay; the world's pause takes effect a frame later.
    f.add("pause: the overlay opens", g.step());
    f.add("pause: the frame after", g.step());
}

void catchFrames(Figures& f) {
    Game g(1, 2, false);
    g.untilInPlay();
    auto& w = *g.world;
    auto opened = [&] { return w.dragon && game::dragon::state(*w.dragon).def_panel != nullptr; };
    // Left alone he falls; every frame up to the panel's and a second after it.
    int after = -1;
    for (int i = 0; i < 60 * 60 && after < 60; ++i) {
        bool caught = w.dragonKill;
        auto t = g.step();
        if (after < 0 && opened()) {
            f.add("catch: the defeat panel opens", t);
            after = 0;
        } else if (after >= 0) {
            f.add("catch: the second after the panel", t);
            ++after;
        } else {
            f.add(caught ? "catch: the chomp before the panel" : "catch: his fall to the dragon",
                  t);
        }
    }
    if (after < 0) std::fprintf(stderr, "the dragon never caught the squire\n");
}

void checkpointFrames(Figures& f) {
    Game g(1, 2, true);
    g.untilInPlay();
    auto& w = *g.world;
    using game::sensors::SensorState;
    const int level = w.cur_level;
    bool made = false, awarded = false, banner = false, shown = false, tally = false, asked = false;
    for (int i = 0; i < 60 * 90 && w.cur_level == level; ++i) {
        auto sensor = w.findObject("cpSensor");
        const bool wasPreparing = w.preparingNextLevel();
        auto t = g.step();
        if (w.cur_level != level) break;  // the hand-over's own frame loads the next level
        if (!sensor) continue;
        auto& s = sensor->state<SensorState>();
        auto view = s.scoreDisplay ? s.scoreDisplay->view : nullptr;
        if (!made && s.scoreDisplay) {
            made = true;
            f.add("checkpoint: reached, the score panel made", t);
        } else if (made && !awarded && s.cp_state == "SHOW_SCORES") {
            awarded = true;
            f.add("checkpoint: the end-of-level awards", t);
        } else if (!banner && g.bannerUp()) {
            banner = true;
            f.add("checkpoint: the achievement banner", t);
        } else if (!shown && view && view->isVisible) {
            shown = true;
            f.add("checkpoint: the score panel shown", t);
        } else if (!tally && s.state == "FADEOUT") {
            tally = true;
            f.add("checkpoint: the tally starts", t);
        } else if (!asked && w.preparingNextLevel()) {
            asked = true;
            f.add("checkpoint: the panel closes, the next level asked for", t);
        } else if (wasPreparing) {
            f.add("checkpoint: the next level prepared (worst step)", t);
        } else if (made) {
            f.add("checkpoint: any other frame to the hand-over", t);
        }
    }
    if (!made) std::fprintf(stderr, "the bot never reached the checkpoint\n");
}

void tutorialFrames(Figures& f) {
    // The automatic player plays the tutorial through, so that every lesson card opens.
    Game g(1, 1, true);
    auto& w = *g.world;
    const void* shown = nullptr;
    int cards = 0;
    for (int i = 0; i < 60 * 60 && w.level_id != "tutorial_01"; ++i) g.step();
    for (int i = 0; i < 60 * 60 && w.level_id == "tutorial_01"; ++i) {
        auto t = g.step();
        const void* card = w.tutorialPanel.get();
        if (card && card != shown) {
            f.add(cards++ == 0 ? "tutorial: the first lesson card opens"
                               : "tutorial: a later lesson card opens",
                  t);
        }
        shown = card;
    }
    if (cards == 0) std::fprintf(stderr, "no lesson card opened\n");
}

}  // namespace

static void BM_PanelOpeningFrames(benchmark::State& state) {
    Figures f;
    for (auto _ : state) {
        pauseFrames(f);
        catchFrames(f);
        checkpointFrames(f);
        tutorialFrames(f);
    }
    for (const auto& [name, t] : f.worst) {
        std::printf("%-58s cpu %.3f ms (wall %.3f)\n", name.c_str(), t.first, t.second);
        std::string key;
        for (char c : name) key += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        state.counters[key] = t.first;
    }
}
BENCHMARK(BM_PanelOpeningFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
