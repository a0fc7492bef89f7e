// Flight on real Box2D bodies with the tower's own squire: what a tap, a held finger and a swipe
// do to him against the tower's gravity, measured.
#include <gtest/gtest.h>

#include <cmath>

#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

using engine::TouchPhase;

namespace {

class FlightTest : public PhysicsWorldTest {
  protected:
    void SetUp() override {
        PhysicsWorldTest::SetUp();
        startLevel(1, 2);
        squire = world->player;
        ASSERT_TRUE(squire && squire->body);
        // Far behind, as the run's intro leaves him, so the chase stays out of the way.
        game::dragon::setDistance(*world->dragon, 200);
        frames(2);
    }
    engine::Point v() const { return squire->body->linearVelocity(); }
    double speed() const { return std::hypot(v().x, v().y); }
    // A touch straight below the squire, dy points away on screen, handed to the world now.
    engine::TouchEvent below(TouchPhase phase, double dy, int64_t id = 1) const {
        engine::TouchEvent e;
        e.phase = phase;
        e.id = id;
        e.x = e.xStart = squire->x() + world->world_x;
        e.y = e.yStart = squire->y() - world->world_y + dy;
        return e;
    }
    game::ObjectPtr squire;
};

TEST_F(FlightTest, TapGivesAbout112PointsPerSecondUpward) {
    squire->body->setLinearVelocity(0, 0);
    world->touch(below(TouchPhase::Began, 200));
    EXPECT_NEAR(squire->body->mass(), 35.74, 0.01);
    EXPECT_NEAR(v().y, -111.9, 0.5);
    EXPECT_NEAR(v().x, 0, 1e-6);
}

TEST_F(FlightTest, HeldFingerLiftsHimToTheCapWithinHalfASecond) {
    // The default leather armor raises the cap by a fifth.
    double cap = 800 * game::player::squire(*squire).player_speed_multiplier;
    EXPECT_DOUBLE_EQ(cap, 960);
    squire->body->setLinearVelocity(0, 0);
    double startY = squire->y();
    uint64_t t0 = rt->now();
    world->touch(below(TouchPhase::Began, 200));
    // The finger stays where it touched; the squire rises away from it.
    uint64_t reached = 0;
    while (rt->now() - t0 < 1000) {
        frames(1);
        if (!reached && speed() >= cap - 0.1) reached = rt->now() - t0;
    }
    ASSERT_GT(reached, 0u);
    EXPECT_LE(reached, 500u) << "ms to the cap";
    EXPECT_LE(speed(), cap + 300.0 / 60 + 1e-6);  // capped before each step
    EXPECT_LT(squire->y(), startY - 300);
    RecordProperty("ms_to_cap", static_cast<int>(reached));
}

TEST_F(FlightTest, SwipeLaunchesPastTheCapForTheBoost) {
    squire->body->setLinearVelocity(0, 0);
    world->touch(below(TouchPhase::Began, 200));
    auto end = below(TouchPhase::Ended, 200);
    end.y -= 300;
    double before = v().y;
    world->touch(end);
    EXPECT_NEAR(v().y - before, -3357, 5);
    EXPECT_TRUE(game::player::squire(*squire).wr_boosting);
    frames(30);
    EXPECT_GT(speed(), 800);  // no cap while boosting
    frames(40);
    EXPECT_FALSE(game::player::squire(*squire).wr_boosting);
    EXPECT_LE(speed(), 800 + 300.0 / 60 + 1e-6);
}

TEST_F(FlightTest, ReplayAfterSlowMotionStepsAtFullSpeed) {
    world->setSpeed(50);
    EXPECT_DOUBLE_EQ(services->physics->timeStep, 1.0 / 120);
    world->cleanUp();
    startLevel(1, 2);
    EXPECT_DOUBLE_EQ(services->physics->timeStep, 1.0 / 60);
    EXPECT_EQ(world->time_scale, 1);
}

}  // namespace
