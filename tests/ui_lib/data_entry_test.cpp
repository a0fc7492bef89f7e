// The data-entry widgets driven by scripted touches: their value rules, the steppers' repeats,
// the lists, the scrolling panel's limits, and the faults mended in tables, text boxes and sliders.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_lib/fonts_fixture.h"
#include "ui_lib/scrolling_panel.h"

using engine::TouchPhase;
using namespace ui_lib;

namespace {

class DataEntryTest : public FontsTest {
  protected:
    template <typename W>
    std::shared_ptr<W> show(std::shared_ptr<W> w, double x = 320, double y = 480) {
        w->x = x;
        w->y = y;
        rt->stage().insert(w);
        return w;
    }
    void touch(TouchPhase p, double x, double y) {
        rt->input().queueTouch(p, 0, x, y);
        frames(1);
    }
    static engine::Point at(const engine::DisplayObject& o) { return o.localToContent(0, 0); }
    void tap(const engine::DisplayObject& o) {
        auto p = at(o);
        touch(TouchPhase::Began, p.x, p.y);
        touch(TouchPhase::Ended, p.x, p.y);
    }
    // Reports with the time they came at.
    ValueCallback record() {
        return [this](Widget&, const ValueReport& r) {
            values.push_back(std::get<double>(r.text));
            times.push_back(rt->now());
        };
    }
    std::vector<double> values;
    std::vector<uint64_t> times;
};

}  // namespace

TEST_F(DataEntryTest, ValueRules) {
    // Steps of 0.1 show no drift and stop at the top of the range; so do steps down.
    NumStepperOptions o;
    o.object = 1;
    o.callback = record();
    o.keys = {"squire", "armor", "number"};
    auto s = show(newNumStepper(o));
    std::vector<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        tap(*s->upBtn);
        shown.push_back(s->valText->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7",
                                               "0.8", "0.9", "1", "1", "1"}));
    EXPECT_EQ(values.back(), 1);
    for (int i = 0; i < 3; ++i) tap(*s->dnBtn);
    EXPECT_EQ(s->valText->text(), "0.7");
    s->cleanUp();

    // Without an owner nothing is reported.
    values.clear();
    o.object.reset();
    auto quiet = show(newNumStepper(o));
    tap(*quiet->upBtn);
    EXPECT_EQ(quiet->valText->text(), "0.1");
    EXPECT_TRUE(values.empty());
    quiet->cleanUp();

    // The value slider over its range, dragged from far left to far right.
    struct SliderCase {
        RangeEnd min, max;
        double left, right;
    };
    for (auto c :
         {SliderCase{0.0, std::string("infinite"), 0, 9999},
          SliderCase{std::string("infinite"), 10.0, -9999, 10}, SliderCase{5.0, 5.0, 5, 5}}) {
        SliderValOptions so;
        so.width = 200;
        so.height = 10;
        so.radius = 10;
        so.range_min = c.min;
        so.range_max = c.max;
        so.default_ = c.left;
        so.object = 1;
        values.clear();
        so.callback = record();
        auto v = show(newSliderVal(so));
        EXPECT_TRUE(std::isfinite(v->slider->x));
        auto k = at(*v->slider);
        touch(TouchPhase::Began, k.x, k.y);
        touch(TouchPhase::Moved, k.x - 300, k.y);
        touch(TouchPhase::Moved, k.x + 300, k.y);
        touch(TouchPhase::Ended, k.x + 300, k.y);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0], c.left);
        EXPECT_EQ(values[1], c.right);
        EXPECT_EQ(v->valText->text(), bitmap_text::numberText(c.right));
        v->setText(c.left);
        EXPECT_EQ(v->slider->x, -100) << "setText puts the knob at its value";
        v->cleanUp();
    }

    // A text must fit the box less 10 points, else the previous one stays, left edge in place.
    auto t = show(newStaticText({.default_ = "Hi"}));
    const double left = t->display_txt->x;
    struct TextCase {
        std::string text, shown;
    };
    for (auto c :
         {TextCase{"Tower", "Tower"}, TextCase{"A dragon climbs", "Tower"}, TextCase{"", ""}}) {
        t->setText(c.text);
        EXPECT_EQ(t->display_txt->text(), c.shown);
        EXPECT_LE(t->display_txt->width(), 90);
        EXPECT_EQ(t->display_txt->x, left);
    }
}

