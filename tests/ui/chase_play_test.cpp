// What a player does at the window, from the run's intro: flies the squire with a held finger,
// lets go until the dragon catches him, and replays from the defeat panel, which rebuilds the
// level so that play goes on.
#include <gtest/gtest.h>

#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/engine_physics.h"
#include "scenes/game_scene.h"
#include "scenes_fixture.h"
#include "ui/defeat_panel.h"

namespace {

class ChasePlayTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        auto record = player_data::newRecord(shared_state::kVersion);
        ASSERT_TRUE(player_data::write(record));
        shared_state::get()["player_data"] = record;
        shared_state::get()["achievements"] = nlohmann::json::array();
        game::world().playerDeathCount = 0;
        ui::installDefeatPanel();
        ports.physics(&game::box2dPhysics());
        scenes::startLevel(*rt, 1, 1, 2);
    }
    // Frames until the condition holds or the clock passes a limit; whether it held.
    template <typename F>
    bool waitFor(F done, uint64_t ms) {
        uint64_t end = rt->now() + ms;
        while (!done() && rt->now() < end) rt->step();
        return done();
    }
    bool inPlay() {
        auto& w = game::world();
        return w.player && w.level_start_y != 0 && !w.onScriptComplete && !w.game_paused;
    }
    // A finger held under the squire for n frames, following him as a hand would; the height
    // he gained, in metres.
    double fly(int n) {
        auto& w = game::world();
        auto squire = w.player;
        double start = squire->y();
        auto at = [&] {
            return engine::Point{squire->x() - w.world_x, squire->y() - w.world_y + 140};
        };
        auto p = at();
        rt->input().queueTouch(engine::TouchPhase::Began, 7, p.x, p.y);
        for (int i = 1; i < n; ++i) {
            rt->step();
            if (i % 6 == 0) {
                p = at();
                rt->input().queueTouch(engine::TouchPhase::Moved, 7, p.x, p.y);
            }
        }
        rt->input().queueTouch(engine::TouchPhase::Ended, 7, p.x, p.y);
        rt->step();
        return (start - squire->y()) / game::player::PIXELS_PER_METER;
    }
    std::shared_ptr<ui::DefeatPanel> panel() {
        auto d = game::world().dragon;
        auto handle = d ? game::dragon::state(*d).def_panel : nullptr;
        return handle ? std::dynamic_pointer_cast<ui::DefeatPanel>(handle->view) : nullptr;
    }
};

TEST_F(ChasePlayTest, FlyGetCaughtReplayAndFlyOn) {
    auto& w = game::world();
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

}  // namespace
