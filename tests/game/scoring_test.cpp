// The checkpoint's reckoning: coins, stars, armory notices, saved progress and the achievements
// a level's end earns, with the tuning table's real values.
#include <gtest/gtest.h>

#include <climits>

#include "game/scoring.h"
#include "world_fixture.h"

namespace {

using json = nlohmann::json;
namespace scoring = game::scoring;

class ScoringTest : public WorldTest {};

// The product is rounded down, never below zero and capped at INT_MAX: 57 * 1.1 = 62.7 pays 62,
// and a gain of 17 pays 18 from 18.7. In doubles 45 * 1.4 falls just short of 63, so it pays 62.
TEST_F(ScoringTest, CoinsPayTheFirstRunWholeAndLaterOnlyTheGain) {
    struct Case {
        const char* what;
        int distance;
        // Empty means no earlier result, so the whole distance pays; 0 means the best was only
        // equalled and pays nothing, so the two must stay distinct.
        std::optional<int> netGain;
        double multiplier;
        int coins;
    };
    const Case cases[] = {
        {"first completion", 57, {}, 1.1, 62},
        {"gain over the best", 57, 17, 1.1, 18},
        {"worse than the best", 40, -17, 1.1, 0},
        {"equal to the best", 57, 0, 1.1, 0},
        {"product just under a whole number", 45, {}, 1.4, 62},
        {"negative distance on a first completion", -12, {}, 1.3, 0},
        {"gain past the int range", 57, INT_MAX, 1.5, INT_MAX},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ doesn't stop the loop, so this label tells which row failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scoring::coinsEarned(c.distance, c.netGain, c.multiplier), c.coins);
    }
}

TEST_F(ScoringTest, StarsCountEachThresholdReached) {
    // Thresholds are inclusive, at 0, 75 and 150: a best of 0 already earns one star, and only a
    // negative one earns none.
    const std::pair<double, int> cases[] = {{-1, 0}, {0, 1}, {74, 1}, {75, 2}, {149, 2}, {150, 3}};
    for (auto [best, stars] : cases) EXPECT_EQ(scoring::starsFor(best), stars) << best;
    // Every saved entry counts, lists with gaps and lists saved as objects alike.
    json record = {
        {"progress",
         {{nullptr, {{"bestScore", 80}}, {{"bestScore", 0}}}, {{"1", {{"bestScore", 200}}}}}}};
    // Wraps the two lists in one more, giving the three index levels that recordProgress writes.
    record["progress"] = json::array({record["progress"]});
    EXPECT_EQ(scoring::starTotal(record), 2 + 1 + 3);
}

// "Last" doesn't mean the highest star count. Going from 8 to 40 covers all of 30 to 40, which
// alone reports Weapon 2, yet the notice is Rune 1. Reordering the tiers could therefore change
// the notice.
TEST_F(ScoringTest, UnlockNoticeIsTheLastTierPassed) {
    using N = std::optional<scoring::UnlockNotice>;
    struct Case {
        int before, after;
        N notice;
    };
    const Case cases[] = {
        {30, 40, scoring::UnlockNotice{"Weapon", 2}},
        {90, 100, scoring::UnlockNotice{"Armor", 2}},
        {8, 40, scoring::UnlockNotice{"Rune", 1}},
        {40, 40, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.after));
        EXPECT_EQ(scoring::unlockNotice(c.before, c.after), c.notice);
    }
}

