#include <cstdio>

#include "bitmap_text/font_maker.h"
#include "common/audio_manager.h"
#include "common/diagnostics.h"
#include "common/random.h"
#include "common/telemetry.h"
#include "config.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/desktop_overlay.h"
#include "engine/services/settings.h"
#include "game/bot.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "scenes/game_scene.h"
#include "scenes/title_scene.h"
#include "startup.h"
#include "ui/defeat_panel.h"

int main(int argc, char** argv) {
    // Every console line is written at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    engine::RuntimeOptions opts = engine::parseCommandLine(argc, argv);
    for (const auto& e : opts.errors) engine::console("quillmoor: " + e);
    if (opts.resources.empty()) engine::files::setResourceDir(config::defaultResourceDir());
    // Device facts given on the command line win over the settings file.
    for (const char* key : {"model", "language", "environment"}) {
        if (auto v = opts.option(key)) engine::settings().applyOverride(key, *v);
    }
    engine::Runtime rt(opts);
    // The monitor goes in before anything is drawn, so that it sees every creation.
    if (diagnostics::wanted(rt)) diagnostics::start(rt);
    // The play-test recorder, when the settings switch it on, sees the first level start.
    telemetry::wire(rt);
    rnd::seedForRun(opts.headless);
    game::useShellServices();
    // Alerts, ads and the game network's screens draw above every scene.
    engine::DesktopOverlay overlay(rt);

    // Sound plays on the engine's mixer (silently on its dummy driver when headless).
    audio::audioManager().setBackend(audio::makeMixerBackend());

    // The dragon's catch opens the defeat panel.
    ui::installDefeatPanel();

    startup::Hooks hooks;
    hooks.loadFonts = [] { bitmap_text::fontMaker().init(); };
    hooks.startLevel = scenes::startLevel;
    hooks.showTitle = scenes::showTitle;
    startup::run(rt, hooks);
    auto bot = game::startBotIfAsked(rt);
    int code = rt.run();
    scenes::dumpStateIfAsked(rt);
    telemetry::unwire();
    diagnostics::finish();
    // The run's bodies and the loaded sounds go before the runtime and the mixer do.
    game::box2dPhysics().stop();
    audio::audioManager().setBackend(nullptr);
    engine::audio::shutdown();
    return code;
}
