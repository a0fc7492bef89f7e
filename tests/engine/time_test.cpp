/*
 * Checks frame times, timers, easing curves and tweens against known times in milliseconds. The
 * clock and timer tests drive time by hand, advancing frames or passing the current time to
 * update, so they never wait for real time. The tween tests use the fixture's runtime, where
 * stepping frames moves the objects and their properties are then read back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/timer.h"
#include "engine/tween.h"
#include "runtime_fixture.h"

using namespace engine;

// A frame lasts 16.67 ms, and the expected times are the running total rounded up: 16.67 gives 17,
// 33.33 gives 34, 50 stays 50. Adding 17 for every frame would drift to 1020 after 60 of them.
TEST(Clock, VirtualFramesStepSeventeenSeventeenSixteen) {
    Clock c(Clock::Mode::Virtual, 60);
    std::vector<uint64_t> seen;
    for (int i = 0; i < 6; ++i) {
        c.advanceFrame();
        seen.push_back(c.now());
    }
    EXPECT_EQ(seen, (std::vector<uint64_t>{17, 34, 50, 67, 84, 100}));
    for (int i = 0; i < 54; ++i) c.advanceFrame();
    EXPECT_EQ(c.now(), 1000u);  // 60 frames make a second exactly
}

TEST(Timers, DelayRepeatCancelPauseResume) {
    Timers t;
    std::vector<std::pair<char, uint64_t>> fired;
    t.performWithDelay(0, 100, [&](const TimerEvent& e) { fired.push_back({'a', e.time}); });
    TimerId rep = t.performWithDelay(
        0, 50,
        [&](const TimerEvent& e) {
            fired.push_back({'r', e.time});
        },
        3);
    TimerId gone = t.performWithDelay(0, 60, [&](const TimerEvent&) { fired.push_back({'x', 0}); });
    EXPECT_TRUE(t.cancel(gone));
    EXPECT_FALSE(t.cancel(gone));
    TimerId paused = t.performWithDelay(0, 100, [&](const TimerEvent& e) {
        fired.push_back({'p', e.time});
    });
    t.update(40);
    EXPECT_TRUE(fired.empty());
    t.pause(paused, 40);  // 60 ms left
    for (uint64_t now : {50, 100, 150, 200, 250}) t.update(now);
    // The 60 ms left count from the resume at 250, so the timer is due at 310 and the update at
    // 300 must not fire it.
    t.resume(paused, 250);
    t.update(300);
    t.update(310);
    EXPECT_EQ(fired, (std::vector<std::pair<char, uint64_t>>{
                         {'r', 50}, {'a', 100}, {'r', 100}, {'r', 150}, {'p', 310}}));
    EXPECT_FALSE(t.active(rep));
    EXPECT_EQ(t.size(), 0u);
}

TEST(Timers, ForeverUntilCancelledFromItsOwnCall) {
    Timers t;
    int count = 0;
    // Declared ahead of the call because the listener captures it by reference and reads it only
    // when the timer fires, after the id has been assigned.
    TimerId id = 0;
    id = t.performWithDelay(
        0, 10,
        [&](const TimerEvent& e) {
            count = e.count;
            if (e.count == 5) t.cancel(id);
        },
        0);
    // A repeat count of 0 sets no limit, so twenty calls would fall due by 200; the cancel made
    // inside the fifth ends them.
    for (uint64_t now = 10; now <= 200; now += 10) t.update(now);
    EXPECT_EQ(count, 5);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const char* name : {"linear", "inQuad", "outQuad", "inOutQuad", "inExpo", "outExpo",
                             "inOutExpo", "outBounce", "inBounce", "inOutBounce"}) {
        // An unknown name falls back to Linear and logs one line, so an unchanged count shows that
        // the name was recognised. The curve's end values alone would not, as Linear meets them
        // too.
        int before = consoleLineCount();
        Easing e = easingByName(name);
        EXPECT_EQ(consoleLineCount(), before) << name;
        EXPECT_NEAR(ease(e, 0), 0, 1e-3) << name;
        EXPECT_DOUBLE_EQ(ease(e, 1), 1) << name;
    }
    EXPECT_DOUBLE_EQ(ease(Easing::OutQuad, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(ease(Easing::InQuad, 0.5), 0.25);
    EXPECT_GT(ease(Easing::OutExpo, 0.3), 0.85);
    int before = consoleLineCount();
    EXPECT_EQ(easingByName("outWobble"), Easing::Linear);
    EXPECT_EQ(consoleLineCount(), before + 1);
}

using TweenTest = RuntimeTest;

TEST_F(TweenTest, EndValuesDelayCompletionOnceAndCancel) {
    auto a = newRect(&rt->stage(), 0, 0, 10, 10);
    auto b = newRect(&rt->stage(), 0, 0, 10, 10);
    a->x = 0;
    int completions = 0;
    TweenOptions o;
    o.time = 200;
    o.delay = 100;
    o.easing = Easing::OutBounce;
    o.onComplete = [&](DisplayObject& obj) {
        ++completions;
        EXPECT_EQ(&obj, a.get());
    };
    rt->transitionTo(a, {{Prop::X, 300}, {Prop::Alpha, 0.5}}, o);
    TweenId cancelled = rt->transitionTo(b, {{Prop::Y, 500}}, {.time = 100});
    until(90);
    EXPECT_EQ(a->x, 0);  // still waiting for its delay
    rt->tweens().cancel(cancelled);
    double bAtCancel = b->y;
    until(250);
    EXPECT_GT(a->x, 0);
    EXPECT_LT(a->x, 300);
    until(400);
    EXPECT_DOUBLE_EQ(a->x, 300);
    EXPECT_DOUBLE_EQ(a->alpha, 0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(b->y, bAtCancel);
    EXPECT_EQ(rt->tweens().size(), 0u);
}

TEST_F(TweenTest, RemovingAnObjectCancelsItsTweensAndChildren) {
    auto g = newGroup(&rt->stage());
    auto child = newCircle(g.get(), 0, 0, 5);
    bool completed = false;
    rt->transitionTo(child, {{Prop::X, 100}},
                     {.time = 100, .onComplete = [&](DisplayObject&) { completed = true; }});
    frames(2);
    g->removeSelf();
    EXPECT_TRUE(child->removed());
    // At 60 frames a second the twelve frames so far make 200 ms, past the tween's 100, so a
    // surviving tween would have completed by now.
    frames(10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(rt->tweens().size(), 0u);
}

TEST_F(TweenTest, FromStartsAtGivenValuesAndReturns) {
    auto r = newRect(&rt->stage(), 0, 0, 10, 10);
    r->alpha = 1;
    rt->transitionFrom(r, {{Prop::Alpha, 0}}, {.time = 100});
    // The given value applies at once, before any frame; the tween then runs back to the alpha
    // held at the call.
    EXPECT_EQ(r->alpha, 0);
    until(120);
    EXPECT_EQ(r->alpha, 1);
}
