// What the title works out at each visit: the stage totals saved and submitted, the rating
// ladder and its prompt, the day's start counter across a day change, and the slide-out menu's
// achievements, leaderboards and Rate buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/calendar.h"
#include "engine/services/game_network.h"
#include "engine/services/native.h"
#include "level_select_fixture.h"
#include "ui/progress_totals.h"

using nlohmann::json;

namespace {

// 2025-01-11 and the next day, at noon UTC.
constexpr int64_t kJan11 = 1736596800, kDay = 86400;

struct FakeNetworkScreens : engine::GameNetworkPresenter {
    std::vector<std::string> shown;
    void showCompletionBanner(const std::string&) override {}
    void showAchievements(const std::vector<std::string>&) override {
        shown.push_back("achievements");
    }
    void showLeaderboards(const std::map<std::string, double>&, const std::string& f) override {
        shown.push_back("leaderboards " + f);
    }
};

class TitleVisitTest : public LevelSelectTest {
  protected:
    void SetUp() override {
        LevelSelectTest::SetUp();
        const char* tz = std::getenv("TZ");
        oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        engine::calendar::setSource([this] { return now_; });
        ASSERT_TRUE(engine::gameNetwork().init("google"));
        engine::gameNetwork().setPresenter(&screens_);
        // The program's start, as the platform reports it.
        rt->input().queueSystem("applicationStart");
        rt->step();
    }
    void TearDown() override {
        engine::gameNetwork().setPresenter(nullptr);
        engine::calendar::setSource({});
        if (oldTz_)
            setenv("TZ", oldTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        LevelSelectTest::TearDown();
    }
    // A new title on the saved record, as the title scene makes one.
    std::shared_ptr<ui::TitleScreen> visit() {
        if (title_) title_->cleanUp();
        title_ = ui::newTitleScreen(*services, {}, &rt->stage());
        rt->step();
        return title_;
    }
    json saved() const { return *player_data::read(); }
    int64_t now_ = kJan11;
    FakeNetworkScreens screens_;
    std::optional<std::string> oldTz_;
};

}  // namespace

TEST(RatingLadder, StepsOnceAtEachMilestoneUntilRated) {
    struct Case {
        const char* what;
        json before;  // the record's ladder fields
        ui::StageTotals totals;
        bool steps;
        int after;  // app_rate_request afterwards, 0: absent
    };
    const Case cases[] = {
        {"stage 1 at 1500", json::object(), {1500, 0, 0, 0, 0}, false, 0},
        {"stage 1 at 1501", json::object(), {1501, 0, 0, 0, 0}, true, 1},
        {"stage 1 far on, stage 2 not yet",
         {{"app_rate_request", 1}},
         {3000, 0, 0, 0, 0},
         false,
         1},
        {"stage 2 scored", {{"app_rate_request", 1}}, {1501, 1, 0, 0, 0}, true, 2},
        {"one step a visit", {{"app_rate_request", 2}}, {1501, 9, 9, 9, 9}, true, 3},
        {"stage 5 scored", {{"app_rate_request", 4}}, {1501, 9, 9, 9, 9}, true, 5},
        {"the last step", {{"app_rate_request", 5}}, {1501, 9, 9, 9, 9}, false, 5},
        {"rated", {{"app_rated", 1}}, {3000, 9, 9, 9, 9}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json rec = c.before;
        EXPECT_EQ(ui::stepRatingLadder(rec, c.totals), c.steps);
        EXPECT_EQ(rec.value("app_rate_request", 0), c.after);
    }
}

TEST(DateText, IsZeroPaddedSoNoTwoDaysReadTheSame) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(ui::dateText(kJan11), "20250111");
    EXPECT_EQ(ui::dateText(kJan11 + 294 * kDay), "20251101");
    unsetenv("TZ");
    tzset();
}

TEST_F(TitleVisitTest, TheTotalsAreSavedAndOnlyGrownOnesSubmitted) {
    // A fresh record: all totals 0, nothing submitted, everything stored.
    player_data::write(player_data::newRecord(shared_state::kVersion));
    visit();
    json rec = saved();
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(rec["stage" + std::to_string(s) + "points"], 0) << s;
    EXPECT_EQ(rec["startCounter"], 1);
    EXPECT_EQ(rec["lastPlayed"], "20250111");

    // Stage 1: the tutorial (not counted) and two levels; stage 2 equal to what was stored.
    rec = record({{{900}, {100}, {60}}, {{40}}});
    rec["stage2points"] = 40;
    player_data::write(rec);
    visit();
    rec = saved();
    EXPECT_EQ(rec["stage1points"], 160);
    EXPECT_EQ(rec["stage2points"], 40);
    auto& network = engine::gameNetwork();
    EXPECT_EQ(network.bestScore(ui::leaderboardFor(1, false)), 160);
    EXPECT_FALSE(network.bestScore(ui::leaderboardFor(2, false)));
    EXPECT_EQ(ui::leaderboardFor(3, true), "librarytotalscore");
    EXPECT_EQ(ui::leaderboardFor(1, false).size(), 18u);
}

TEST_F(TitleVisitTest, TheRatingPromptShowsOnceAtTheMilestoneAndYesRatesOnce) {
    player_data::write(record({played(21, 80)}));  // stage 1 total 1600
    auto title = visit();
    ASSERT_TRUE(engine::native().currentAlert());
    EXPECT_EQ(engine::native().currentAlert()->title, "Rate Quillmoor");
    ASSERT_TRUE(engine::native().answerAlert(1));
    rt->step();
    rt->step();
    // "Yes" rates: no second alert, the event once, the store's page.
    EXPECT_FALSE(engine::native().currentAlert());
    EXPECT_TRUE(logged("APP RATED", json::object()));
    EXPECT_EQ(saved()["app_rated"], 1);
    EXPECT_EQ(saved()["app_rate_request"], 1);
    ASSERT_FALSE(engine::native().popups().empty());
    EXPECT_EQ(engine::native().popups().back().name, "rateApp");

    // Rated: no prompt at the next visit; the Rate button still opens the page, without a
    // second event.
    size_t popups = engine::native().popups().size();
    title = visit();
    EXPECT_FALSE(engine::native().currentAlert());
    title->onRateMe();
    ASSERT_TRUE(engine::native().answerAlert(1));
    rt->step();
    rt->step();
    EXPECT_EQ(engine::native().popups().size(), popups + 1);
    int rated = 0;
    for (auto& e : events()) rated += e["event"] == "APP RATED";
    EXPECT_EQ(rated, 1);
}

TEST_F(TitleVisitTest, TheDayStartCounterCountsEachStartOnceAndRestartsOnANewDay) {
    json rec = player_data::newRecord(shared_state::kVersion);
    rec["startCounter"] = 2;
    rec["lastPlayed"] = "20250111";
    player_data::write(rec);
    visit();
    EXPECT_EQ(saved()["startCounter"], 3);
    // The title again in the same run (after a level): nothing new to count.
    visit();
    EXPECT_EQ(saved()["startCounter"], 3);
    // A resume counts once.
    rt->input().queueSystem("applicationResume");
    rt->step();
    visit();
    EXPECT_EQ(saved()["startCounter"], 4);
    // The next day starts again from 1.
    now_ += kDay;
    visit();
    EXPECT_EQ(saved()["startCounter"], 1);
    EXPECT_EQ(saved()["lastPlayed"], "20250112");

    // A date written unpadded by an earlier version ("2025111": 2025-1-11 or 2025-11-1) is
    // never taken for today.
    now_ = kJan11;
    rec = saved();
    rec["startCounter"] = 5;
    rec["lastPlayed"] = "2025111";
    player_data::write(rec);
    visit();
    EXPECT_EQ(saved()["startCounter"], 1);
    EXPECT_EQ(saved()["lastPlayed"], "20250111");
}

TEST_F(TitleVisitTest, TheMenuOpensTheNetworksAchievementsAndLeaderboards) {
    player_data::write(record({played(21), played(3)}));  // progress stage 2
    auto title = visit();
    tap(*title->more_btn);
    until(rt->now() + 250);
    tap(*title->achievements_btn);
    until(rt->now() + 250);
    EXPECT_TRUE(logged("ACHIEVEMENTS VIEWED", json::object()));
    EXPECT_FALSE(title->menuIsVisible);
    tap(*title->more_btn);
    until(rt->now() + 250);
    tap(*title->leaderboard_btn);
    until(rt->now() + 250);
    EXPECT_TRUE(logged("LEADERBOARD VIEWED", json::object()));
    EXPECT_FALSE(title->menuIsVisible);
    // The desktop is not an Apple device: the boards open with none chosen.
    EXPECT_EQ(screens_.shown, (std::vector<std::string>{"achievements", "leaderboards "}));
}
