// The automatic player flies the squire up level 01_01 from the run's start, the same way on
// every run of the virtual clock.
#include <gtest/gtest.h>

#include "game/bot.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

namespace {

class BotTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        game::setPhysics(&game::box2dPhysics());
    }
    void TearDown() override {
        WorldTest::TearDown();
        game::setPhysics(nullptr);
    }
    // The squire's height above the level's start after the frames, and the last report.
    std::pair<double, std::string> fly(int n) {
        startLevel(1, 2, true);
        game::Bot bot(*rt, *world);
        frames(n);
        auto out = std::pair{world->level_start_y - world->player->y(), bot.report()};
        world->cleanUp();
        return out;
    }
};

TEST_F(BotTest, FliesTheSquireUpAndPlaysTheSameEveryRun) {
    auto first = fly(900);
    EXPECT_GT(first.first, 100 * 20) << "more than 100 metres up in 15 s";
    auto second = fly(900);
    EXPECT_EQ(first, second);
}

}  // namespace
