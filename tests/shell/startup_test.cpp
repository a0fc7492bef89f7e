/*
 * Runs the start-up on a headless runtime and checks it by what it prints, the hooks it calls and
 * the state it leaves in the engine's services. Output is captured around startup::run and the
 * frames that follow, because the first screen opens only once the game clock has moved on. Start
 * options belong to the runtime, so a test that needs them rebuilds it, then starts. Two tests
 * skip the sequence and call a single start-up function directly: the one that builds the
 * games-list address and the one that handles Game Center events.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "common/shared_state.h"
#include "common/translations.h"
#include "config.h"
#include "engine/main_thread.h"
#include "engine/services/game_network.h"
#include "engine/services/native.h"
#include "engine/support/loopback_server.h"
#include "shell_fixture.h"
#include "startup.h"
#include "ui/games_list.h"

namespace {

// A final newline adds no empty line: "a\nb\n" gives two entries, and empty output gives an empty
// vector, on which back() must not be called.
std::vector<std::string> linesOf(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

class StartupTest : public ShellTest {
  protected:
    // Runs the start-up and the frames after it; returns what it printed.
    std::vector<std::string> start(int frameCount = 40) {
        // Capture begins before run, which prints most of its lines before the first frame. The
        // default 40 frames then have to carry the clock past the 500 ms at which the first screen
        // opens.
        testing::internal::CaptureStdout();
        startup::run(*rt, hooks);
        frames(frameCount);
        return linesOf(testing::internal::GetCapturedStdout());
    }
    // A runtime started with these options in place of the fixture's.
    void restartWith(const std::map<std::string, std::string>& game) {
        // The handler is tied to the old runtime, so it is uninstalled while that runtime still
        // exists.
        app_events::handler().uninstall();
        auto opts = engine::Runtime::headlessOptions(config::content());
        opts.game = game;
        // Reverse order of construction: the world is built on the services and the services on
        // the runtime. The explicit rt.reset() also destroys the old runtime before the new one is
        // built; assignment alone would have both alive for a moment.
        world.reset();
        services.reset();
        rt.reset();
        rt = std::make_unique<engine::Runtime>(opts);
        newGame();
    }

    // Empty unless a test fills it in. It belongs to the fixture and not to the runtime, so hooks
    // set before restartWith still apply after it.
    startup::Hooks hooks;
};

TEST_F(StartupTest, RunsEveryStepInOrderAndOpensTheFirstScreenAfter500Ms) {
    engine::settings().applyOverride("model", "iPad3,1");
    engine::settings().applyOverride("language", "zh-Hant");
    std::vector<std::string> order;
    hooks.loadFonts = [&] { order.push_back("fonts"); };
    hooks.showTitle = [&](engine::Runtime& r) {
        order.push_back("title");
        EXPECT_GE(r.now(), 500u);
        EXPECT_FALSE(engine::native().activityIndicator());
    };
    // start() is not used here because the state between run and the first frame matters: fonts
    // are loaded by then, but the title is not shown and the activity indicator is still on.
    testing::internal::CaptureStdout();
    startup::run(*rt, hooks);
    EXPECT_TRUE(engine::native().activityIndicator());
    EXPECT_TRUE(order == std::vector<std::string>{"fonts"});
    frames(40);
    auto lines = linesOf(testing::internal::GetCapturedStdout());

    // The whole output is compared, so an added, dropped or moved line fails. The language
    // override "zh-Hant" has to come out as plain "zh".
    const std::vector<std::string> expected = {
        "start-up: game network gamecenter",
        "start-up: language zh",
        "start-up: analytics started with FLURRY_IOS_APP_KEY",
        "start-up: no games-list server set: the shipped games list is used",
        "start-up: audio ready",
        "start-up: bitmap fonts loaded",
        "start-up: ads ready",
        "start-up: version v1.0.4.1",
        "start-up: title",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(order, (std::vector<std::string>{"fonts", "title"}));
    EXPECT_EQ(translations::table().language(), "zh");
    auto& shared = shared_state::get();
    EXPECT_EQ(shared["version"], "v1.0.4.1");
    EXPECT_EQ(shared["startCounter"], 1);  // the start event came after the handler was set
    EXPECT_TRUE(engine::native().statusBarHidden());
    EXPECT_FALSE(engine::native().idleTimer());
    EXPECT_EQ(engine::gameNetwork().provider(), "gamecenter");
    // No key is ever printed.
    for (const auto& l : lines)
        EXPECT_EQ(l.find(config::keyRegister("FLURRY_IOS_APP_KEY")), l.npos);
    // The table is shared by the whole process, so the language is put back for later tests.
    translations::table().setLanguage("en");
}

TEST_F(StartupTest, SimulatorPrintsAnalyticsAndKeepsTheIdleTimer) {
    engine::settings().applyOverride("environment", "simulator");
    // Switched on first, because the start-up in the test above ends with the timer off; finding
    // it still on shows that the simulator start-up left it alone.
    engine::native().setIdleTimer(true);
    auto lines = start();
    EXPECT_EQ(lines.at(2), "start-up: analytics print only (simulator)");
    EXPECT_EQ(lines.back(), "start-up: test card");  // no title scene given
    EXPECT_TRUE(engine::native().idleTimer());
}

TEST_F(StartupTest, StartOptionStartsThatLevelOrSaysWhyNot) {
    std::vector<level::LevelAddress> started;
    hooks.startLevel = [&](engine::Runtime&, level::LevelAddress a) { started.push_back(a); };
    restartWith({{"start", "1:2:3"}});
    EXPECT_EQ(start().back(), "start-up: level 1:2:3");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (level::LevelAddress{1, 2, 3}));

    // The "x" is not a number, so the hook must not run: started keeps its one entry from the
    // first half, the reason is printed, and the test card comes last.
    restartWith({{"start", "1:x:3"}});
    auto lines = start();
    EXPECT_EQ(lines.at(lines.size() - 2),
              "start-up: --start wants tower:stage:level, as in 1:2:3; got \"1:x:3\"");
    EXPECT_EQ(lines.back(), "start-up: test card");
    EXPECT_EQ(started.size(), 1u);
}

TEST(StartupParsing, GamesListAddresses) {
    // A trailing slash must not be doubled, so both https forms give the same URL. An ftp address,
    // or one with no scheme, gives an empty string just as an unset server does.
    const std::pair<const char*, const char*> servers[] = {
        {"", ""},
        {"https://games.example.org", "https://games.example.org/xml/dezerez.xml"},
        {"https://games.example.org/", "https://games.example.org/xml/dezerez.xml"},
        {"ftp://games.example.org", ""},
        {"games.example.org", ""},
    };
    for (const auto& [server, url] : servers)
        EXPECT_EQ(startup::gamesListUrl(server), url) << server;
}

TEST_F(StartupTest, GamesListIsSavedToTheDocumentsFolder) {
    testing_support::LoopbackServer server([](const testing_support::SeenRequest& r) {
        return testing_support::Reply{r.path == "/xml/dezerez.xml" ? 200 : 404, "<games/>"};
    });
    engine::settings().applyOverride("GAMES_LIST_SERVER", server.url(""));
    testing::internal::CaptureStdout();
    startup::run(*rt, hooks);
    auto file = docs_ / ui::kGamesListFile;
    // The download takes real time while frames only move the game clock, so each round also
    // sleeps. The limit of 2000 rounds, about 4 s of sleep, makes a lost download fail the checks
    // below instead of hanging.
    for (int i = 0; i < 2000 && !engine::files::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    // The worker renames the file before it hands its last event to the frame thread: give
    // that event time to arrive.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    auto lines = linesOf(testing::internal::GetCapturedStdout());
    EXPECT_EQ(engine::files::readFile(file).value_or(""), "<games/>");
    // Searched for anywhere in the output, since the place of these lines depends on when the
    // server's answer arrives.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Progress Phase: began"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Got the file"), lines.end());
}

TEST_F(StartupTest, GameCenterFailureShowsAnAlertAndPrintsItsCode) {
    engine::native().cancelAlert();
    // Neither event may raise an alert: the first has a message and a code but is not a login, and
    // the second is a login that succeeded.
    startup::onGameCenterEvent({"showSignIn", false, true, "sign in", 3});
    startup::onGameCenterEvent({"login", true, false, "", 0});
    EXPECT_FALSE(engine::native().currentAlert());
    testing::internal::CaptureStdout();
    startup::onGameCenterEvent({"login", false, true, "The network is down", 7});
    EXPECT_EQ(linesOf(testing::internal::GetCapturedStdout()).back(), "Error Code: 7");
    ASSERT_TRUE(engine::native().currentAlert());
    EXPECT_EQ(engine::native().currentAlert()->title, "Failed!");
    EXPECT_EQ(engine::native().currentAlert()->message, "The network is down");
    EXPECT_EQ(engine::native().currentAlert()->buttons, std::vector<std::string>{"OK"});
    engine::native().cancelAlert();
}