// The result is the run's distance minus the old best, or empty without an entry: 57 against 40
// gives 17, and 40 against 57 gives -17 while the best stays. Cage lists are compared by length
// and never merged, so a lone "3" is dropped against two saved cages. From INT_MIN the difference
// would overflow, so it stops at INT_MAX.
TEST_F(ScoringTest, ProgressKeepsTheBestAndTheLongestCageList) {
    struct Case {
        const char* what;
        json saved;  // the entry before, null for none
        int distance;
        json cages;
        std::optional<int> netGain;
        json after;
    };
    const Case cases[] = {
        {"first completion",
         nullptr,
         57,
         json::array(),
         {},
         {{"bestScore", 57}, {"cages", json::array()}}},
        {"longer cage list replaces",
         {{"bestScore", 40}, {"cages", {"1"}}},
         57,
         {"1", "2"},
         17,
         {{"bestScore", 57}, {"cages", {"1", "2"}}}},
        {"shorter cage list does not",
         {{"bestScore", 57}, {"cages", {"1", "2"}}},
         40,
         {"3"},
         -17,
         {{"bestScore", 57}, {"cages", {"1", "2"}}}},
        {"entry without cages takes the run's, even empty",
         {{"bestScore", 10}},
         10,
         json::array(),
         0,
         {{"bestScore", 10}, {"cages", json::array()}}},
        // The record's reader brings its numbers into the int range; the gain stays in it too.
        {"best at the lowest int",
         {{"bestScore", INT_MIN}, {"cages", {"1"}}},
         57,
         {"1"},
         INT_MAX,
         {{"bestScore", 57}, {"cages", {"1"}}}},
        {"best at the highest int",
         {{"bestScore", INT_MAX}, {"cages", {"1"}}},
         57,
         {"1"},
         57 - INT_MAX,
         {{"bestScore", INT_MAX}, {"cages", {"1"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json record = json::object();
        // The saved entry goes in the second slot, behind a null for an unplayed one. With nothing
        // saved there is no progress key at all, and the call has to build it.
        if (!c.saved.is_null()) record["progress"] = {{{nullptr, c.saved}}};
        // The numbers count from one: 1, 1, 2 lands in [0][0][1]. The call also changes record, so
        // it must come before the check of the stored entry.
        EXPECT_EQ(scoring::recordProgress(record, 1, 1, 2, c.distance, c.cages), c.netGain);
        EXPECT_EQ(record["progress"][0][0][1], c.after);
    }
    // Missing lists are made along the way; entries never played stay null.
    json fresh = json::object();
    // Here 1, 2, 3 lands in [0][1][2], so the skipped slots before it are padded with null.
    scoring::recordProgress(fresh, 1, 2, 3, 5, json::array());
    EXPECT_EQ(fresh["progress"][0][1][2]["bestScore"], 5);
    EXPECT_TRUE(fresh["progress"][0][0].is_null());
    EXPECT_TRUE(fresh["progress"][0][1][0].is_null());
}

TEST_F(ScoringTest, EndOfLevelAwardsComeInTheirOrder) {
    struct Case {
        const char* what;
        scoring::LevelEnd end;
        std::vector<std::string> keys;
    };
    // Leaves knock and webbed untouched; rows that need them set them afterwards.
    auto end = [](int stage, int level, int taps, double metres, double mana) {
        scoring::LevelEnd e;
        e.stage = stage, e.level = level, e.taps = taps, e.metersFromDragon = metres,
        e.wind_mana = mana, e.mana_collected = 0;
        return e;
    };
    // The other values are chosen to earn nothing, so the single expected key comes from knock
    // alone.
    auto knock = end(1, 3, 0, 100, 0);
    knock.knock = 2600;
    auto potions = end(2, 20, 49, 30.5, 75);
    potions.mana_collected = 10, potions.webbed = 3;
    const Case cases[] = {
        {"last of stage 1, 200 taps, 10 m, full mana",
         end(1, 21, 200, 10, 100),
         {"Rk3", "Rk8", "Rkd", "RkS", "RkU", "Rk9", "RkQ", "R0R"}},
        {"tutorial, one tap, far ahead", end(1, 1, 1, 150, 0), {"RH4", "Rkz", "Rkp"}},
        {"knock-back grade only", knock, {"R0g"}},
        {"potions, webs, last of stage 2", potions, {"RHG", "Rkt", "R0u", "R0t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole vectors are compared, so a missing, extra or swapped key fails the row.
        EXPECT_EQ(scoring::endOfLevelAwards(c.end), c.keys);
    }
}

}  // namespace
