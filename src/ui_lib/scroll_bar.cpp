/*
 * Draws a bar with a knob and turns drags of the knob into fractions of the bar's length. Three
 * free functions build, place and move the two parts; init uses the first two, and touch feeds
 * finger movement to the third and hands the resulting fraction to the callback. The listener sits
 * on the knob, so a drag has to start there. prev_val carries the finger's last position between
 * events, so the knob moves by differences and does not jump to the finger.
 */
#include "ui_lib/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace ui_lib {

std::shared_ptr<ScrollBar> newScrollBar(const ScrollBarOptions& options) {
    auto s = std::make_shared<ScrollBar>();
    s->init(options);
    return s;
}

void makeBarAndKnob(engine::Group& parent, const BarLooks& o, engine::DisplayPtr& bar,
                    engine::DisplayPtr& knob) {
    if (o.bg) {
        bar = engine::newImage(&parent, *o.bg);
    } else {
        bar = engine::newRect(&parent, -o.width / 2, -o.height / 2, o.width, o.height);
        bar->setFillColor(o.bg_color);
    }
    if (o.slider) {
        knob = engine::newImage(&parent, *o.slider);
    } else {
        knob = engine::newCircle(&parent, 0, 0, o.radius);
        knob->setFillColor(o.slider_color);
    }
    bar->x = bar->y = 0;
    knob->x = knob->y = 0;
}

void placeKnob(const engine::DisplayObject& bar, engine::DisplayObject& knob, bool vertical,
               double fraction) {
    // On a bar 200 wide at x 0 a fraction of 0.25 puts the knob at 0 - 100 + 50 = -50. The
    // fraction is not clamped here, so callers keep it between 0 and 1.
    if (vertical)
        knob.y = bar.y - bar.height() / 2 + bar.height() * fraction;
    else
        knob.x = bar.x - bar.width() / 2 + bar.width() * fraction;
}

double moveKnob(const engine::DisplayObject& bar, engine::DisplayObject& knob, bool vertical,
                double delta) {
    double centre = vertical ? bar.y : bar.x;
    // The absolute value keeps min from exceeding max, which std::clamp requires.
    double half = std::abs(vertical ? bar.height() : bar.width()) / 2;
    double min = centre - half, max = centre + half;
    engine::Placed& place = vertical ? knob.y : knob.x;
    // On a bar 200 wide at x 0, a knob at -50 moved by 30 lands at -20 and yields (-20 + 100) /
    // 200 = 0.4; moved by 500 it stops at 100 and yields 1.
    place = std::clamp(place + delta, min, max);
    double at = place;
    // A bar of no length (an image that did not load) keeps its knob at 0.
    return max > min ? std::clamp((at - min) / (max - min), 0.0, 1.0) : 0.0;
}

void ScrollBar::init(const ScrollBarOptions& o) {
    makeBarAndKnob(*this, o, bg, slider);
    vertical = o.vertical;
    // Placing the knob does not call the callback; moves do that.
    if (o.default_val) placeKnob(*bg, *slider, vertical, *o.default_val);
    object = o.object;
    callback = o.callback;
    std::weak_ptr<ScrollBar> self = std::static_pointer_cast<ScrollBar>(shared_from_this());
    slider->addTouchListener([self](const engine::TouchEvent& e) {
        if (auto s = self.lock()) s->touch(e);
        return false;
    });
}

bool ScrollBar::touch(const engine::TouchEvent& e) {
    auto* rt = engine::Runtime::current();
    double finger = vertical ? e.y : e.x;
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (rt) rt->input().setFocus(slider.get(), e.id);
            prev_val = finger;
            break;
        case engine::TouchPhase::Moved: {
            // Without an earlier press there is no position to measure the move from.
            if (!prev_val) break;
            double fraction = moveKnob(*bg, *slider, vertical, finger - *prev_val);
            // Updated even when the knob is stopped at an end, so it leaves the end as soon as the
            // finger turns back.
            prev_val = finger;
            if (object.has_value() && callback) {
                auto cb = callback;
                cb(std::any(object), fraction);
            }
            break;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (rt) rt->input().setFocus(nullptr, e.id);
            break;
    }
    return false;
}

void ScrollBar::cleanUp() {
    removeSelf();
}

}  // namespace ui_lib
