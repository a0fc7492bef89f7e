// The touch button: presses, the drag limit, releases anywhere, callbacks that close the button,
// disabling, and the rectangle looks with their label.
#include <gtest/gtest.h>

#include "bitmap_text/font_maker.h"
#include "engine/files.h"
#include "engine/runtime_fixture.h"
#include "ui_lib/button.h"

using engine::TouchPhase;
using ui_lib::Button;
using ui_lib::ButtonOptions;

namespace {

constexpr double kX = 200, kY = 300;

// Each test makes a button with make, drives it by touches that run a frame, and reads the outcome
// from the begins and ends counters and from pressed and idle. The default handlers capture the
// fixture and count into it, so the counters run on across buttons made in one test.
class ButtonTest : public RuntimeTest {
  protected:
    // Overwrites object, onBegin and onEnd in the caller's options, so a test that wants its own
    // handler must assign it on the button afterwards. The handlers look up the button member when
    // they run, so e.target is compared with the latest button made.
    std::shared_ptr<Button> make(ButtonOptions o = {}) {
        o.object = std::string("owner");
        o.onBegin = [this](const std::any& obj, const engine::TouchEvent&) {
            EXPECT_EQ(std::any_cast<std::string>(obj), "owner");
            ++begins;
        };
        o.onEnd = [this](const std::any& obj, const engine::TouchEvent& e) {
            EXPECT_EQ(std::any_cast<std::string>(obj), "owner");
            EXPECT_EQ(e.target, button.get());
            ++ends;
        };
        button = ui_lib::newButton(o);
        button->x = kX;
        button->y = kY;
        rt->stage().insert(button);
        return button;
    }
    // Queuing alone changes nothing yet. The single frame delivers the touch, so its effects can
    // be checked as soon as this returns.
    void touch(TouchPhase p, double x, double y, int64_t id = 0) {
        rt->input().queueTouch(p, id, x, y);
        frames(1);
    }
    // A press and release in the middle of the button.
    void tap() {
        touch(TouchPhase::Began, kX, kY);
        touch(TouchPhase::Ended, kX, kY);
    }
    bool pressed() const { return button->hasFocus && button->down->isVisible; }
    bool idle() const {
        return !button->hasFocus && button->default_->isVisible && !button->down->isVisible;
    }

    std::shared_ptr<Button> button;
    int begins = 0, ends = 0;
};

}  // namespace

TEST_F(ButtonTest, PressAndReleaseAnywhere) {
    struct Case {
        TouchPhase end;
        double x, y;
    };
    // A release on the button, a release far away and a cancel far away must all end the press
    // with one onEnd.
    for (Case c : {Case{TouchPhase::Ended, kX, kY}, Case{TouchPhase::Ended, 600, 900},
                   Case{TouchPhase::Cancelled, 600, 900}}) {
        make();
        begins = ends = 0;
        // Pressing 5 points off centre shows that start_x keeps the finger's stage position, 205,
        // and not the button's centre at 200.
        touch(TouchPhase::Began, kX + 5, kY + 5);
        EXPECT_EQ(begins, 1);
        EXPECT_TRUE(pressed());
        EXPECT_EQ(button->start_x, kX + 5);
        touch(c.end, c.x, c.y);
        EXPECT_EQ(ends, 1) << c.x;
        EXPECT_TRUE(idle());
        // The next pass puts a new button in the same place, so this one has to leave the stage
        // first.
        button->cleanUp();
    }
}

TEST_F(ButtonTest, DragLimit) {
    struct Case {
        double dx;
        bool allowDrag;
        int ends;
    };
    // The limit is inclusive: 12 points keeps the press and 12.01 drops it. With allowDrag even
    // 300 points keeps it, so the release still calls onEnd.
    for (Case c : {Case{12, false, 1}, Case{12.01, false, 0}, Case{300, true, 1}}) {
        SCOPED_TRACE(c.dx);
        ButtonOptions o;
        o.allowDrag = c.allowDrag;
        make(o);
        ends = 0;
        touch(TouchPhase::Began, kX, kY);
        touch(TouchPhase::Moved, kX + c.dx, kY);
        // The expected number of ends doubles as the expected focus, since a press that is still
        // held is the one that will end.
        EXPECT_EQ(button->hasFocus, c.ends == 1);
        // Lifting over the button after a dropped press calls nothing.
        touch(TouchPhase::Moved, kX, kY);
        touch(TouchPhase::Ended, kX, kY);
        EXPECT_EQ(ends, c.ends);
        EXPECT_TRUE(idle());
        button->cleanUp();
    }
}

TEST_F(ButtonTest, OnEndMayRemoveTheButton) {
    make();
    // cleanUp has to come before reset, because it is reached through the pointer that reset
    // clears. The touch dispatch that called this handler must then return without trouble, though
    // the test no longer holds the button.
    button->onEnd = [this](const std::any&, const engine::TouchEvent&) {
        ++ends;
        button->cleanUp();
        button.reset();  // the last owner lets go inside the handler
    };
    tap();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(button, nullptr);
    // Taps the empty place where the button stood. A count still at 1 shows that it no longer
    // receives touches.
    tap();
    EXPECT_EQ(ends, 1);
}

