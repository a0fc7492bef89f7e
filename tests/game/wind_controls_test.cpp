// The wind controls: tap and hold impulses on the frame clock, swipe boosts, the second finger,
// cancelled touches, the speed cap and the boost clock.
#include <gtest/gtest.h>

#include "game/break_value.h"
#include "squire_fixture.h"

using engine::TouchPhase;

namespace {

// Gives each wind test a settled camera and an empty impulse record, so that impulses[0] is the
// first push the test itself causes.
class WindTest : public SquireTest {
  protected:
    void SetUp() override {
        SquireTest::SetUp();
        frames(2);  // the camera settles
        body->impulses.clear();
    }
    // The screen point dy points below the squire (a push straight up).
    engine::Point below(double dy) const {
        // Turns the squire's world position into a screen point; the two offsets enter with
        // opposite signs. Screen y grows downwards, so a positive dy is below him.
        return {squire->x() + world->world_x, squire->y() - world->world_y + dy};
    }
};

TEST_F(WindTest, TapAtOnceThenHoldImpulsesPastEachHundredMilliseconds) {
    auto p = below(200);
    uint64_t before = rt->now();
    touch(TouchPhase::Began, 1, p.x, p.y);
    ASSERT_EQ(body->impulses.size(), 1u);
    // W / 3 straight up, away from the finger.
    EXPECT_NEAR(body->impulses[0].x, 0, 1e-9);
    // The tap gives a third of the 400 that each hold impulse below gives, about 133.3, and up is
    // negative.
    EXPECT_NEAR(body->impulses[0].y, -400.0 / 3, 1e-9);
    EXPECT_EQ(wind().taps, 1);

    // Each hold impulse lands on the first frame with more than 100 ms since the last one
    // (the touch's own frame counts), and the clock then starts again from 0.
    uint64_t last = before;
    for (int impulse = 1; impulse <= 3; ++impulse) {
        uint64_t prev = rt->now();
        // The tap left one impulse and each round adds one, so the size equals the round's number
        // until the next push lands. prev is then the last frame without a push, and the two
        // checks after the loop pin the exact frame. With frames of 16 ms, 96 would pass without a
        // push and 112 would bring it.
        while (body->impulses.size() == static_cast<size_t>(impulse)) {
            prev = rt->now();
            frames(1);
        }
        EXPECT_LE(prev - last, 100u) << impulse;
        EXPECT_GT(rt->now() - last, 100u) << impulse;
        EXPECT_NEAR(body->impulses.back().y, -400, 1e-9);
        last = rt->now();
    }
}

TEST_F(WindTest, HoldImpulsesFollowTheFingerAndTheIndicatorSitsOnItsSide) {
    auto p = below(0);
    touch(TouchPhase::Began, 1, p.x - 200, p.y);  // finger to the left: push right
    EXPECT_GT(body->impulses[0].x, 0);
    auto& push = *wind().push;
    EXPECT_TRUE(push.isVisible);
    // The indicator sits 150 points from (320, 670) on the finger's side: x is 170 for a finger to
    // the left, and y becomes 820 once the finger is below.
    EXPECT_NEAR(push.x, 320 - 150, 1e-9);
    EXPECT_NEAR(push.y, 670, 1e-9);
    EXPECT_NEAR(push.rotation, 90, 1e-9);
    // The move is only queued and takes effect in a later frame, so the loop below waits for the
    // next hold impulse before its direction is checked.
    rt->input().queueTouch(TouchPhase::Moved, 1, squire->x() + world->world_x,
                           squire->y() - world->world_y + 300);
    size_t n = body->impulses.size();
    while (body->impulses.size() == n) frames(1);
    EXPECT_LT(body->impulses.back().y, 0);
    EXPECT_NEAR(body->impulses.back().x, 0, 1);
    EXPECT_NEAR(push.y, 670 + 150, 1e-6);
}

TEST_F(WindTest, SecondFingerCountsAsTapButNeverTakesThePush) {
    auto p = below(200);
    touch(TouchPhase::Began, 1, p.x, p.y);
    touch(TouchPhase::Began, 2, p.x + 300, p.y - 400);
    EXPECT_EQ(wind().taps, 2);
    // Still just the first finger's tap impulse: the second one raises the tap count but pushes
    // nothing.
    EXPECT_EQ(body->impulses.size(), 1u);
    touch(TouchPhase::Ended, 2, p.x + 300, p.y - 400);
    ASSERT_TRUE(wind().wr_touch_evt_id);
    EXPECT_EQ(*wind().wr_touch_evt_id, 1);
    size_t n = body->impulses.size();
    // Enough frames for another hold impulse. Had finger 2 taken over, its place off to the right
    // would have given that impulse a sideways part.
    frames(8);
    ASSERT_GT(body->impulses.size(), n);
    EXPECT_NEAR(body->impulses.back().x, 0, 1e-6);  // still away from finger 1
}

TEST_F(WindTest, CancelledTouchEndsThePushWithoutABoost) {
    auto p = below(200);
    touch(TouchPhase::Began, 1, p.x, p.y);
    // The finger ends 400 points higher, far enough for a swipe boost if this were Ended. The
    // untouched mana below confirms that no boost was paid for.
    touch(TouchPhase::Cancelled, 1, p.x, p.y - 400);
    EXPECT_FALSE(wind().wr_touch_evt_id);
    EXPECT_FALSE(wind().push->isVisible);
    size_t n = body->impulses.size();
    frames(10);
    EXPECT_EQ(body->impulses.size(), n);
    EXPECT_FALSE(s().wr_boosting);
    EXPECT_EQ(s().wind_mana, 100);
}

TEST_F(WindTest, SwipeBoostsOnlyWithinEveryLimit) {
    struct Case {
        const char* what;
        double dx, dy, heldMs, mana, vy;
        bool boosts;
    };
    // Most rows come in pairs on either side of a limit: held under 350 ms, at least 150 points
    // long, at least 20 mana, and climbing no faster than 2000. A level swipe counts, a downward
    // one doesn't.
    const Case cases[] = {
        {"349 ms", 0, -400, 349, 100, 0, true},
        {"350 ms", 0, -400, 350, 100, 0, false},
        {"150 points", 0, -150, 0, 100, 0, true},
        {"149 points", 0, -149, 0, 100, 0, false},
        {"mana exactly 20 %", 0, -400, 0, 20, 0, true},
        {"mana below 20 %", 0, -400, 0, 19.9, 0, false},
        {"level swipe", 200, 0, 0, 100, 0, true},
        {"downward swipe", 0, 200, 0, 100, 0, false},
        {"climbing at -2000", 0, -400, 0, 100, -2000, true},
        {"climbing faster", 0, -400, 0, 100, -2001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s().wind_mana = c.mana;
        auto p = below(300);
        touch(TouchPhase::Began, 1, p.x, p.y);
        // Writes the hold time directly instead of waiting, so that a row can sit exactly on its
        // limit whatever the frame length.
        wind().wr_touch_dt = c.heldMs;
        body->v = {0, c.vy};
        // Drops the tap impulse from Began; what remains after the release can only be the boost.
        body->impulses.clear();
        rt->input().queueTouch(TouchPhase::Ended, 1, p.x + c.dx, p.y + c.dy);
        frames(1);
        EXPECT_EQ(s().wr_boosting, c.boosts);
        if (c.boosts) {
            ASSERT_EQ(body->impulses.size(), 1u);
            EXPECT_NEAR(length(body->impulses[0]), 4000, 1e-6);
            // A boost costs 20 mana, so the row that starts with exactly 20 ends at 0.
            EXPECT_NEAR(s().wind_mana, c.mana - 20, 1e-9);
            EXPECT_EQ(squire->state<game::BreakValue>().break_val, 1);
        } else {
            EXPECT_TRUE(body->impulses.empty());
        }
        // Without this wait a boost would carry over into the next row and spoil its result.
        frames(70);  // any boost ends
        EXPECT_FALSE(s().wr_boosting);
    }
}

TEST_F(WindTest, SpeedCapWhileNotBoostingButNotDuringTheBoost) {
    const double cap = 800 * s().player_speed_multiplier;  // leather's fifth included
    body->v = {600 * 2, -800 * 2};                         // 2000 points/s
    frames(1);
    EXPECT_NEAR(length(body->v), cap, 1e-9);
    // 600 / -800 is -0.75, so the cap must shorten both components alike and keep the direction.
    EXPECT_NEAR(body->v.x / body->v.y, -0.75, 1e-9);

    // Starts the boost directly, without a swipe, so that only the cap's behaviour is under test.
    game::player::startBoosting(*squire);
    body->v = {0, -3000};
    frames(30);
    EXPECT_EQ(body->v.y, -3000);
    frames(40);  // past the 1000 ms boost; the next frame caps
    EXPECT_FALSE(s().wr_boosting);
    EXPECT_NEAR(length(body->v), cap, 1e-9);
}

TEST_F(WindTest, DisableDropsTheTouchAndStopsTheBoost) {
    auto p = below(200);
    touch(TouchPhase::Began, 1, p.x, p.y);
    game::player::startBoosting(*squire);
    squire->disableControl();
    EXPECT_FALSE(wind().wr_touch_evt_id);
    EXPECT_FALSE(s().wr_boosting);
    // Counted after startBoosting and disableControl, so anything they pushed is left out and only
    // the ignored touch could change it.
    size_t n = body->impulses.size();
    touch(TouchPhase::Began, 1, p.x, p.y);
    frames(10);
    EXPECT_EQ(body->impulses.size(), n);
    squire->enableControl();
    // Once control is back, a fresh touch pushes at once with its tap impulse.
    touch(TouchPhase::Began, 3, p.x, p.y);
    EXPECT_EQ(body->impulses.size(), n + 1);
}

TEST_F(WindTest, PauseFrameDropsTheDrivingTouch) {
    auto p = below(200);
    touch(TouchPhase::Began, 1, p.x, p.y);
    world->pause();
    // The touch is dropped by a frame that runs while paused, so this frame has to come between
    // pause and unpause.
    frames(1);
    EXPECT_FALSE(wind().wr_touch_evt_id);
    world->unpause();
    // The finger was never lifted, yet it no longer drives: ten frames, enough for a hold impulse
    // otherwise, must add nothing.
    size_t n = body->impulses.size();
    frames(10);
    EXPECT_EQ(body->impulses.size(), n);
    touch(TouchPhase::Moved, 1, p.x, p.y);  // a new touch: tap impulse, taps + 1
    EXPECT_EQ(body->impulses.size(), n + 1);
    EXPECT_EQ(wind().taps, 2);
}

}  // namespace
