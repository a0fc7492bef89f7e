// The physics world through its facade, with real Box2D bodies on the runtime's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/runtime_fixture.h"

using namespace engine;
using namespace engine::physics;

namespace {

class PhysicsTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        world = std::make_unique<World>(*rt);
        world->start();
    }
    void TearDown() override {
        world.reset();
        RuntimeTest::TearDown();
    }
    // A circle object with a body.
    std::pair<DisplayPtr, BodyPtr> ball(double x, double y, BodyParams p = {.radius = 16},
                                        BodyType t = BodyType::Dynamic) {
        auto c = newCircle(&rt->stage(), x, y, p.radius.value_or(16));
        return {c, world->addBody(c, t, p)};
    }
    // A rectangle object with a body.
    std::pair<DisplayPtr, BodyPtr> box(double cx, double cy, double w, double h, BodyParams p = {},
                                       BodyType t = BodyType::Static) {
        auto r = newRect(&rt->stage(), cx - w / 2, cy - h / 2, w, h);
        return {r, world->addBody(r, t, p)};
    }
    int count(DisplayObject* obj, EventKind kind, std::string_view phase = {}) {
        auto n = std::make_shared<int>(0);
        world->addListener(obj, kind, [n, phase](const CollisionEvent& e) {
            if (phase.empty() || e.phase == phase) ++*n;
        });
        counters.push_back(n);
        return static_cast<int>(counters.size()) - 1;
    }
    int counted(int i) const { return *counters[i]; }

    std::unique_ptr<World> world;
    std::vector<std::shared_ptr<int>> counters;
};

// The game's three categories: squire 4 (mask 3), obstacles 2 (mask 5), pieces 1 (mask 4). Two
// overlapping bodies touch only when each one's mask holds the other's category.
TEST_F(PhysicsTest, CollisionFilterOfTheGamesCategories) {
    struct Case {
        const char* what;
        Filter a, b;
        bool touch;
    };
    const Filter squire{4, 3}, obstacle{2, 5}, piece{1, 4};
    const Case cases[] = {
        {"squire and obstacle", squire, obstacle, true},
        {"squire and piece", squire, piece, true},
        {"obstacle and piece", obstacle, piece, false},
        {"piece and piece", piece, piece, false},
        {"obstacle and obstacle", obstacle, obstacle, false},
        {"squire and squire", squire, squire, false},
    };
    world->setGravity(0, 0);
    double x = 0;
    for (const Case& c : cases) {
        auto [a, ba] = ball(x, 100, {.radius = 20, .filter = c.a});
        auto [b, bb] = ball(x + 10, 100, {.radius = 20, .filter = c.b});
        int began = count(a.get(), EventKind::Collision, "began");
        frames(2);
        EXPECT_EQ(counted(began), c.touch ? 1 : 0) << c.what;
        x += 200;
    }
}

// A pre-collision listener that disables the contact lets a falling circle through a static
// box; without it the circle bounces off the box.
TEST_F(PhysicsTest, DisabledPreCollisionLetsACirclePass) {
    for (bool disable : {true, false}) {
        SCOPED_TRACE(disable ? "disabled" : "plain");
        auto [floor, fb] = box(320, 400, 400, 20, {.bounce = 0.5});
        auto [c, cb] = ball(320, 300, {.bounce = 0.5, .radius = 16});
        bool pre = false, roseAgain = false;
        world->addListener(c.get(), EventKind::PreCollision, [&](const CollisionEvent& e) {
            pre = true;
            EXPECT_EQ(e.other.get(), floor.get());
            if (disable) e.contact->setEnabled(false);
        });
        for (int i = 0; i < 90; ++i) {
            frames(1);
            if (cb->linearVelocity().y < -1) roseAgain = true;
        }
        EXPECT_TRUE(pre);
        if (disable) {
            EXPECT_GT(c->y, 410 + 16);  // fell through and below
            EXPECT_FALSE(roseAgain);
        } else {
            EXPECT_LT(c->y, 390);
            EXPECT_TRUE(roseAgain);
        }
        floor->removeSelf();
        c->removeSelf();
    }
}

