/*
 * Exercises engine::GameNetwork against a presenter that only records what it was asked to show.
 * Unlocks and scores made through one instance are read back through a second, so they have to
 * outlive the first. Answers to a request are not given inside the call: they come out of
 * mainThread().drain(), so the tests drain before they look at the collected events.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/files.h"
#include "engine/services/game_network.h"
#include "support/temp_documents.h"

namespace {

struct FakeScreens : engine::GameNetworkPresenter {
    std::vector<std::string> banners;
    std::vector<std::string> listed;
    std::string focus;
    void showCompletionBanner(const std::string& id) override { banners.push_back(id); }
    void showAchievements(const std::vector<std::string>& ids) override { listed = ids; }
    void showLeaderboards(const std::map<std::string, double>&, const std::string& f) override {
        focus = f;
    }
};

class GameNetwork : public testing_support::TempDocuments {};

TEST_F(GameNetwork, KeepsUnlockedAchievementsAndBestScoresAcrossARestart) {
    FakeScreens screens;
    {
        engine::GameNetwork network;
        network.setPresenter(&screens);
        ASSERT_TRUE(network.init("google"));
        network.unlockAchievement("ACHV00000000000001");
        network.unlockAchievement("ACHV00000000000001");  // again: kept once, banner once
        // The false withholds the banner, so one id is in banners below while achievements() holds
        // two.
        network.unlockAchievement("ACHV00000000000002", false);
        network.setHighScore("dungeonleaderboard", 1500);
        // The lower score comes second: keeping the latest instead of the best would give 900
        // after the restart.
        network.setHighScore("dungeonleaderboard", 900);
    }
    EXPECT_EQ(screens.banners, std::vector<std::string>{"ACHV00000000000001"});

    engine::GameNetwork restarted;
    restarted.setPresenter(&screens);
    // A different service name from the first run, yet the same stored achievements and scores are
    // found.
    ASSERT_TRUE(restarted.init("gamecenter"));
    EXPECT_EQ(restarted.achievements(),
              (std::vector<std::string>{"ACHV00000000000001", "ACHV00000000000002"}));
    EXPECT_EQ(restarted.bestScore("dungeonleaderboard"), 1500);
    restarted.showAchievements();
    restarted.showLeaderboards("librarytotalscore");
    EXPECT_EQ(screens.listed.size(), 2u);
    EXPECT_EQ(screens.focus, "librarytotalscore");
}

TEST_F(GameNetwork, AnswersArriveOnALaterFrame) {
    engine::GameNetwork network;
    std::vector<engine::GameNetworkEvent> events;
    auto listen = [&](const engine::GameNetworkEvent& e) { events.push_back(e); };
    network.init("google", [&](const engine::GameNetworkEvent& e) {
        listen(e);
        network.login(listen);  // the Google service asks for a login once it is ready
    });
    EXPECT_TRUE(events.empty());
    // login() is only called from within init's answer, so its own answer can need a second drain.
    engine::mainThread().drain();
    engine::mainThread().drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, "init");
    EXPECT_EQ(events[1].type, "login");
    EXPECT_TRUE(events[1].data);
    EXPECT_TRUE(network.loggedIn());
}

TEST_F(GameNetwork, RefusesBadRequestsAndSetsADamagedFileAside) {
    engine::GameNetwork network;
    std::vector<engine::GameNetworkEvent> events;
    auto listen = [&](const engine::GameNetworkEvent& e) { events.push_back(e); };
    network.unlockAchievement("ACHV00000000000001", true, listen);  // before init
    EXPECT_FALSE(network.init("steam", listen));
    // Cut off inside the array, so it does not parse. init() still succeeds, with no achievements,
    // and the file is kept under a new name.
    engine::files::writeFileAtomic(dir / engine::kGameNetworkFile, "{\"achievements\": [");
    ASSERT_TRUE(network.init("google"));
    EXPECT_TRUE(network.achievements().empty());
    EXPECT_TRUE(engine::files::exists(dir / (std::string(engine::kGameNetworkFile) + ".damaged")));
    network.unlockAchievement("two words", true, listen);
    network.setHighScore("board", std::nan(""), listen);
    engine::mainThread().drain();
    // One for each refusal: an unlock before init, an unknown service, an id with a space and a
    // score that is not a number.
    ASSERT_EQ(events.size(), 4u);
    for (const auto& e : events) EXPECT_TRUE(e.isError) << e.type;
    EXPECT_FALSE(engine::files::exists(dir / engine::kGameNetworkFile));
}

}  // namespace
