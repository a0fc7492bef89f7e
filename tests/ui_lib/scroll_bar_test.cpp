// The knob slider: where the knob starts, how it follows the finger, what it reports.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime_fixture.h"
#include "ui_lib/scroll_bar.h"

using engine::TouchPhase;
using ui_lib::ScrollBar;
using ui_lib::ScrollBarOptions;

namespace {

constexpr double kX = 320, kY = 400, kWidth = 200;

// Holds one bar at a time and gathers what it reports. Reports are never cleared between bars, so
// a test that makes several sees them all in one list.
class ScrollBarTest : public RuntimeTest {
  protected:
    std::shared_ptr<ScrollBar> make(ScrollBarOptions o) {
        o.bg_color = {100, 100, 100};
        o.radius = 20;
        if (!o.callback) o.callback = [this](const std::any&, double f) { reports.push_back(f); };
        bar = ui_lib::newScrollBar(o);
        bar->x = kX;
        bar->y = kY;
        rt->stage().insert(bar);
        return bar;
    }
    // With a width of 200 the knob travels from -100 to 100 about the bar's centre, and the
    // reported fraction is (x + 100) / 200. The object is set because a bar without one reports
    // nothing.
    static ScrollBarOptions horizontal(std::optional<double> start = {}) {
        ScrollBarOptions o;
        o.width = kWidth;
        o.height = 10;
        o.default_val = start;
        o.object = 1;
        return o;
    }
    void touch(TouchPhase p, double x, double y) {
        rt->input().queueTouch(p, 0, x, y);
        frames(1);
    }
    double knobX() const { return bar->slider->x; }

    std::shared_ptr<ScrollBar> bar;
    std::vector<double> reports;
};

}  // namespace

TEST_F(ScrollBarTest, KnobStart) {
    // The start is (value - 0.5) * 200: 0.25 gives -50, and 1.2 gives 140, which is not held to
    // the end at 100. No value leaves the knob in the middle.
    const std::pair<std::optional<double>, double> cases[] = {
        {std::nullopt, 0}, {0.0, -100}, {1.0, 100}, {0.25, -50}, {1.2, 140}};
    for (auto [start, x] : cases) {
        make(horizontal(start));
        EXPECT_EQ(knobX(), x);
        EXPECT_EQ(bar->slider->y, 0);
        EXPECT_TRUE(reports.empty()) << "nothing is reported at creation";
        bar->cleanUp();
    }
}

TEST_F(ScrollBarTest, KnobBeyondTheEndComesBackOnTheFirstMove) {
    make(horizontal(1.2));
    touch(TouchPhase::Began, kX + 140, kY);
    // One point back from 140 would be 139, still past the end, so the move holds the knob at 100
    // and reports 1.
    touch(TouchPhase::Moved, kX + 139, kY);
    EXPECT_EQ(knobX(), 100);
    EXPECT_EQ(reports, std::vector<double>{1});
}

TEST_F(ScrollBarTest, FollowsTheFingersMovementAndHoldsAtTheEnds) {
    make(horizontal());
    touch(TouchPhase::Began, kX, kY);
    touch(TouchPhase::Moved, kX + 50, kY);
    EXPECT_EQ(reports.back(), 0.75);
    // Past the right end: 1 on every movement while the knob stays there.
    touch(TouchPhase::Moved, kX + 150, kY);
    touch(TouchPhase::Moved, kX + 250, kY);
    EXPECT_EQ(knobX(), 100);
    EXPECT_EQ(reports, (std::vector<double>{0.75, 1, 1}));
    // Coming back moves the knob back at once: it follows movement, not position.
    touch(TouchPhase::Moved, kX + 230, kY);
    // The finger is still 130 points past the end, but it moved by -20, so the knob goes from 100
    // to 80 and reports 180 / 200 = 0.9.
    EXPECT_EQ(knobX(), 80);
    EXPECT_EQ(reports.back(), 0.9);
    touch(TouchPhase::Ended, kX + 230, kY);
    EXPECT_EQ(rt->input().focus(0), nullptr);
}

TEST_F(ScrollBarTest, VerticalFractionGrowsDownwards) {
    ScrollBarOptions o;
    o.width = 10;
    o.height = 200;
    o.vertical = true;
    o.default_val = 0;
    o.object = 1;
    make(o);
    EXPECT_EQ(bar->slider->y, -100);
    touch(TouchPhase::Began, kX, kY - 100);
    // The length is now the height. Moving 50 down from the top takes the knob from -100 to -50,
    // which is 50 / 200 = 0.25.
    touch(TouchPhase::Moved, kX, kY - 50);
    EXPECT_EQ(reports, std::vector<double>{0.25});
}

TEST_F(ScrollBarTest, NoOwnerNoReport) {
    auto o = horizontal();
    o.object.reset();
    make(o);
    touch(TouchPhase::Began, kX, kY);
    touch(TouchPhase::Moved, kX + 20, kY);
    // Only the report depends on the owner; the knob still follows the finger.
    EXPECT_EQ(knobX(), 20);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ScrollBarTest, MovesWithoutABeganAndFromAnotherFinger) {
    make(horizontal());
    engine::TouchEvent e{TouchPhase::Moved, 0, kX + 30, kY};
    e.target = bar->slider.get();
    EXPECT_FALSE(bar->touch(e)) << "never handled";
    EXPECT_EQ(knobX(), 0) << "no remembered position yet";
    e.phase = TouchPhase::Began;
    e.x = kX;
    bar->touch(e);
    // A finger that began elsewhere moves the knob by its movement from the remembered place.
    e.phase = TouchPhase::Moved;
    // The finger's id is not compared with the one that began. From the remembered kX the move is
    // -40, so the knob reports 60 / 200 = 0.3.
    e.id = 5;
    e.x = kX - 40;
    bar->touch(e);
    EXPECT_EQ(knobX(), -40);
    EXPECT_EQ(reports, std::vector<double>{0.3});
}

TEST_F(ScrollBarTest, ABarOfNoLengthReportsZero) {
    auto o = horizontal();
    // Both ends fall at 0, so the knob cannot move and the fraction would be 0 / 0. The move must
    // still report once, with a plain 0.
    o.width = 0;
    make(o);
    touch(TouchPhase::Began, kX, kY);
    touch(TouchPhase::Moved, kX + 20, kY);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], 0);
    EXPECT_EQ(knobX(), 0);
}
