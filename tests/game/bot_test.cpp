// The automatic player flies the squire up level 01_01 from the run's start, the same way on
// every run of the virtual clock.
#include <gtest/gtest.h>

#include "common/player_data.h"
#include "common/random.h"
#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/behavior/player.h"
#include "game/bot.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

namespace {

class BotTest : public PhysicsWorldTest {
  protected:
    void SetUp() override { PhysicsWorldTest::SetUp(); }
    // The squire's height above the level's start after the frames, and the last report.
    std::pair<double, std::string> fly(int n) {
        rnd::seed(1);  // as a headless run of the game seeds it: the debris flies alike
        startLevel(1, 2, true);
        game::Bot bot(*rt, *world);
        frames(n);
        auto out = std::pair{world->level_start_y - world->player->y(), bot.report()};
        world->cleanUp();
        return out;
    }
    // Level 01_01 on the stage (where the bot's taps find the HUD), the bot playing it and the
    // dragon out of its own chase.
    bool playNearTheDragon() {
        world->gameView = engine::newGroup(&rt->stage());
        startLevel(1, 2);
        world->startFirstLevel();
        bot = std::make_unique<game::Bot>(*rt, *world);
        if (!world->player || !world->dragon) return false;
        game::dragon::state(*world->dragon).movement_disabled = true;
        return true;
    }
    // The dragon kept at a given distance below the squire, as a chase would bring it (the
    // squire climbs a little within each frame, so the bot sees it somewhat farther).
    void keepDragon(double metres, int n) {
        auto squire = world->player;
        auto d = world->dragon;
        for (int i = 0; i < n; ++i) {
            d->setX(squire->x());
            game::dragon::setDistance(*d, metres);
            d->body->setLinearVelocity(0, 0);
            frames(1);
        }
    }
    void TearDown() override {
        bot.reset();
        PhysicsWorldTest::TearDown();
    }

    std::unique_ptr<game::Bot> bot;
};

TEST_F(BotTest, FliesTheSquireUpAndPlaysTheSameEveryRun) {
    auto first = fly(900);
    EXPECT_GT(first.first, 100 * 20) << "more than 100 metres up in 15 s";
    auto second = fly(900);
    EXPECT_EQ(first, second);
}

TEST_F(BotTest, StrikesTheDragonWhenItComesClose) {
    ASSERT_TRUE(playNearTheDragon());
    auto& weapon = game::equip::weaponState(*world->player);
    int full = weapon.uses;
    ASSERT_GT(full, 0);
    keepDragon(game::Bot::kStrikeDistance + 6, 120);
    EXPECT_EQ(weapon.uses, full) << "no strike while the dragon is far";
    keepDragon(game::Bot::kStrikeDistance - 4, 60);
    EXPECT_EQ(weapon.uses, full - 1) << "one strike, then a second's wait";
    world->cleanUp();
}

TEST_F(BotTest, FiresTheHeldRuneOnceTheDragonIsWithinTwentyMetres) {
    auto rec = player_data::newRecord("test");
    rec["equip"]["rune"] = "overdrive";
    rt->scenes().shared()["player_data"] = rec;
    ASSERT_TRUE(playNearTheDragon());
    auto& s = game::player::squire(*world->player);
    ASSERT_TRUE(s.rune_ready);
    keepDragon(game::Bot::kRuneDistance + 8, 120);
    EXPECT_TRUE(s.rune_ready) << "kept while the dragon is far";
    keepDragon(game::Bot::kRuneDistance - 4, 30);
    EXPECT_FALSE(s.rune_ready);
    EXPECT_FALSE(world->currentRunes.empty());
    world->cleanUp();
}

}  // namespace
