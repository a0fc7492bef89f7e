/*
 * Steps a headless runtime by hand and checks the order of work within a frame, changes to the
 * listener list while it is being called, the pixels of a captured picture, and scripted input.
 * Callbacks append to a local vector that each test then compares whole, so a missing, extra or
 * misplaced call fails alike. Command-line parsing is tested here too, without a runtime.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/main_thread.h"
#include "engine/script_input.h"
#include "engine/test_card.h"
#include "game_options.h"
#include "runtime_fixture.h"

using namespace engine;

using RuntimeFrame = RuntimeTest;

TEST_F(RuntimeFrame, StepsRunInTheFixedOrder) {
    std::vector<std::string> order;
    // The returned callable accepts any arguments, so the same helper fits stage, timer, tween and
    // posted callbacks despite their different signatures. The tag is copied into it, while the
    // vector is shared by reference.
    auto rec = [&](std::string s) { return [&order, s](auto&&...) { order.push_back(s); }; };
    // Registered out of order on purpose.
    rt->setFrameStage(FrameStage::Sprites, rec("sprites"));
    rt->setFrameStage(FrameStage::Physics, rec("physics"));
    rt->setFrameStage(FrameStage::BodySync, rec("bodies"));
    rt->addEnterFrame([&](const FrameEvent&) { order.push_back("frame1"); });
    rt->addEnterFrame([&](const FrameEvent&) { order.push_back("frame2"); });
    // A delay of 0 does not run at once: the entry is expected after the touch, inside the next
    // frame.
    rt->performWithDelay(0, rec("timer"));
    auto r = newRect(&rt->stage(), 0, 0, 10, 10);
    // One millisecond is shorter than a frame, so the tween completes within the single step
    // below.
    rt->transitionTo(r, {{Prop::X, 5}}, {.time = 1, .onComplete = rec("tween")});
    rt->input().addTouchListener([&](const TouchEvent&) {
        order.push_back("touch");
        return true;
    });
    rt->input().queueTouch(TouchPhase::Began, 1, 1, 1);
    mainThread().post(rec("posted"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "touch", "timer", "physics", "bodies",
                                               "sprites", "frame1", "frame2", "tween"}));
}

TEST_F(RuntimeFrame, FrameListenersAddedOrRemovedWhileCalled) {
    std::vector<std::string> order;
    // Captured by reference because the id exists only after the first listener has been
    // registered; 0 means there is nothing to remove.
    ListenerId second = 0;
    bool added = false;
    rt->addEnterFrame([&](const FrameEvent&) {
        order.push_back("a");
        if (second) rt->removeEnterFrame(second);  // removes b before it is called
        second = 0;
        if (!added) {
            added = true;
            rt->addEnterFrame([&](const FrameEvent&) { order.push_back("late"); });
        }
    });
    second = rt->addEnterFrame([&](const FrameEvent&) { order.push_back("b"); });
    frames(2);
    // Frame 1 gives just "a": b is removed before its turn, and the new listener is not called in
    // the frame that adds it. Frame 2 gives "a" and "late".
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a", "late"}));
}

TEST_F(RuntimeFrame, HeadlessScreenshotShowsTheTestCard) {
    showTestCard(*rt);
    frames(3);
    SDL_Surface* s = rt->captureContent();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 640);
    ASSERT_EQ(s->h, 960);
    auto px = [s](int x, int y) {
        Uint8 r, g, b, a;
        // The pitch is in bytes and may exceed the width, so a quarter of it is the row length in
        // four-byte pixels.
        Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return std::array<int, 3>{r, g, b};
    };
    using L = TestCardLayout;
    auto red = px(L::kRedX, L::kRedY);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    auto green = px(L::kGreenX, L::kGreenY);
    EXPECT_GT(green[1], 180);
    EXPECT_LT(green[0], 80);
    auto blue = px(320, L::kBlueLineY);
    EXPECT_GT(blue[2], 200);
    // The checker image: a dark square at its top-left corner, a light one next to it.
    auto dark = px(L::kImageX - 64 + 8, L::kImageY - 64 + 8);
    // Sampled 16 pixels to the right of the dark one, on the same row.
    auto light = px(L::kImageX - 64 + 24, L::kImageY - 64 + 8);
    EXPECT_LT(dark[0], 60);
    EXPECT_GT(light[0], 200);
    // Outside the circle, beside it: the background.
    auto bg = px(L::kGreenX + 120, L::kGreenY);
    EXPECT_LT(bg[1], 80);
    SDL_FreeSurface(s);
}

TEST(CommandLine, ReadsOptionsAndReportsBadOnes) {
    std::vector<std::string> args = {
        "quillmoor", "--headless", "--frames", "120",    "--screenshot=out.png",
        "--start",   "1:2:3",      "--bogus",  "--model"};
    // These pointers refer into the strings of args, which must therefore stay unchanged until
    // parsing is done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    RuntimeOptions o =
        parseCommandLine(static_cast<int>(argv.size()), argv.data(), game_options::list());
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.fixedStep);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.option("start").value_or(""), "1:2:3");
    // Parsing goes on after a bad option and keeps the errors in order. The last argument,
    // --model, has nothing after it to take as its value.
    EXPECT_EQ(o.errors,
              (std::vector<std::string>{"unknown option --bogus", "--model needs a value (NAME)"}));
}

TEST_F(RuntimeFrame, ScriptedInputArrivesOnItsFrame) {
    ScriptedInput script;
    script.parse({"# a tap", "2 touch began 1 100 200", "3 touch ended 1 100 200",
                  "3 key back down", "x touch began", "4 touch wobble 1 2 3",
                  "4 system applicationSuspend", "4 system applicationSuspnd"});
    // Kept are the two touches, the key and the correctly spelled system event; the comment, the
    // frame "x", the phase "wobble" and the misspelled event are dropped.
    EXPECT_EQ(script.size(), 4u);
    std::vector<std::string> seen;
    rt->input().addTouchListener([&](const TouchEvent& e) {
        seen.push_back(std::to_string(rt->frameCount()) + phaseName(e.phase));
        return true;
    });
    rt->input().addKeyListener([&](const KeyEvent& e) {
        seen.push_back(std::to_string(rt->frameCount()) + e.keyName);
        return true;
    });
    for (uint64_t f = 1; f <= 4; ++f) {
        // Queue before stepping, so that the events are delivered in frame f itself; the listeners
        // then read f from frameCount().
        script.queueFor(f, rt->input());
        rt->step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2began", "3ended", "3back"}));
}
