// The frame loop: time steps, updates, object events, kills, scroll and the pause handshake.
#include <gtest/gtest.h>

#include "game/behavior/controls.h"
#include "world_fixture.h"

using game::GameObject;
using json = nlohmann::json;

namespace {
json recorderRec(const std::string& name) {
    return {{"name", name}, {"bhvrs", {{{"type", "test"}, {"key", "recorder"}}}}};
}
// Counts by name, not by object, so two objects with the same name add up in one total.
int updatesOf(const std::string& name) {
    int n = 0;
    for (auto& c : behaviorLog().calls) n += c == "update " + name;
    return n;
}
}  // namespace

class FrameLoopTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        startLevel(1, 3);  // entry 3: pausing hides the squire
        // Cleared after the level has started, so that the counts and indexes in the tests cover
        // only what the test itself causes.
        behaviorLog() = {};
    }
    game::ObjectPtr spawn(const std::string& name) {
        return world->dynamicLoadObject(recorderRec(name));
    }
};

// A pause takes effect in two steps: the next frame still updates, with a step of 0, and only
// later frames skip updates. The squire is hidden at once, without waiting for that frame.
TEST_F(FrameLoopTest, PauseRunsOneZeroStepFrameThenNoUpdates) {
    spawn("r");
    frames(1);
    ASSERT_EQ(behaviorLog().dts.size(), 1u);
    EXPECT_GT(behaviorLog().dts[0], 0);
    world->pause();
    EXPECT_FALSE(world->player->group->isVisible);
    frames(1);
    ASSERT_EQ(behaviorLog().dts.size(), 2u);
    EXPECT_EQ(behaviorLog().dts[1], 0);
    EXPECT_TRUE(world->game_paused);
    frames(3);
    EXPECT_EQ(behaviorLog().dts.size(), 2u);
    world->unpause();
    EXPECT_TRUE(world->player->group->isVisible);
    frames(1);
    EXPECT_EQ(behaviorLog().dts.size(), 3u);
}

// Unpausing before any frame has run withdraws the request, so both frames update and the first
// has a real step instead of 0.
TEST_F(FrameLoopTest, UnpauseDuringTheZeroStepFrameReturnsToRunning) {
    spawn("r");
    world->pause();
    world->unpause();
    frames(2);
    EXPECT_FALSE(world->game_paused);
    EXPECT_EQ(world->pause_soon, 0);
    ASSERT_EQ(behaviorLog().dts.size(), 2u);
    EXPECT_GT(behaviorLog().dts[0], 0);
}

TEST_F(FrameLoopTest, FirstEntryOfAStageKeepsTheSquireVisibleWhenPaused) {
    world->cleanUp();
    startLevel(2, 1);
    world->pause();
    EXPECT_TRUE(world->player->group->isVisible);
}

TEST_F(FrameLoopTest, TouchesReachTheSquireUntilThePauseHasTakenEffect) {
    // Every "began" that reaches the wind control counts as a tap.
    auto taps = [&] { return world->player->state<game::controls::WindState>().taps; };
    // Taps are compared with this starting count, so taps made before the test do not matter.
    int start = taps();
    engine::TouchEvent e;
    world->touch(e);
    world->pause();
    world->touch(e);  // the pause-requested frame has not run yet
    frames(1);
    world->touch(e);
    EXPECT_EQ(taps() - start, 2);
    // Set before unpausing, so that the running script is what keeps the last touch out once the
    // pause is lifted.
    world->player->running_script = true;
    world->unpause();
    world->touch(e);
    EXPECT_EQ(taps() - start, 2);
}

TEST_F(FrameLoopTest, KilledObjectIsNeverUpdatedAgainEvenWhenItsNameIsTaken) {
    auto first = spawn("same");
    frames(1);
    world->killObject(first);
    auto second = spawn("same");
    EXPECT_EQ(world->findObject("same"), second);
    frames(2);
    // One frame with the first object and two with the second give 3; an update of the killed one
    // would make it more.
    EXPECT_EQ(updatesOf("same"), 1 + 2);  // the first once, the second twice
    // Killing the earlier object again, or an object whose name another holds, keeps the entry.
    world->killObject(first);
    EXPECT_EQ(world->findObject("same"), second);
}

