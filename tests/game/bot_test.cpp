// The automatic player flies the squire up level 01_01 from the run's start, the same way on
// every run of the virtual clock.
#include <gtest/gtest.h>

#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/bot.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

namespace {

class BotTest : public PhysicsWorldTest {
  protected:
    void SetUp() override { PhysicsWorldTest::SetUp(); }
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

TEST_F(BotTest, StrikesTheDragonWhenItComesClose) {
    // On the stage, so that the bot's tap finds the weapon holder.
    world->gameView = engine::newGroup(&rt->stage());
    startLevel(1, 2);
    world->startFirstLevel();
    game::Bot bot(*rt, *world);
    auto squire = world->player;
    auto d = world->dragon;
    ASSERT_TRUE(squire && d);
    auto& weapon = game::equip::weaponState(*squire);
    int full = weapon.uses;
    ASSERT_GT(full, 0);
    // The dragon kept at a given distance below the squire, as a chase would bring it (the
    // squire climbs a little within each frame, so the bot sees it somewhat farther).
    game::dragon::state(*d).movement_disabled = true;
    auto keepDragon = [&](double metres, int n) {
        for (int i = 0; i < n; ++i) {
            d->setX(squire->x());
            game::dragon::setDistance(*d, metres);
            d->body->setLinearVelocity(0, 0);
            frames(1);
        }
    };
    keepDragon(game::Bot::kStrikeDistance + 6, 120);
    EXPECT_EQ(weapon.uses, full) << "no strike while the dragon is far";
    keepDragon(game::Bot::kStrikeDistance - 4, 60);
    EXPECT_EQ(weapon.uses, full - 1) << "one strike, then a second's wait";
    world->cleanUp();
}

}  // namespace
