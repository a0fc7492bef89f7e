// Barriers on real Box2D contacts: the squire breaks through when his break value reaches the
// barrier's material and bounces off otherwise; broken planks burst into fading chunks.
#include <gtest/gtest.h>

#include "behavior_fixture.h"
#include "game/behavior/physics.h"

using json = nlohmann::json;

namespace {

constexpr double kClimb = -800;  // points per second

class BreakerTest : public BehaviorWorldTest {};

TEST_F(BreakerTest, BreakValueAgainstMaterialDecidesWithRealBodies) {
    struct Case {
        double breakVal;
        double mat;
        bool breaks;
    };
    const Case cases[] = {
        {0, 1, false}, {1, 1, true}, {2, 1, true}, {0, 3, false}, {1, 3, false}, {2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("break value " + std::to_string(c.breakVal) + " against material " +
                     std::to_string(c.mat));
        physicsRun();
        auto player = squire(320, 700, c.breakVal);
        auto plank = world->dynamicLoadObject(barrier("plank", 320, 500, c.mat));
        bodyOf(player).setLinearVelocity(0, kClimb);
        frames(30);
        EXPECT_EQ(plank->destroyed, c.breaks);
        double vy = bodyOf(player).linearVelocity().y;
        if (c.breaks) {
            // Through without losing speed; the plank burst on the frame after.
            EXPECT_NEAR(vy, kClimb, 1e-3);
            EXPECT_LT(player->y(), 400);
            EXPECT_EQ(world->findObject("plank"), nullptr);
        } else {
            EXPECT_GT(vy, 0);  // bounced back down
            EXPECT_GT(player->y(), 500);
            EXPECT_EQ(world->findObject("plank"), plank);
        }
        EXPECT_EQ(chunksAlive() > 0, c.breaks && c.mat < 3);
        world->cleanUp();
    }
}

TEST_F(BreakerTest, BrokenBarrierDecidesOnceAndLaterContactsStand) {
    physicsRun();
    auto player = squire(320, 700, 1);
    // An iron-bar-like barrier of material 1 without a destroy hook: marked, never removed.
    json rec = barrier("bar", 320, 500, 1);
    rec["bhvrs"] = json::array({{{"type", "physics"}, {"key", "conditional_breaker"}}});
    auto bar = world->dynamicLoadObject(rec);
    int hooks = 0;
    bar->destroyEvent = [&](game::GameObject&) { ++hooks; };
    bodyOf(player).setLinearVelocity(0, kClimb);
    frames(40);
    EXPECT_TRUE(bar->destroyed);
    EXPECT_EQ(hooks, 1);
    // Only the breaking step let him through: from the next step on the bar, which nothing
    // turned into a sensor, stands against him like any body.
    EXPECT_GT(player->y(), 500 - 20 - 32);
}

// The boost rune's handler, which the squire's general init installs: while it listens to his
// pre-collisions he meets an iron bar without bouncing; once taken off, he bounces again.
TEST_F(BreakerTest, SquiresPreCollisionTakesTheBounceOut) {
    physicsRun();
    auto player = squire(320, 700, 0);
    auto& handler = game::player::squire(*player).preCollision;
    ASSERT_TRUE(handler);
    world->dynamicLoadObject(barrier("bar", 320, 500, 3));
    auto id = player->addObjectEventListener("preCollision", handler);
    bodyOf(player).setLinearVelocity(0, kClimb);
    frames(30);
    EXPECT_NEAR(bodyOf(player).linearVelocity().y, 0, 1);
    EXPECT_GT(player->y(), 500);
    player->removeObjectEventListener("preCollision", id);
    squire(320, 700, 0);
    bodyOf(player).setLinearVelocity(0, kClimb);
    frames(30);
    EXPECT_GT(bodyOf(player).linearVelocity().y, 100);
}

TEST_F(BreakerTest, BarrierWithoutABreakerIsAPlainBody) {
    physicsRun();
    auto player = squire(320, 700, 2);
    json unnamed = barrier("a", 320, 500, 0);
    unnamed.erase("con_break_breaker");
    json missing = barrier("b", 320, 450, 0);
    missing["con_break_breaker"] = "nobody";
    auto a = world->dynamicLoadObject(unnamed);
    auto b = world->dynamicLoadObject(missing);
    EXPECT_FALSE(a->state<game::physics_bhvr::BreakerState>().con_break_collide);
    EXPECT_FALSE(b->state<game::physics_bhvr::BreakerState>().con_break_collide);
    bodyOf(player).setLinearVelocity(0, kClimb);
    frames(30);
    EXPECT_FALSE(a->destroyed);
    EXPECT_GT(player->y(), 500);
}

TEST_F(BreakerTest, SensorFormBreaksOnBeganOnly) {
    physicsRun();
    auto player = squire(320, 700, 1);
    json rec = barrier("web", 320, 500, 1);
    rec["bhvrs"] = json::array({{{"type", "physics"}, {"key", "conditional_breaker_sensor"}}});
    rec["physics"]["isSensor"] = true;
    auto web = world->dynamicLoadObject(rec);
    game::PhysicsEvent ended{"collision", "ended", player.get(), nullptr};
    web->dispatchPhysicsEvent(ended);
    EXPECT_FALSE(web->destroyed);
    bodyOf(player).setLinearVelocity(0, kClimb);
    frames(30);
    EXPECT_TRUE(web->destroyed);
    EXPECT_FALSE(web->listensTo("collision") &&
                 web->state<game::physics_bhvr::BreakerState>().con_break_collide);
}

// The whole road on a real level: after an upward swipe the squire climbs through the planks
// of 01_01, which burst into chunks that fade and go.
TEST_F(BreakerTest, ClimbThroughThePlanksOf0101) {
    startLevel(1, 2);
    ASSERT_TRUE(world->player);
    auto player = world->player;
    swipeUp();
    std::vector<game::ObjectPtr> planks;
    for (const auto& o : world->objects)
        if (o->name.rfind("wood_", 0) == 0) planks.push_back(o);
    ASSERT_FALSE(planks.empty());
    auto first = planks.front();
    auto& body = bodyOf(player);
    // Straight up under the first plank.
    player->setX(first->x());
    player->setY(first->y() + 300);
    bool sawChunks = false;
    for (int i = 0; i < 90 && !sawChunks; ++i) {
        body.setLinearVelocity(0, -1500);
        frames(1);
        sawChunks = chunksAlive() == 4;
    }
    EXPECT_TRUE(first->destroyed);
    EXPECT_TRUE(first->dead());
    ASSERT_TRUE(sawChunks);
    // The planks broke on screen: the crash was heard.
    EXPECT_GE(std::count(sounds.effects.begin(), sounds.effects.end(), "barrierCrash"), 1);
    // He stops there, short of the level's next planks, while the chunks fade.
    for (uint64_t end = rt->now() + 800; rt->now() < end;) {
        body.setLinearVelocity(0, 0);
        frames(1);
    }
    EXPECT_EQ(chunksAlive(), 0);
}

}  // namespace
