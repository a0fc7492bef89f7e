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

void ScrollBar::init(const ScrollBarOptions& o) {
    if (o.bg) {
        bg = engine::newImage(this, *o.bg);
    } else {
        bg = engine::newRect(this, -o.width / 2, -o.height / 2, o.width, o.height);
        bg->setFillColor(o.bg_color);
    }
    if (o.slider) {
        slider = engine::newImage(this, *o.slider);
    } else {
        slider = engine::newCircle(this, 0, 0, o.radius);
        slider->setFillColor(o.slider_color);
    }
    bg->x = bg->y = 0;
    slider->x = slider->y = 0;
    vertical = o.vertical;
    if (o.default_val) {
        if (vertical)
            slider->y = bg->y - bg->height() / 2 + bg->height() * *o.default_val;
        else
            slider->x = bg->x - bg->width() / 2 + bg->width() * *o.default_val;
    }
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
            if (!prev_val) break;
            double delta = finger - *prev_val;
            double centre = vertical ? bg->y : bg->x;
            double half = std::abs(vertical ? bg->height() : bg->width()) / 2;
            double min = centre - half, max = centre + half;
            engine::Placed& knob = vertical ? slider->y : slider->x;
            knob = std::clamp(knob + delta, min, max);
            double at = knob;
            prev_val = finger;
            // A bar of no length (an image that did not load) keeps its knob at 0.
            double fraction = max > min ? std::clamp((at - min) / (max - min), 0.0, 1.0) : 0.0;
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
