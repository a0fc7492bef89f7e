// The bot's look keeps its searches to the cells from which a way can still beat the best one
// found; on real levels, while the bot plays them, it chooses exactly what a look that searches
// every cell chooses.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "common/random.h"
#include "game/bot.h"
#include "game/bot_steering.h"
#include "world_fixture.h"

namespace {

class BotSteeringTest : public PhysicsWorldTest, public testing::WithParamInterface<int> {};

// Bit for bit: the plan's numbers are what the bot steers and swipes by.
bool same(const game::Steering::Plan& a, const game::Steering::Plan& b) {
    auto bits = [](const game::Steering::Plan& p) {
        const double v[] = {p.pushX, p.pushY, p.targetX, p.woodAhead, p.woodX, p.woodY, p.clearUp};
        std::array<unsigned char, sizeof v> out;
        std::memcpy(out.data(), v, sizeof v);
        return out;
    };
    return bits(a) == bits(b) && a.hurt == b.hurt;
}

TEST_P(BotSteeringTest, BoundedLooksChooseWhatLooksAtEveryCellChoose) {
    rnd::seed(1);
    startLevel(GetParam(), 1, true);
    game::Bot bot(*rt, *world);
    game::Steering bounded, everyCell(false);
    int looks = 0;
    for (int i = 0; i < 1500 && world->running(); ++i) {
        frames(1);
        // Only while he is in play, as the bot looks.
        auto squire = world->player;
        if (i % 5 || !squire || world->game_paused || world->pause_soon || squire->running_script)
            continue;
        // Wood open or closed to him, as his mana allows a boost or not.
        const bool canBreakWood = (i / 5) % 2;
        auto a = bounded.look(*world, *squire, canBreakWood);
        auto b = everyCell.look(*world, *squire, canBreakWood);
        ASSERT_TRUE(same(a, b)) << "frame " << i << ": column " << a.targetX << " against "
                                << b.targetX << ", push " << a.pushX << "," << a.pushY
                                << " against " << b.pushX << "," << b.pushY;
        ++looks;
    }
    // What is still to come from each cell is known exactly, so no search left out a cell it
    // needed.
    EXPECT_LT(everyCell.toTopOff(), 1e-9);
    EXPECT_GT(looks, 100);
    EXPECT_GT(world->level_start_y - world->player->y(), 2000) << "the looks followed a climb";
}

// Stage 3 (cannons, crossbows and fire) and stage 5 (the densest planks and most pickups).
INSTANTIATE_TEST_SUITE_P(Stages, BotSteeringTest, testing::Values(3, 5));

}  // namespace