TEST_F(FrameLoopTest, KillingTheEarlierOfTwoNamesakesKeepsTheLaterIndexedAndUpdated) {
    auto a = spawn("twin");
    auto b = spawn("twin");
    world->killObject(a);
    EXPECT_EQ(world->findObject("twin"), b);
    frames(1);
    // If the killed namesake were still listed, the shared name would count 2 here.
    EXPECT_EQ(updatesOf("twin"), 1);
}

TEST_F(FrameLoopTest, ObjectQueuedTwiceForKillingIsCleanedUpOnce) {
    auto o = spawn("k");
    world->delayKillObject(o);
    world->delayKillObject(o);
    frames(1);
    int cleanUps = 0;
    for (auto& c : behaviorLog().calls) cleanUps += c == "cleanUp k";
    EXPECT_EQ(cleanUps, 1);
    EXPECT_FALSE(world->findObject("k"));
}

TEST_F(FrameLoopTest, QueuedEventsOfAKilledObjectAreSkipped) {
    auto o = spawn("e");
    int ran = 0;
    world->addObjectEvent(o, [&](GameObject&) { ++ran; });
    world->killObject(o);
    frames(1);
    EXPECT_EQ(ran, 0);
}

TEST_F(FrameLoopTest, EventQueuedByAnEventRunsOneUnpausedFrameLater) {
    auto o = spawn("e");
    std::vector<uint64_t> ranAt;
    world->addObjectEvent(o, [&](GameObject& self) {
        ranAt.push_back(rt->frameCount());
        // The inner event runs after the outer one has returned; it writes to the test's own
        // vector, which lives until the test ends.
        world->addObjectEvent(self.shared_from_this(),
                              [&](GameObject&) { ranAt.push_back(rt->frameCount()); });
    });
    frames(1);
    world->pause();
    frames(3);  // the zero-step frame runs events; then paused
    world->unpause();
    frames(1);
    ASSERT_EQ(ranAt.size(), 2u);
    // The first frame runs the outer event and queues the inner one, which the zero-step frame
    // right after it runs. The two fully paused frames add nothing.
    EXPECT_EQ(ranAt[1], ranAt[0] + 1);
}

TEST_F(FrameLoopTest, HalfTimeScaleHalvesTheStepAndThePhysicsStep) {
    spawn("r");
    frames(1);
    world->setSpeed(50);
    uint64_t before = rt->now();
    frames(1);
    // The recorded step is the clock's advance times the scale, so a frame of 16 ms would be
    // recorded as 8.
    EXPECT_DOUBLE_EQ(behaviorLog().dts.back(), (rt->now() - before) * 0.5);
    EXPECT_DOUBLE_EQ(world->physics->timeStep, 1.0 / 120);
}

TEST_F(FrameLoopTest, UpdatesRunInTheOrderEntriesWereFirstRegistered) {
    // This object's behaviour is not the recorder, so it leaves no line in the log and only b and
    // c are compared.
    auto a = world->dynamicLoadObject(
        {{"name", "a"}, {"bhvrs", {{{"type", "basic"}, {"key", "simple_move"}}}}});
    spawn("b");
    spawn("c");
    frames(1);
    auto& calls = behaviorLog().calls;
    std::vector<std::string> updates;
    for (auto& c : calls)
        if (c.starts_with("update")) updates.push_back(c);
    // Each list is walked from the last object to the first.
    EXPECT_EQ(updates, (std::vector<std::string>{"update c", "update b"}));
}

TEST_F(FrameLoopTest, CameraHoldsTheSquireAt70PercentOfTheScreen) {
    world->player->setX(500);
    world->player->setY(100);
    // Layers and world offsets start from zero because the values expected below are absolute
    // positions, not changes.
    for (auto& g : world->gamePLayers) g->x = g->y = 0;
    world->world_x = world->world_y = 0;
    frames(1);
    // On screen the squire stands at 500 - 180 = 320 across and 100 + 572 = 672 down, which is 70
    // percent of 960.
    EXPECT_DOUBLE_EQ(world->gameCamera->x, -180);
    EXPECT_DOUBLE_EQ(world->gameCamera->y, 572);
    // This layer scrolls at half the camera's rate: -180 / 2 = -90 and 572 / 2 = 286.
    EXPECT_DOUBLE_EQ(world->gamePLayers[4]->x, -90);
    EXPECT_DOUBLE_EQ(world->gamePLayers[4]->y, 286);
    EXPECT_DOUBLE_EQ(world->world_x, -180);
    // The vertical world offset has the opposite sign to the camera's y, while the horizontal one
    // matches its x.
    EXPECT_DOUBLE_EQ(world->world_y, -572);
}
