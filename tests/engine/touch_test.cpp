/*
 * Checks which listeners hear a touch or a key, and in what order. The tests queue events, step a
 * frame to have them delivered, and compare what the listeners recorded with the expected
 * sequence. A listener's return value steers the path: false lets a touch go on to what lies
 * behind and at last to the listeners on the input itself, true ends it there.
 */
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/input.h"
#include "runtime_fixture.h"

using namespace engine;

namespace {

// Collects what listeners heard, in call order, as "who:phase" entries. The listeners it hands out
// keep a pointer to it, so a Log must stay in place and outlive every event sent to them.
struct Log {
    std::vector<std::string> seen;
    TouchListener on(const std::string& who, bool handles) {
        return [this, who, handles](const TouchEvent& e) {
            seen.push_back(who + ":" + phaseName(e.phase));
            return handles;
        };
    }
};

}  // namespace

using TouchTest = RuntimeTest;

TEST_F(TouchTest, FrontToBackUntilHandledThenRuntimeListener) {
    Log log;
    auto back = newRect(&rt->stage(), 0, 0, 200, 200);
    auto group = newGroup(&rt->stage());
    // Made last, front lies on top, and the touch at (100, 100) falls inside both it and back. The
    // group is given no size and hears the touch through its child.
    auto front = newRect(group.get(), 50, 50, 100, 100);
    back->addTouchListener(log.on("back", false));
    group->addTouchListener(log.on("group", false));
    front->addTouchListener(log.on("front", false));
    rt->input().addTouchListener(log.on("runtime", false));

    rt->input().queueTouch(TouchPhase::Began, 1, 100, 100);
    frames(1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"front:began", "group:began", "back:began",
                                                  "runtime:began"}));

    // A handler that reports the touch as handled stops it.
    log.seen.clear();
    group->addTouchListener(log.on("group2", true));
    rt->input().queueTouch(TouchPhase::Moved, 1, 100, 100);
    frames(1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"front:moved", "group:moved", "group2:moved"}));

    // Outside every object only the runtime listener hears it.
    log.seen.clear();
    rt->input().queueTouch(TouchPhase::Ended, 1, 600, 900);
    frames(1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"runtime:ended"}));
}

TEST_F(TouchTest, HiddenAndTransparentObjectsAreSkipped) {
    struct Case {
        bool visible;
        double alpha;
        bool hit;
    };
    for (Case c : {Case{true, 1, true}, Case{false, 1, false}, Case{true, 0, false},
                   Case{true, 0.01, true}}) {
        Log log;
        auto r = newRect(&rt->stage(), 0, 0, 100, 100);
        r->isVisible = c.visible;
        r->alpha = c.alpha;
        r->addTouchListener(log.on("r", true));
        rt->input().queueTouch(TouchPhase::Began, 7, 50, 50);
        // Lifts finger 7 in each case. Were it still down, finger 8 below would be dropped as a
        // second finger, and the empty log there would say nothing about hidden groups.
        rt->input().queueTouch(TouchPhase::Ended, 7, 50, 50);
        frames(1);
        EXPECT_EQ(!log.seen.empty(), c.hit) << c.visible << " " << c.alpha;
        // The listener points at this pass's log, so the object has to go before the log does.
        r->removeSelf();
    }
    // Children of a hidden group are hidden too.
    Log log;
    auto g = newGroup(&rt->stage());
    auto child = newRect(g.get(), 0, 0, 100, 100);
    child->addTouchListener(log.on("child", true));
    g->isVisible = false;
    rt->input().queueTouch(TouchPhase::Began, 8, 50, 50);
    frames(1);
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(TouchTest, FocusTakesEveryLaterEventOfThatTouchUntilReleased) {
    Log log;
    auto button = newRect(&rt->stage(), 0, 0, 100, 100);
    auto other = newRect(&rt->stage(), 300, 300, 100, 100);
    other->addTouchListener(log.on("other", true));
    button->addTouchListener([&](const TouchEvent& e) {
        log.seen.push_back(std::string("button:") + phaseName(e.phase));
        // Focus is kept per touch id and takes effect at once: the Moved queued for the same frame
        // already goes to button.
        if (e.phase == TouchPhase::Began) rt->input().setFocus(button.get(), e.id);
        if (e.phase == TouchPhase::Ended) rt->input().setFocus(nullptr, e.id);
        // The start stays where the touch began, even for the events at 350.
        EXPECT_EQ(e.xStart, 50);
        return true;
    });
    rt->input().queueTouch(TouchPhase::Began, 3, 50, 50);
    rt->input().queueTouch(TouchPhase::Moved, 3, 350, 350);  // over "other", but focused
    rt->input().queueTouch(TouchPhase::Ended, 3, 350, 350);
    frames(1);
    rt->input().queueTouch(TouchPhase::Began, 4, 350, 350);
    frames(1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"button:began", "button:moved", "button:ended",
                                                  "other:began"}));
}

TEST_F(TouchTest, RemovalDuringDispatchIsSafe) {
    Log log;
    auto under = newRect(&rt->stage(), 0, 0, 100, 100);
    auto over = newRect(&rt->stage(), 0, 0, 100, 100);
    under->addTouchListener(log.on("under", false));
    // Returning false lets the dispatch go on, so the missing "under" entry comes from the removal
    // and not from the touch being handled. The test's own pointers keep both objects alive
    // meanwhile.
    over->addTouchListener([&](const TouchEvent&) {
        log.seen.push_back("over");
        over->removeSelf();   // removes itself ...
        under->removeSelf();  // ... and the object below, which then hears nothing
        return false;
    });
    rt->input().addTouchListener(log.on("runtime", false));
    rt->input().queueTouch(TouchPhase::Began, 1, 50, 50);
    frames(1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"over", "runtime:began"}));
    EXPECT_EQ(rt->stage().numChildren(), 2);  // the scene and overlay groups
}

TEST_F(TouchTest, SecondFingerIgnoredWithoutMultitouch) {
    Log log;
    rt->input().addTouchListener([&](const TouchEvent& e) {
        log.seen.push_back(std::to_string(e.id) + phaseName(e.phase));
        return false;
    });
    auto& in = rt->input();
    in.queueTouch(TouchPhase::Began, 1, 10, 10);
    in.queueTouch(TouchPhase::Began, 2, 20, 20);
    // Finger 2 is ignored as a whole: its Ended must neither come through without a Began nor end
    // finger 1.
    in.queueTouch(TouchPhase::Ended, 2, 20, 20);
    in.queueTouch(TouchPhase::Ended, 1, 10, 10);
    frames(1);
    in.setMultitouch(true);
    in.queueTouch(TouchPhase::Began, 1, 10, 10);
    in.queueTouch(TouchPhase::Began, 2, 20, 20);
    frames(1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"1began", "1ended", "1began", "2began"}));
}

// Key listeners run in the order they were added. The first returns true for "back" alone, so the
// second hears only "space".
TEST_F(TouchTest, KeysStopAtTheFirstThatConsumesThem) {
    std::vector<std::string> seen;
    rt->input().addKeyListener([&](const KeyEvent& e) {
        seen.push_back("a:" + e.keyName + ":" + e.phase);
        return e.keyName == "back";
    });
    rt->input().addKeyListener([&](const KeyEvent& e) {
        seen.push_back("b:" + e.keyName);
        return false;
    });
    rt->input().queueKey("back", "down");
    rt->input().queueKey("space", "down");
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:back:down", "a:space:down", "b:space"}));
}