// A pre-collision listener's bounce holds for that contact: 0 stops the bounce of a lively ball.
TEST_F(PhysicsTest, PreCollisionBounceChangesTheRebound) {
    auto [floor, fb] = box(320, 400, 400, 20, {.bounce = 1});
    auto [c, cb] = ball(320, 300, {.bounce = 1, .radius = 16});
    world->addGlobalListener(EventKind::PreCollision, [&](const CollisionEvent& e) {
        EXPECT_TRUE(e.object1 == c || e.object2 == c);
        e.contact->setBounce(0);
    });
    double minVy = 0;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        minVy = std::min(minVy, cb->linearVelocity().y);
    }
    EXPECT_GT(minVy, -30);  // no real rebound
}

TEST_F(PhysicsTest, SensorReportsBeganAndEndedOnce) {
    auto [gate, gb] = box(320, 300, 300, 40, {.isSensor = true});
    auto [c, cb] = ball(320, 200, {.radius = 10});
    int began = count(gate.get(), EventKind::Collision, "began");
    int ended = count(gate.get(), EventKind::Collision, "ended");
    int pre = count(gate.get(), EventKind::PreCollision);
    int global = 0;
    world->addGlobalListener(EventKind::Collision, [&](const CollisionEvent& e) {
        EXPECT_FALSE(e.target);
        EXPECT_TRUE((e.object1 == gate && e.object2 == c) || (e.object1 == c && e.object2 == gate));
        ++global;
    });
    frames(120);
    EXPECT_GT(c->y, 330);
    EXPECT_EQ(counted(began), 1);
    EXPECT_EQ(counted(ended), 1);
    EXPECT_EQ(counted(pre), 0);  // sensors do not stop anything, so they are never asked
    EXPECT_EQ(global, 2);
}

// Box2D ignores a type change during its step; the world applies it right after, in the order
// asked, and a body asked for during the step exists after it.
TEST_F(PhysicsTest, ChangesAskedForInACollisionApplyAfterTheStep) {
    auto [floor, fb] = box(320, 400, 400, 20);
    auto [c, cb] = ball(320, 300);
    DisplayPtr spawned;
    BodyPtr spawnedBody;
    bool sawLocked = false;
    world->addListener(c.get(), EventKind::Collision, [&](const CollisionEvent& e) {
        if (e.phase != "began") return;
        sawLocked = world->stepping();
        cb->setBodyType(BodyType::Kinematic);
        cb->setBodyType(BodyType::Static);
        EXPECT_EQ(cb->bodyType(), BodyType::Static);  // reads back as asked
        EXPECT_EQ(cb->box2d()->GetType(), b2_dynamicBody);
        spawned = newCircle(&rt->stage(), 100, 100, 5);
        spawnedBody = world->addBody(spawned, BodyType::Dynamic, {.radius = 5});
        spawnedBody->setLinearVelocity(0, -300);
    });
    while (!spawned && rt->frameCount() < 120) frames(1);
    ASSERT_TRUE(spawned);
    EXPECT_TRUE(sawLocked);
    EXPECT_EQ(cb->box2d()->GetType(), b2_staticBody);
    EXPECT_EQ(cb->linearVelocity().y, 0);
    ASSERT_NE(spawnedBody->box2d(), nullptr);
    EXPECT_NEAR(spawnedBody->linearVelocity().y, -300, 1e-3);
    double y = c->y;
    frames(30);
    EXPECT_EQ(c->y, y);
}