TEST_F(DataEntryTest, SteppersRepeatWhileHeld) {
    // The first stepper repeats once dragged past 10 points, every 200 / factor ms.
    struct Case {
        double drag;
        double interval;  // 0: no repeat
    };
    for (Case c : {Case{25, 100}, Case{10, 0}, Case{45, 50}}) {
        SCOPED_TRACE(c.drag);
        NumStepperOptions o;
        o.increment = 1;
        o.range_max = 1000;
        o.object = 1;
        values.clear();
        times.clear();
        o.callback = record();
        auto s = show(newNumStepper(o));
        auto p = at(*s->upBtn);
        touch(TouchPhase::Began, p.x, p.y);
        touch(TouchPhase::Moved, p.x, p.y - c.drag);
        until(rt->now() + 1000);
        touch(TouchPhase::Ended, p.x, p.y - c.drag);
        const size_t held = values.size();
        until(rt->now() + 500);
        EXPECT_EQ(values.size(), held) << "release stops the repeat";
        if (c.interval == 0) {
            EXPECT_EQ(values.size(), 1u);
        } else {
            ASSERT_GT(values.size(), 3u);
            for (size_t i = 2; i < times.size(); ++i) {
                EXPECT_GT(times[i] - times[i - 1], c.interval);
                EXPECT_LE(times[i] - times[i - 1], c.interval + 17);
            }
        }
        s->cleanUp();
    }

    // The second one, held for about 3 seconds, steps by 5 increments a frame, within its range.
    int ends = 0;
    NumStepperOptions o;
    o.increment = 1;
    o.range_max = 1e6;
    o.object = 1;
    o.callback = record();
    o.onEnd = [&](Widget&) { ++ends; };
    values.clear();
    auto s = show(newNumStepper2(o));
    auto p = at(*s->upBtn);
    touch(TouchPhase::Began, p.x, p.y);
    EXPECT_EQ(values, (std::vector<double>{1})) << "one step at the press";
    until(rt->now() + 3500);
    ASSERT_GT(values.size(), 20u);
    for (size_t i = values.size() - 5; i < values.size(); ++i)
        EXPECT_EQ(values[i] - values[i - 1], 5);
    EXPECT_EQ(ends, 0);
    touch(TouchPhase::Cancelled, p.x, p.y);
    EXPECT_EQ(ends, 1);
    s->cleanUp();

    o.range_max = 10;
    values.clear();
    auto capped = show(newNumStepper2(o));
    p = at(*capped->upBtn);
    touch(TouchPhase::Began, p.x, p.y);
    until(rt->now() + 3000);
    touch(TouchPhase::Ended, p.x, p.y);
    EXPECT_EQ(values.back(), 10);
    EXPECT_EQ(capped->valText->text(), "10");
}

TEST_F(DataEntryTest, BoxesAndLists) {
    // A check box's look swaps as the finger goes down, and back when the press is dropped.
    int selects = 0, deselects = 0;
    CheckBoxOptions co;
    co.onSelect = [&](const std::any&, const engine::TouchEvent&) { ++selects; };
    co.onDeselect = [&](const std::any&, const engine::TouchEvent&) { ++deselects; };
    auto box = show(newCheckBox(co));
    touch(TouchPhase::Began, 320, 480);
    EXPECT_TRUE(box->isOn());
    touch(TouchPhase::Moved, 333, 480);
    EXPECT_FALSE(box->isOn());
    touch(TouchPhase::Ended, 333, 480);
    EXPECT_EQ(selects + deselects, 0);
    tap(*box);
    EXPECT_TRUE(box->isOn());
    EXPECT_EQ(selects, 1);
    tap(*box);
    EXPECT_EQ(deselects, 1);
    box->disable();
    tap(*box);
    EXPECT_FALSE(box->isOn());
    box->cleanUp();

    // A radio list without a default starts with the items without a value on; choosing the
    // item that is on tells it again and changes nothing.
    std::vector<std::string> chosen;
    auto told = [&](const std::any&, ListItem& i) { chosen.push_back(i.value.value_or("none")); };
    ListOptions ro;
    ro.setup = "vertical";
    ro.items = {{"Plain", 20, {}, told}, {"Gold", 20, "gold", told}};
    auto radio = show(newRadioList(ro));
    EXPECT_TRUE(radio->btns[0]->isOn());
    EXPECT_FALSE(radio->btns[1]->isOn());
    EXPECT_DOUBLE_EQ(radio->btns[0]->on->x, radio->btns[1]->on->x) << "one box column";
    tap(*radio->btns[1]->on);
    tap(*radio->btns[1]->on);
    EXPECT_EQ(chosen, (std::vector<std::string>{"gold", "gold"}));
    EXPECT_FALSE(radio->btns[0]->isOn());
    EXPECT_TRUE(radio->btns[1]->isOn());
    radio->cleanUp();

    // A check list item keeps its state when its press is dropped by a 13-point drag.
    ListOptions lo;
    lo.items = {{"Hints", 20, "hints", {}, {}, true}, {"Mana", 20, "mana"}};
    auto list = show(newCheckList(lo));
    auto p = at(*list->btns[0]->on);
    touch(TouchPhase::Began, p.x, p.y);
    touch(TouchPhase::Moved, p.x + 13, p.y);
    touch(TouchPhase::Ended, p.x + 13, p.y);
    EXPECT_TRUE(list->btns[0]->isOn());
    tap(*list->btns[0]->on);
    EXPECT_FALSE(list->btns[0]->isOn());
    EXPECT_FALSE(list->btns[1]->isOn());
    list->cleanUp();
}

