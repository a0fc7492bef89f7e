// The dragon on real Box2D bodies: the distance model, the ramped chase and its cap, the
// speed factor of the first levels, and the catch that opens the defeat panel once.
#include <gtest/gtest.h>

#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/behavior/player_hud.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

namespace {

namespace dragon = game::dragon;

class DragonTest : public PhysicsWorldTest {
  protected:
    void SetUp() override {
        PhysicsWorldTest::SetUp();
        panels = 0;
        services->defeatPanel = [this] {
            ++panels;
            auto p = std::make_shared<dragon::DefeatPanel>();
            p->view = engine::newGroup();
            p->cleanUp = [] {};
            return p;
        };
        startLevel(1, 2);
        d = world->dragon;
        ASSERT_TRUE(d && d->body);
    }
    dragon::Dragon& st() { return dragon::state(*d); }
    game::ObjectPtr d;
    int panels = 0;
};

TEST_F(DragonTest, DistanceRoundTrip) {
    dragon::setDistance(*d, 15);
    EXPECT_EQ(dragon::getDistance(*d), 15);
    dragon::setDistance(*d, 12.9);
    EXPECT_EQ(dragon::getDistance(*d), 12);
    dragon::setDistance(*d, 7);
    dragon::addDistance(*d, 5);
    EXPECT_EQ(dragon::getDistance(*d), 12);
    EXPECT_DOUBLE_EQ(d->y(), world->player->y() + 40 + 20 * 12);
    dragon::setDistance(*d, 0);
    EXPECT_DOUBLE_EQ(d->y(), world->player->y() + 40);
    EXPECT_EQ(dragon::getDistance(*d), 0);
}

TEST_F(DragonTest, StageOneFactorTable) {
    struct Case {
        double dragonSpeed;
        int stage, level;
        bool sim;
        double factor;
    };
    const Case cases[] = {
        {1.3, 1, 1, false, 0.5},  {1.3, 1, 5, false, 0.7}, {1.3, 1, 11, false, 1.0},
        {1.3, 1, 12, false, 1.3}, {1.3, 2, 5, false, 1.3}, {1.3, 1, 5, true, 0.01},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dragon::levelSpeedFactor(c.dragonSpeed, c.stage, c.level, c.sim), c.factor,
                    1e-12)
            << c.stage << ":" << c.level;
    // A multiplier given (a continuation) is used as it is.
    dragon::updateSpeed(*d, 1.3);
    EXPECT_DOUBLE_EQ(st().max_speed, -800 * 1.3);
    dragon::updateSpeed(*d);
    EXPECT_DOUBLE_EQ(st().max_speed, -800 * 0.55);  // entry 2 of stage 1
}

TEST_F(DragonTest, RampedChaseReachesItsCapAndNeverStaysAboveIt) {
    world->player->setY(-20000);  // far ahead: no catch
    dragon::updateSpeed(*d, 1);
    dragon::resetMovement(*d);
    uint64_t t0 = rt->now(), reached = 0;
    double fastest = 0;
    while (rt->now() - t0 < 4000) {
        frames(1);
        double vy = d->body->linearVelocity().y;
        if (!reached && vy <= -799) reached = rt->now() - t0;
        // Measured at the start of the next frame's update, after the cap.
        fastest = std::min(fastest, vy);
    }
    EXPECT_GT(reached, 1000u) << "the ramp shapes the chase";
    EXPECT_LT(reached, 3000u);
    // One impulse of drift at most over the cap: 150 / mass, in points/s.
    double drift = 150 / d->body->mass() * 30;
    EXPECT_GE(fastest, -800 - drift - 1e-6);
    RecordProperty("ms_to_dragon_cap", static_cast<int>(reached));
}

TEST_F(DragonTest, RampImpulsesGrowOverThreeSeconds) {
    dragon::resetMovement(*d);
    until(rt->now() + 1500);
    EXPECT_NEAR(st().accel_cume, 1500, 17);
    until(rt->now() + 2000);
    EXPECT_EQ(st().accel_cume, 3000);
}

TEST_F(DragonTest, WingsHangFromTheirCornersAndThePartsPlaceTheGroup) {
    auto& g = st();
    const double quarterBody = 0.25 * g.body->width();
    struct Wing {
        engine::Group* wing;
        double x;
    };
    for (auto [wing, x] :
         {Wing{g.leftWing.get(), -quarterBody}, Wing{g.rightWing.get(), quarterBody}}) {
        auto b = wing->contentLocalBounds();
        EXPECT_DOUBLE_EQ(wing->referenceOffset().x, b.xMax);
        EXPECT_DOUBLE_EQ(wing->referenceOffset().y, b.yMin);
        EXPECT_DOUBLE_EQ(wing->x, x);
        EXPECT_DOUBLE_EQ(wing->y, 100);
    }
    EXPECT_EQ(g.rightWing->xScale, -1);

    // Drawing order: the four glows behind, the parts, the two glows in front.
    auto& kids = g.dragonGrp->children();
    ASSERT_EQ(kids.size(), 11u);
    EXPECT_EQ(kids[4].get(), g.leftWing.get());
    EXPECT_EQ(kids[5].get(), g.rightWing.get());
    EXPECT_EQ(kids[6].get(), g.body.get());
    EXPECT_EQ(kids[7].get(), g.headGroup.get());
    EXPECT_EQ(kids[8].get(), g.arm.get());
    EXPECT_DOUBLE_EQ(kids[0]->height(), 355);   // the red middle glow at the very back
    EXPECT_DOUBLE_EQ(kids[3]->height(), 600);   // the yellow front glow just behind the wings
    EXPECT_DOUBLE_EQ(kids[10]->height(), 400);  // the dark back glow on top

    // At rest, the group sits by half the parts' height less 85, then 50 higher.
    g.leftWing->rotation = g.rightWing->rotation = g.body->rotation = g.headGroup->rotation = 0;
    g.arm->x = 150;
    g.arm->y = 80;
    for (int i : {0, 1, 2, 3, 9, 10}) kids[i]->isVisible = false;
    EXPECT_NEAR(g.dragonGrp->y, g.dragonGrp->height() / 2 - 85 - 50, 1e-9);
}

TEST_F(DragonTest, CatchRunsOnceAndOpensTheDefeatPanel) {
    auto squire = world->player;
    world->level_start_y = squire->y();
    world->onScriptComplete = nullptr;
    dragon::setDistance(*d, 0);
    d->setX(squire->x());
    game::PhysicsEvent hit{.name = "collision", .phase = "began", .other = squire.get()};
    d->dispatchPhysicsEvent(hit);
    d->dispatchPhysicsEvent(hit);  // the handler is gone after the first
    EXPECT_TRUE(world->dragonKill);
    EXPECT_EQ(st().curMode, dragon::chomp);
    EXPECT_TRUE(st().movement_disabled);
    EXPECT_DOUBLE_EQ(squire->body->gravityScale(), -0.5);
    EXPECT_TRUE(squire->state<game::controls::WindState>().wr_disabled);
    frames(1);
    EXPECT_EQ(game::player::squire(*squire).face, "pain");
    // The HUD slides off screen.
    auto& hud = game::player::hud(*squire);
    EXPECT_FALSE(hud.weaponIndicatorSprite->isVisible);
    until(rt->now() + game::player::kHudSlideMs + 20);
    EXPECT_EQ(hud.weapon_ui->x, -200);
    // Swallowed at frame 14 of the attack; the panel opens at the end of the first cycle.
    int lastFrame = 0;
    while (world->dragonKill && rt->now() < 5000) {
        frames(1);
        int f = st().headAttack->currentFrame();
        if (world->dragonKill && f >= lastFrame && f < 14) {
            EXPECT_TRUE(squire->group->isVisible);
        }
        lastFrame = f;
    }
    EXPECT_FALSE(squire->group->isVisible);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(world->pause_soon, 2);
    frames(60);
    EXPECT_EQ(panels, 1);
}

TEST_F(DragonTest, SmackedDragonOnlyStopsTheSquire) {
    auto squire = world->player;
    st().smacked = true;
    squire->body->setLinearVelocity(100, -400);
    d->dispatchPhysicsEvent({.name = "collision", .phase = "began", .other = squire.get()});
    EXPECT_FALSE(world->dragonKill);
    EXPECT_EQ(squire->body->linearVelocity().y, 0);
}

TEST_F(DragonTest, CatchTimersDoNothingOnceTheRunIsGone) {
    auto squire = world->player;
    d->dispatchPhysicsEvent({.name = "collision", .phase = "began", .other = squire.get()});
    world->cleanUp();
    frames(30);  // the 100 and 250 ms timers fire into nothing
    EXPECT_EQ(panels, 0);
}

}  // namespace