// The tap of the wind controls: an impulse changes the squire's velocity by impulse / mass in
// metres per second, 30 content points each.
TEST_F(PhysicsTest, ImpulseChangesVelocityByTheScale) {
    world->setGravity(0, 0);
    auto [squire, body] = ball(320, 480, {.density = 10, .radius = 32});
    const double r = 32 / kPointsPerMetre;
    const double mass = 10 * std::numbers::pi * r * r;
    EXPECT_NEAR(body->mass(), mass, 1e-3);
    EXPECT_NEAR(body->mass(), 35.74, 0.01);
    const double impulse = 400.0 / 3;
    body->applyLinearImpulse(0, -impulse);
    const double dv = impulse / mass * kPointsPerMetre;
    EXPECT_NEAR(body->linearVelocity().y, -dv, 1e-2);
    EXPECT_NEAR(dv, 112, 0.5);
    frames(1);
    EXPECT_NEAR(body->linearVelocity().y, -dv, 1e-2);
    EXPECT_NEAR(squire->y, 480 - dv / 60, 0.01);
    // A force acts over the step: F / m * dt.
    body->setLinearVelocity(0, 0);
    body->applyForce(mass * 6, 0);  // 6 m/s^2
    frames(1);
    EXPECT_NEAR(body->linearVelocity().x, 6.0 / 60 * kPointsPerMetre, 1e-3);
}

TEST_F(PhysicsTest, TimeScaleStretchesTheStep) {
    world->setGravity(0, 0);
    auto [c, cb] = ball(0, 0);
    cb->setLinearVelocity(600, 0);
    world->setTimeScale(0.5);
    frames(6);
    EXPECT_NEAR(c->x, 600 * 6 / 60.0 * 0.5, 1e-3);
    world->pause();
    frames(6);
    EXPECT_NEAR(c->x, 30, 1e-3);
    world->start();
    world->setTimeScale(1);
    frames(1);
    EXPECT_NEAR(c->x, 40, 1e-3);
}

// Moving or turning an object by hand takes its body along: a static box turned on its side no
// longer catches a ball that it caught before.
TEST_F(PhysicsTest, MovedObjectsMoveTheirBodies) {
    auto [plank, pb] = box(320, 400, 200, 20);
    plank->x = 100;
    plank->rotation = 90;
    frames(1);
    EXPECT_NEAR(pb->position().x, 100, 1e-3);
    EXPECT_NEAR(pb->angle(), 90, 1e-3);
    auto [c, cb] = ball(300, 300);
    frames(90);
    EXPECT_GT(c->y, 420);  // the plank is 20 wide now and stands at x 100
    // A group's body is its content's rectangle placed where the content lies.
    auto g = newGroup(&rt->stage());
    newRect(g.get(), 0, 0, 100, 40);  // spans 0..100 x 0..40 in the group
    g->x = 300;
    g->y = 600;
    auto gb = world->addBody(g, BodyType::Static);
    b2AABB aabb = gb->box2d()->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(aabb.lowerBound.x * kPointsPerMetre, 300, 0.5);
    EXPECT_NEAR(aabb.upperBound.y * kPointsPerMetre, 640, 0.5);
}

// Bodies Box2D moves are the ones not static, whatever their type was made as; an object that
// outlives its world may still be moved.
TEST_F(PhysicsTest, TypeChangesDecideWhatTheStepMovesAndAWorldGoneHearsNoMoves) {
    auto [crate, cb] = box(200, 100, 20, 20);
    frames(10);
    EXPECT_DOUBLE_EQ(crate->y, 100);
    cb->setBodyType(BodyType::Dynamic);
    frames(30);
    EXPECT_GT(crate->y, 110) << "it falls once dynamic";
    cb->setBodyType(BodyType::Static);
    frames(1);
    double y = crate->y;
    frames(30);
    EXPECT_DOUBLE_EQ(crate->y, y);
    crate->y = 50;  // by hand: the static body follows
    frames(1);
    EXPECT_NEAR(cb->position().y, 50, 1e-3);
    world.reset();
    crate->x = 10;
    crate->rotation = 45;
    EXPECT_DOUBLE_EQ(crate->x, 10);
}