TEST_F(DataEntryTest, ScrollingPanelLimits) {
    // Ten boxes 90 high, 10 apart: content 1000 high in a panel 600 high.
    ScrollingPanelOptions o;
    for (int i = 0; i < 10; ++i)
        o.elements.push_back(
            {.type = "static_text",
             .options = StaticTextOptions{.height = 90, .default_ = std::to_string(i)}});
    auto panel = show(newScrollingPanel(o));
    auto& area = *panel->scroll_area;
    EXPECT_EQ(area.max_y, -300);
    EXPECT_EQ(area.min_y, area.max_y - 410);
    EXPECT_EQ(panel->elements.size(), 10u);
    touch(TouchPhase::Began, 320, 480);
    touch(TouchPhase::Moved, 320, 480 - 300);
    EXPECT_EQ(area.y, -600);
    touch(TouchPhase::Moved, 320, 480 - 2000);
    touch(TouchPhase::Ended, 320, 480 - 2000);
    EXPECT_EQ(area.y, area.min_y);
    EXPECT_EQ(panel->panel_y, area.min_y);
    panel->cleanUp();

    // A gap without a size is 20 points; content that fits does not scroll; an unknown widget is
    // skipped.
    ScrollingPanelOptions small;
    small.elements = {{.type = "gap"}, {.type = "label"}, {.type = "no_such_widget"}};
    auto fits = show(newScrollingPanel(small));
    ASSERT_EQ(fits->elements.size(), 1u);
    EXPECT_DOUBLE_EQ(fits->elements[0]->y, 20 + fits->elements[0]->height() / 2);
    EXPECT_EQ(fits->scroll_area->min_y, fits->scroll_area->max_y);
    fits->cleanUp();
}

TEST_F(DataEntryTest, TableCleanUpTakesEveryRowsField) {
    TableTextBoxesOptions o;
    o.key = "start";
    o.setup = "vertical";
    o.default_ = std::map<std::string, std::string>{{"tower", "1"}};
    TextBoxRow tower, stage;
    tower.key = "tower";
    stage.key = "stage";
    o.rows = {tower, stage};
    auto table = show(newTableTextBoxes(o));
    ASSERT_EQ(table->objs.size(), 2u);
    auto first = std::static_pointer_cast<TextBox>(table->objs[0]);
    auto second = std::static_pointer_cast<TextBox>(table->objs[1]);
    EXPECT_EQ(first->display_txt->text(), "1");
    EXPECT_EQ(second->display_txt->text(), "");
    EXPECT_LT(first->y + table->rows[0]->y, second->y + table->rows[1]->y);
    std::weak_ptr<engine::TextField> field = second->input_box;
    tap(*second);
    ASSERT_EQ(rt->input().keyboardFocus(), field.lock());

    table->cleanUp();
    table.reset();
    first.reset();
    second.reset();
    EXPECT_EQ(rt->input().keyboardFocus(), nullptr);
    EXPECT_TRUE(field.expired() || field.lock()->removed());
}

TEST_F(DataEntryTest, CancelledTouchEndsTheTextBoxPress) {
    auto box = show(newTextBox({}));
    touch(TouchPhase::Began, 320, 480);
    EXPECT_EQ(rt->input().focus(0), box.get());
    touch(TouchPhase::Cancelled, 320, 480);
    EXPECT_EQ(rt->input().focus(0), nullptr);
    EXPECT_EQ(rt->input().keyboardFocus(), nullptr) << "a cancelled touch opens no keyboard";
    tap(*box);
    EXPECT_EQ(rt->input().keyboardFocus(), box->input_box);
    box->cleanUp();
    EXPECT_EQ(rt->input().keyboardFocus(), nullptr);
}
