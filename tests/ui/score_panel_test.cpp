// What the score panel shows for a summary: its stars count only distances above a threshold,
// and its coin tally ends at what the wallet got.
#include <gtest/gtest.h>

#include "../game/world_fixture.h"
#include "ui/score_panel.h"

namespace {

using json = nlohmann::json;

// Feeds level summaries to ui::scoreFigures and compares the figures it returns with a table of
// expected values. One loop runs the whole table, with each row's name in the trace so that a
// failure says which summary broke.
class ScoreFiguresTest : public WorldTest {};

TEST_F(ScoreFiguresTest, StarsPreviousBestGainAndTally) {
    struct Case {
        const char* what;
        json summary;
        int stars, previousBest, netGain, tally;
        const char* suffix;
    };
    // Without netGain the whole distance is the gain and the previous best is 0. Otherwise the
    // best is distance minus netGain, as in 80 - (-20) = 100, and a loss shows as a gain of 0.
    const Case cases[] = {
        {"first completion", {{"distance", 120}, {"multiplier", 1.1}}, 2, 0, 120, 132, " Coins"},
        {"worse than the best",
         {{"distance", 80}, {"netGain", -20}, {"multiplier", 1.1}},
         2,
         100,
         0,
         0,
         " Coins"},
        {"one metre at 1.0",
         {{"distance", 51}, {"netGain", 1}, {"multiplier", 1.0}},
         1,
         50,
         1,
         1,
         " Coin"},
        {"one metre at 1.1",
         {{"distance", 51}, {"netGain", 1}, {"multiplier", 1.1}},
         1,
         50,
         1,
         1,
         " Coins"},
        {"a half is not rounded up",
         {{"distance", 25}, {"multiplier", 1.7}},
         1,
         0,
         25,
         42,
         " Coins"},
        {"exactly 75", {{"distance", 75}, {"multiplier", 1.0}}, 1, 0, 75, 75, " Coins"},
        {"exactly 150", {{"distance", 150}, {"multiplier", 1.0}}, 2, 0, 150, 150, " Coins"},
        {"no distance", {{"distance", 0}, {"multiplier", 1.0}}, 0, 0, 0, 0, " Coins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = ui::scoreFigures(c.summary);
        EXPECT_EQ(f.numStars, c.stars);
        EXPECT_EQ(f.previousBest, c.previousBest);
        EXPECT_EQ(f.netGainScore, c.netGain);
        // Gain times multiplier, rounded down: 25 * 1.7 = 42.5 gives 42.
        EXPECT_EQ(f.tallyTarget, c.tally);
        // Gains of 1 at 1.0 and at 1.1 both tally 1, yet only the first is singular, so the tally
        // alone does not decide the suffix.
        EXPECT_EQ(f.extraText, c.suffix);
    }
}

}  // namespace
