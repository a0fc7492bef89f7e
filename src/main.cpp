#include <malloc.h>

#include <cstdio>

#include "bitmap_text/font_maker.h"
#include "common/audio_manager.h"
#include "common/random.h"
#include "common/shared_state.h"
#include "config.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/desktop_overlay.h"
#include "engine/services/settings.h"
#include "game/bot.h"
#include "game/diagnostics.h"
#include "game/engine_physics.h"
#include "game/level_frames.h"
#include "game/services.h"
#include "game/shell_ports.h"
#include "game/telemetry.h"
#include "game/world.h"
#include "game_options.h"
#include "scenes/game_scene.h"
#include "scenes/title_scene.h"
#include "startup.h"
#include "ui/defeat_panel.h"
#include "ui/score_panel.h"
#include "ui/tutorial_panel.h"

int main(int argc, char** argv) {
    // Every thread allocates from the one heap: a thread's heap of its own (the picture decoder's,
    // the driver's) keeps its peak beside the main one's, and adds it to the game's peak memory.
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
    // Every console line is written at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    engine::setAppName(config::kAppName);
    const auto& gameOptions = game_options::list();
    engine::RuntimeOptions opts = engine::parseCommandLine(argc, argv, gameOptions);
    opts.content = config::content();
    if (opts.help && opts.errors.empty()) {
        std::fputs(engine::usage("quillmoor", gameOptions).c_str(), stdout);
        return 0;
    }
    if (opts.option("version") && opts.errors.empty()) {
        std::printf("quillmoor %s\n", shared_state::kVersion);
        return 0;
    }
    engine::files::setResourceDir(opts.resources.empty() ? config::defaultResourceDir()
                                                         : opts.resources);
    // Every value is checked before a window opens: a bad one ends the run here.
    if (opts.errors.empty()) engine::checkCommandLine(opts, gameOptions);
    if (opts.errors.empty()) {
        std::string together = game_options::checkTogether(opts);
        if (!together.empty()) opts.errors.push_back(together);
    }
    if (!opts.errors.empty()) {
        for (const auto& e : opts.errors) std::fprintf(stderr, "quillmoor: %s\n", e.c_str());
        std::fputs(engine::usage("quillmoor", gameOptions).c_str(), stderr);
        return 2;
    }
    // A window needs a display: without one (and without --headless) the run would go on with
    // no window at all.
    if (!opts.headless && !engine::displayAvailable()) {
        std::fputs(
            "quillmoor: there is no display to open a window on (DISPLAY and "
            "WAYLAND_DISPLAY are not set); give --headless to run without a window\n",
            stderr);
        return 1;
    }
    config::registerSystemFonts();
    // Device facts given on the command line win over the settings file.
    for (const char* key : {"model", "language", "environment"}) {
        if (auto v = opts.option(key)) engine::settings().applyOverride(key, *v);
    }
    engine::Runtime rt(opts);
    if (opts.option("frame-stats")) rt.collectFrameStats();
    // What the game is handed: the services and the one world the run plays in, made here and
    // gone before the runtime is.
    game::EnginePhysics physics(rt);
    game::Services services(rt);
    services.physics = &physics;
    game::World world(services);
    services.world = &world;
    // Writes cut short by a kill leave their temporary files behind; they are never read.
    engine::files::removeStaleTemporaries(engine::files::documentsDir());
    // The checkpoint saves the run in a frame of play; the writer is ready before.
    engine::files::startWriter();
    // The monitor goes in before anything is drawn, so that it sees every creation.
    if (diagnostics::wanted(rt)) diagnostics::start(rt, world);
    // The play-test recorder, when the settings switch it on, sees the first level start.
    telemetry::wire(rt, world);
    std::optional<uint32_t> seed;
    if (auto v = opts.option("seed")) seed = static_cast<uint32_t>(std::stoull(*v));
    rnd::seedForRun(opts.headless, seed);
    game::useShellServices(services);
    // Alerts, ads and the game network's screens draw above every scene.
    engine::DesktopOverlay overlay(rt);

    // Sound plays on the engine's mixer (silently on its dummy driver when headless).
    audio::audioManager().setBackend(audio::makeMixerBackend());

    // The dragon's catch opens the defeat panel.
    ui::installDefeatPanel(services);
    // The checkpoint shows its score panel.
    ui::installScorePanel(services);
    // The tutorial's zones open their lesson cards.
    ui::installTutorialPanel(services);

    startup::Hooks hooks;
    hooks.loadFonts = [] { bitmap_text::fontMaker().init(); };
    hooks.startLevel = [&services](engine::Runtime&, level::LevelAddress address) {
        scenes::startLevel(services, address);
    };
    hooks.prepareLevel = [&services](engine::Runtime&, level::LevelAddress address) {
        scenes::prepareLevel(services, address);
    };
    hooks.preparing = scenes::preparing;
    hooks.showTitle = [&services](engine::Runtime&) { scenes::showTitle(services); };
    hooks.pauseWorld = [&services] { scenes::pauseForSuspend(services); };
    startup::run(rt, hooks);
    auto bot = game::startBotIfAsked(rt, world);
    game::tellLoadingFrames(rt, world);
    int code = rt.run();
    // A run that ends in the middle of a level's build leaves no half-built level behind.
    if (world.building()) world.cleanUp();
    if (const auto* stats = rt.frameStats()) std::fputs(stats->report().c_str(), stdout);
    scenes::dumpStateIfAsked(services);
    telemetry::unwire();
    diagnostics::finish();
    // The run's bodies and the loaded sounds go before the runtime and the mixer do.
    physics.stop();
    audio::audioManager().setBackend(nullptr);
    engine::audio::shutdown();
    // The player's last save is on disk before the process ends.
    engine::files::flushWrites();
    return code;
}