TEST_F(ButtonTest, DisableAndEnable) {
    make();
    button->disable();
    // Disabling twice and enabling once must leave the button working, so the calls are not
    // counted against each other.
    button->disable();
    tap();
    EXPECT_EQ(begins, 0);
    button->enable();
    tap();
    EXPECT_EQ(ends, 1);

    // Disabled from onEnd: idle and deaf until enabled.
    button->onEnd = [this](const std::any&, const engine::TouchEvent&) {
        ++ends;
        button->disable();
    };
    tap();
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(button->disabled);
    touch(TouchPhase::Began, kX, kY);
    EXPECT_FALSE(button->hasFocus);
    // Lifts the finger whose press was ignored, so that the next began starts a new touch.
    touch(TouchPhase::Ended, kX, kY);
    button->enable();
    touch(TouchPhase::Began, kX, kY);
    EXPECT_TRUE(pressed());
}

TEST_F(ButtonTest, DisabledDuringAPressComesBackIdle) {
    make();
    touch(TouchPhase::Began, kX, kY);
    // Disabling drops the held press at once: the look goes back to idle, and the later release
    // finds no press to end, so ends stays 0.
    button->disable();
    EXPECT_TRUE(idle());
    touch(TouchPhase::Ended, kX, kY);
    EXPECT_EQ(ends, 0);
    button->enable();
    tap();
    EXPECT_EQ(ends, 1);
}

TEST_F(ButtonTest, SecondFingerAndStrayPhasesAreNotHandled) {
    make();
    // Calls touch directly, because its return value, whether the button handled the event, cannot
    // be seen through the input queue. The target is set by hand, as the onEnd handler from make
    // checks it.
    engine::TouchEvent e{TouchPhase::Began, 0, kX, kY};
    e.target = button.get();
    EXPECT_TRUE(button->touch(e));
    e.id = 1;
    EXPECT_FALSE(button->touch(e)) << "a second finger's began";
    e.phase = TouchPhase::Ended;
    EXPECT_FALSE(button->touch(e)) << "another finger lifting does not end the press";
    EXPECT_TRUE(button->hasFocus);
    // The phase is still Ended, so this is the first finger lifting. It ends the press and returns
    // true, and the same event sent again returns false.
    e.id = 0;
    EXPECT_TRUE(button->touch(e));
    EXPECT_FALSE(button->touch(e)) << "nothing held";
    e.phase = TouchPhase::Moved;
    EXPECT_FALSE(button->touch(e));
}

TEST_F(ButtonTest, HiddenButtonTakesNoTouches) {
    make();
    button->isVisible = false;
    touch(TouchPhase::Began, kX, kY);
    EXPECT_EQ(begins, 0);
}

TEST_F(ButtonTest, WithoutOptionsItIsAnEmptyGroupThatIgnoresTouches) {
    // No options at all differs from default options: make() passes an empty ButtonOptions and
    // gets a working button with rectangles.
    button = ui_lib::newButton(std::nullopt);
    rt->stage().insert(button);
    EXPECT_EQ(button->numChildren(), 0);
    EXPECT_FALSE(button->hasTouchListeners());
    button->cleanUp();
    EXPECT_TRUE(button->removed());
}

TEST_F(ButtonTest, Looks) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    bitmap_text::fontMaker().init();

    // An image without its pressed image gives the rectangle defaults.
    ButtonOptions half;
    half.img = "art/ui/anything.png";
    make(half);
    // The cast succeeds only for a rectangle, so it shows that img alone did not produce an image.
    auto* rect = dynamic_cast<engine::RectObject*>(button->default_.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->width(), 100);
    EXPECT_EQ(rect->height(), 60);
    EXPECT_EQ(rect->strokeWidth, 5);
    EXPECT_EQ(button->down->fillColor(), (engine::Color{127, 127, 127, 127}));
    // The child order is fixed: pressed look, default look, then the label when there is one.
    EXPECT_EQ(button->child(0), button->down);
    EXPECT_EQ(button->child(1), button->default_);
    button->cleanUp();

    // A label wraps at the width less 10 and sits with its glyph span centred.
    ButtonOptions labelled;
    labelled.text = "Go";
    make(labelled);
    ASSERT_NE(button->txt, nullptr);
    EXPECT_EQ(button->txt->maxWidth, 90);
    EXPECT_EQ(button->txt->x, -button->txt->width() / 2);
    EXPECT_EQ(button->txt->y, -button->txt->yRef / 2);
    EXPECT_EQ(button->child(2), button->txt);
    EXPECT_EQ(button->default_->height(), 60);
    button->cleanUp();

    // A label taller than the rectangles makes them taller, still centred.
    ButtonOptions tall;
    tall.text = "one two three four five";
    tall.textFont = "booter_40";
    make(tall);
    // The rectangles grow to the text's height plus 10. The check against 60 makes sure this label
    // really exceeds the default height, or the equalities below would not test growth.
    double h = button->txt->height() + 10;
    EXPECT_GT(h, 60);
    EXPECT_EQ(button->default_->height(), h);
    EXPECT_EQ(button->down->height(), h);
    auto b = button->default_->contentBounds();
    // The bounds are in stage coordinates, so growing evenly up and down leaves their middle at
    // kY.
    EXPECT_NEAR((b.yMin + b.yMax) / 2, kY, 1e-9);
    button->cleanUp();
    EXPECT_EQ(button->default_, nullptr);
}
