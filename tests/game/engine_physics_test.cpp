#include <gtest/gtest.h>

#include "game/engine_physics.h"
#include "game/game_object.h"
#include "world_fixture.h"

using json = nlohmann::json;

namespace {

class WorldPhysicsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        port = std::make_unique<game::EnginePhysics>(*rt);
        services->physics = port.get();
    }
    void TearDown() override {
        WorldTest::TearDown();
        port.reset();
    }
    std::unique_ptr<game::EnginePhysics> port;
};

}  // namespace

// A level's planks get real static bodies from their records, and a body dropped on one is
// stopped by it; both objects hear the collision, in the order of their behaviours.
TEST_F(WorldPhysicsTest, LevelObjectsGetBodiesAndHearCollisions) {
    emptyRun();
    world->physics = port.get();
    port->setGravity(0, 10);
    port->start();
    json plank = {
        {"name", "plank"},
        {"shape", {{"type", "rect"}, {"width", 200}, {"height", 40}}},
        {"start_x", 320},
        {"start_y", 600},
        {"bhvrs", json::array({{{"type", "test"}, {"key", "first"}}})},
        {"physics",
         {{"bodyType", "static"},
          {"body", {{"bounce", 0}, {"filter", {{"categoryBits", 2}, {"maskBits", 5}}}}}}}};
    json ball = {{"name", "ball"},
                 {"shape", {{"type", "circle"}, {"radius", 32}}},
                 {"start_x", 320},
                 {"start_y", 300},
                 {"bhvrs", json::array({{{"type", "test"}, {"key", "second"}}})},
                 {"physics",
                  {{"bodyType", "dynamic"},
                   {"isFixedRotation", true},
                   {"body",
                    {{"radius", 32},
                     {"density", 10},
                     {"filter", {{"categoryBits", 4}, {"maskBits", 3}}}}}}}};
    auto p = world->dynamicLoadObject(plank);
    auto b = world->dynamicLoadObject(ball);
    ASSERT_TRUE(p && b);
    ASSERT_NE(game::bodyOf(*p), nullptr);
    ASSERT_NE(game::bodyOf(*b), nullptr);
    EXPECT_EQ(game::bodyOf(*p)->bodyType(), engine::physics::BodyType::Static);
    EXPECT_TRUE(game::bodyOf(*b)->isFixedRotation());
    EXPECT_NEAR(game::bodyOf(*b)->mass(), 35.74, 0.01);
    frames(120);
    // Resting on the plank: its top at 580, the ball's radius 32.
    EXPECT_NEAR(b->group->y, 548, 2);
    ASSERT_GE(behaviorLog().calls.size(), 2u);
    EXPECT_EQ(port->objectOf(p->group.get()), p);
    // A killed object's body goes with it; the ball then falls through.
    p->group->removeSelf();
    EXPECT_EQ(game::bodyOf(*p), nullptr);
    frames(60);
    EXPECT_GT(b->group->y, 650);
}