// Removing an object destroys its body, at once or, inside the step, right after it; from the
// moment it is removed it hears nothing, not even the rest of the event that removed it.
TEST_F(PhysicsTest, RemovedObjectsLoseBodiesAndEvents) {
    auto [floor, fb] = box(320, 400, 400, 20);
    auto [c, cb] = ball(320, 300);
    world->addListener(floor.get(), EventKind::Collision, [&](const CollisionEvent&) {
        floor->removeSelf();
        EXPECT_FALSE(fb->alive());
        EXPECT_NE(fb->box2d(), nullptr);  // Box2D still steps it
    });
    int floorHeard = count(floor.get(), EventKind::Collision);
    int globalHeard = 0;
    world->addGlobalListener(EventKind::Collision, [&](const CollisionEvent&) { ++globalHeard; });
    frames(120);
    EXPECT_EQ(counted(floorHeard), 0);
    EXPECT_EQ(globalHeard, 0);
    EXPECT_EQ(fb->box2d(), nullptr);
    EXPECT_EQ(world->bodyOf(floor.get()), nullptr);
    EXPECT_GT(c->y, 420);  // the floor is gone, so the ball fell on
    // Setters on a dead body do nothing.
    fb->setBodyType(BodyType::Dynamic);
    fb->setLinearVelocity(1, 1);
    c->removeSelf();
    EXPECT_EQ(world->bodyCount(), 0u);
    EXPECT_EQ(world->box2d().GetBodyCount(), 0);
}

TEST_F(PhysicsTest, ContentTablesAndPropertiesReportBadInput) {
    auto p = BodyParams::fromJson(nlohmann::json::parse(
        R"({"density": 10, "friction": 0, "bounce": 0.5, "radius": 32,
            "filter": {"categoryBits": 4, "maskBits": 3}})"));
    EXPECT_EQ(p.density, 10);
    EXPECT_EQ(*p.radius, 32);
    EXPECT_EQ(p.filter.categoryBits, 4);
    EXPECT_EQ(p.filter.maskBits, 3);
    int lines = consoleLineCount();
    auto bad = BodyParams::fromJson(
        nlohmann::json::parse(R"({"density": "heavy", "filter": {"maskBits": 70000}, "shape": 1})"),
        "plank");
    EXPECT_EQ(consoleLineCount() - lines, 3);
    EXPECT_EQ(bad.density, 1);
    EXPECT_EQ(bad.filter.maskBits, 0xFFFF);

    auto [c, cb] = ball(0, 0);
    EXPECT_TRUE(cb->setProperty("bodyType", "kinematic"));
    EXPECT_EQ(cb->box2d()->GetType(), b2_kinematicBody);
    EXPECT_TRUE(cb->setProperty("gravityScale", 0.5));
    EXPECT_FLOAT_EQ(cb->gravityScale(), 0.5);
    EXPECT_TRUE(cb->setProperty("isFixedRotation", true));
    EXPECT_TRUE(cb->box2d()->IsFixedRotation());
    lines = consoleLineCount();
    EXPECT_FALSE(cb->setProperty("bodyType", "floating"));
    EXPECT_FALSE(cb->setProperty("isSensor", 1));
    EXPECT_FALSE(cb->setProperty("wobble", true));
    EXPECT_EQ(consoleLineCount() - lines, 3);
    // An object without size still gets a body, with a line.
    auto empty = newGroup(&rt->stage());
    lines = consoleLineCount();
    EXPECT_TRUE(world->addBody(empty, BodyType::Static));
    EXPECT_EQ(consoleLineCount() - lines, 1);
    EXPECT_FALSE(world->addBody(empty, BodyType::Static));  // one body per object
}

TEST_F(PhysicsTest, DebugDrawingOutlinesEveryBody) {
    auto [floor, fb] = box(320, 400, 400, 20);
    auto [c, cb] = ball(320, 300);
    world->setDebugDraw(true);
    frames(1);
    std::shared_ptr<Group> overlay;
    for (auto& child : rt->stage().children()) {
        if (child->name == "physics debug") overlay = std::static_pointer_cast<Group>(child);
    }
    ASSERT_TRUE(overlay);
    ASSERT_EQ(overlay->numChildren(), 2);
    Bounds floorOutline = overlay->child(0)->contentBounds();
    EXPECT_NEAR(floorOutline.xMin, 120, 0.5);
    EXPECT_NEAR(floorOutline.yMax, 410, 0.5);
    world->setDebugDraw(false);
    EXPECT_TRUE(overlay->removed());
}

}  // namespace
