#pragma once
// A level of the game started as from the menus on real physics, with the defeat and score
// panels installed, and a player's hand: a finger held under the squire that follows him.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/files.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/content.h"
#include "game/engine_physics.h"
#include "game/level/level_end.h"
#include "scenes/game_scene.h"
#include "scenes_fixture.h"
#include "support/level_overlay.h"
#include "ui/defeat_panel.h"
#include "ui/score_panel.h"
#include "ui/tutorial_panel.h"

class PlayTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        auto record = player_data::newRecord(shared_state::kVersion);
        ASSERT_TRUE(player_data::write(record));
        shared_state::get()["player_data"] = record;
        shared_state::get()["achievements"] = nlohmann::json::array();
        ui::installDefeatPanel(*services);
        ui::installScorePanel(*services);
        ui::installTutorialPanel(*services);
        physics = std::make_unique<game::EnginePhysics>(*rt);
        services->physics = physics.get();
        if (!levelFixture().empty()) {
            overlay_ = std::make_unique<LevelOverlay>(levelFixture());
            engine::files::setResourceDir(overlay_->resources().string());
            content::clear();
        }
        scenes::startLevel(*services, {1, 1, entry()});
    }
    void TearDown() override {
        ScenesTest::TearDown();
        physics.reset();
        if (overlay_) {
            engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
            content::clear();
            overlay_.reset();
        }
    }
    // The entry of stage 1 the test plays.
    virtual int entry() const { return 2; }
    // A fixture level played in place of 01_01, or none for the game's own.
    virtual std::string levelFixture() const { return {}; }
    // Frames until the condition holds or the clock passes a limit; whether it held.
    template <typename F>
    bool waitFor(F done, uint64_t ms) {
        uint64_t end = rt->now() + ms;
        while (!done() && rt->now() < end) rt->step();
        return done();
    }
    bool inPlay() {
        auto& w = *world;
        return w.player && w.level_start_y != 0 && !w.onScriptComplete && !w.game_paused;
    }
    // A finger held under the squire for n frames (or until `until` holds), following him as a
    // hand would; the height he gained, in metres.
    double fly(int n, const std::function<bool()>& until = {}) {
        auto& w = *world;
        auto squire = w.player;
        double start = squire->y();
        auto at = [&] {
            return engine::Point{squire->x() - w.world_x, squire->y() - w.world_y + 140};
        };
        auto p = at();
        rt->input().queueTouch(engine::TouchPhase::Began, 7, p.x, p.y);
        for (int i = 1; i < n; ++i) {
            rt->step();
            if (until && until()) break;
            if (i % 6 == 0) {
                p = at();
                rt->input().queueTouch(engine::TouchPhase::Moved, 7, p.x, p.y);
            }
        }
        rt->input().queueTouch(engine::TouchPhase::Ended, 7, p.x, p.y);
        rt->step();
        return (start - squire->y()) / game::player::PIXELS_PER_METER;
    }
    std::unique_ptr<LevelOverlay> overlay_;
    std::unique_ptr<game::EnginePhysics> physics;
};
