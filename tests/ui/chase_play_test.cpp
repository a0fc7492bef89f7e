// What a player does at the window, from the run's intro: flies the squire with a held finger,
// lets go until the dragon catches him, and replays from the defeat panel, which rebuilds the
// level so that play goes on.
#include <gtest/gtest.h>

#include "game/bot.h"
#include "play_fixture.h"

namespace {

class ChasePlayTest : public PlayTest {
  protected:
    std::shared_ptr<ui::DefeatPanel> panel() {
        auto d = world->dragon;
        auto handle = d ? game::dragon::state(*d).def_panel : nullptr;
        return handle ? std::dynamic_pointer_cast<ui::DefeatPanel>(handle->view) : nullptr;
    }
};

TEST_F(ChasePlayTest, FlyGetCaughtReplayAndFlyOn) {
    auto& w = *world;
    ASSERT_TRUE(waitFor([&] { return inPlay(); }, 15000)) << "the intro hands over";
    EXPECT_GT(fly(120), 20) << "two seconds of a held finger";

    // Let go: he falls and the dragon catches him.
    ASSERT_TRUE(waitFor([&] { return panel() != nullptr; }, 30000));
    auto caught = panel();
    EXPECT_TRUE(caught->active());
    frames(2);
    EXPECT_TRUE(w.game_paused);
    auto oldSquire = w.player;

    // Touches on the paused world blow nothing.
    double y = oldSquire->y();
    fly(30);
    EXPECT_EQ(oldSquire->y(), y);

    tap(*caught->replay);
    EXPECT_FALSE(caught->active());
    EXPECT_NE(w.player, oldSquire);
    EXPECT_FALSE(w.dragonKill);
    ASSERT_TRUE(waitFor([&] { return inPlay(); }, 15000));
    EXPECT_GT(fly(120), 20) << "the rebuilt level plays on";
    EXPECT_FALSE(panel());
}

TEST_F(ChasePlayTest, TheBotReportsTheCatchAndReplaysFromThePanel) {
    auto& w = *world;
    ASSERT_TRUE(waitFor([&] { return inPlay(); }, 15000));
    ASSERT_TRUE(waitFor([&] { return panel() != nullptr; }, 30000));
    auto caught = panel();
    auto oldSquire = w.player;
    testing::internal::CaptureStdout();
    game::Bot bot(*rt, w);
    bool replayed = waitFor([&] { return !caught->active(); }, 5000);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(replayed) << "the bot presses Replay";
    EXPECT_NE(w.player, oldSquire);
    EXPECT_NE(out.find("bot: level 01_01 caught at "), std::string::npos) << out;
}

}  // namespace
