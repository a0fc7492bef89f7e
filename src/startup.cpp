#include "startup.h"

#include <memory>

#include "app_events.h"
#include "common/ad_manager.h"
#include "common/audio_manager.h"
#include "common/device_family.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "config.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "engine/services/game_network.h"
#include "engine/services/http.h"
#include "engine/services/native.h"
#include "engine/test_card.h"
#include "game/level/level_address.h"
#include "ui/games_list.h"

namespace startup {

namespace {

void line(const std::string& text) {
    engine::console("start-up: " + text);
}

void initGameNetwork(const char* provider) {
    if (std::string(provider) == "gamecenter") {
        engine::gameNetwork().init(provider, onGameCenterEvent);
        return;
    }
    engine::gameNetwork().init(provider, [](const engine::GameNetworkEvent& e) {
        if (e.type == "init" && !e.isError) engine::gameNetwork().login();
    });
}

void requestGamesList() {
    std::string url = gamesListUrl(config::keyRegister("GAMES_LIST_SERVER"));
    if (url.empty()) {
        // Nothing is asked of the network: the title shows the list shipped with the game.
        line("no games-list server set: the shipped games list is used");
        return;
    }
    engine::http::DownloadOptions opts;
    opts.filename = ui::kGamesListFile;
    opts.progress = true;
    engine::http::client().download(url, opts, [](const engine::http::Event& e) {
        if (e.isError) {
            engine::console("Network error - download failed");
        } else if (e.phase == engine::http::Phase::Began) {
            engine::console("Progress Phase: began");
        } else if (e.phase == engine::http::Phase::Ended) {
            engine::console("Got the file");
        }
    });
    line("games list requested");
}

void firstScreen(engine::Runtime& rt, const Hooks& hooks) {
    if (auto start = rt.options().option("start")) {
        auto address = level::parseLevelAddress(*start);
        if (!address) {
            line("--start wants tower:stage:level, as in 1:2:3; got \"" + *start + "\"");
        } else if (!hooks.startLevel) {
            line("no game world to start level " + *start + " in yet");
        } else {
            line("level " + *start);
            hooks.startLevel(rt, *address);
            return;
        }
    }
    if (hooks.showTitle) {
        line("title");
        hooks.showTitle(rt);
        return;
    }
    line("test card");
    engine::showTestCard(rt);
}

}  // namespace

void onGameCenterEvent(const engine::GameNetworkEvent& e) {
    if (e.type == "showSignIn" || e.data || !e.isError) return;
    engine::native().showAlert("Failed!", e.errorMessage, {"OK"}, {});
    engine::console("Error Code: " + std::to_string(e.errorCode));
}

std::string gamesListUrl(const std::string& server) {
    if (server.empty()) return "";
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!base.starts_with("http://") && !base.starts_with("https://")) return "";
    return base + kGamesListPath;
}

void run(engine::Runtime& rt, const Hooks& hooks) {
    // Standard output is already unbuffered: main does it before anything is printed.
    auto facts = device_family::classify(engine::device::model());
    const char* provider = device_family::gameNetworkProvider(facts.family);
    initGameNetwork(provider);
    line(std::string("game network ") + provider);

    std::string code =
        facts.isApple ? engine::device::interfaceLanguage() : engine::device::localeLanguage();
    auto& texts = translations::table();
    texts.load();
    texts.setLanguage(device_family::chooseLanguage(code));
    line("language " + texts.language());

    if (engine::device::isSimulator()) {
        engine::analytics().init("");
        line("analytics print only (simulator)");
    } else {
        // The key itself is never printed.
        engine::analytics().init(
            config::keyRegister(device_family::analyticsKeyName(facts.family)));
        line(std::string("analytics started with ") +
             device_family::analyticsKeyName(facts.family));
    }

    requestGamesList();

    auto& shared = shared_state::get();
    if (!shared.contains("startCounter")) shared["startCounter"] = 0;

    audio::audioManager().init("sound/music/", "sound/sfx/", "sound/ambience/");
    // In a window in real time the device opens while the first screens show, not in the frame
    // that first loads a sound; runs on a fixed frame clock open it at that first use as always.
    if (!rt.headless() && !rt.options().fixedStep) engine::audio::openInBackground();
    line("audio ready");

    if (hooks.loadFonts) {
        hooks.loadFonts();
        line("bitmap fonts loaded");
    } else {
        line("no bitmap fonts to load yet");
    }

    ads::adManager().init();
    line("ads ready");

    app_events::handler().pauseWorld = hooks.pauseWorld;
    app_events::handler().install(rt);
    rt.announceStart();

    shared["version"] = shared_state::kVersion;
    line(std::string("version ") + shared_state::kVersion);

    auto& native = engine::native();
    native.setStatusBarHidden(true);
    if (!engine::device::isSimulator()) native.setIdleTimer(false);

    native.setActivityIndicator(true);
    // In a window in real time, the level a --start run opens has its records and sounds read
    // while the splash shows, so that the frame that builds it stays short. A run on a fixed frame
    // clock has no frame to keep short: its level's start reads them, as it always did.
    const bool realTime = !rt.headless() && !rt.options().fixedStep;
    if (auto start = rt.options().option("start"); realTime && start && hooks.prepareLevel) {
        if (auto address = level::parseLevelAddress(*start)) hooks.prepareLevel(rt, *address);
    }
    rt.performWithDelay(kSplashMs, [&rt, hooks, realTime](const engine::TimerEvent&) {
        // In real time the splash stays until the level is prepared; on a fixed frame clock it
        // lasts as long as ever, and the level's start does what is left.
        if (realTime && hooks.preparing && hooks.preparing()) {
            auto waiting = std::make_shared<engine::ListenerId>(0);
            *waiting = rt.addEnterFrame([&rt, hooks, waiting](const engine::FrameEvent&) {
                if (hooks.preparing()) return;
                rt.removeEnterFrame(*waiting);
                engine::native().setActivityIndicator(false);
                firstScreen(rt, hooks);
            });
            return;
        }
        engine::native().setActivityIndicator(false);
        firstScreen(rt, hooks);
    });
}

}  // namespace startup
