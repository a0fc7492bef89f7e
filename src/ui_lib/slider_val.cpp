/*
 * Turns the position of a dragged knob into a value within a range, and a value back into a knob
 * position. init builds the bar and knob, resolves the range ends, and only then places the knob
 * for a default value, since fractionOf needs the range. A drag goes from the knob's listener
 * through touch and moveKnob to the callback and the text.
 */
#include "ui_lib/slider_val.h"

#include <cstdlib>

#include "bitmap_text/bitmap_text.h"
#include "engine/log.h"

namespace ui_lib {

namespace {

constexpr double kInfinite = 9999;

double rangeEnd(const RangeEnd& end, double infinite, double fallback) {
    if (auto* v = std::get_if<double>(&end)) return *v;
    const auto& s = std::get<std::string>(end);
    if (s == "infinite") return infinite;
    char* stop = nullptr;
    double v = std::strtod(s.c_str(), &stop);
    // The whole string must be a number: "12px" stops strtod at the p and an empty string reads
    // nothing, so both take the fallback.
    if (stop && *stop == '\0' && stop != s.c_str()) return v;
    engine::console("slider: range end \"" + s + "\" is not a number; using " +
                    bitmap_text::numberText(fallback));
    return fallback;
}

}  // namespace

std::shared_ptr<SliderVal> newSliderVal(const SliderValOptions& o) {
    auto s = std::make_shared<SliderVal>();
    s->init(o);
    return s;
}

void SliderVal::init(const SliderValOptions& o) {
    makeBarAndKnob(*this, o, bg, slider);
    vertical = o.vertical;
    range_min = rangeEnd(o.range_min, -kInfinite, 0);
    range_max = rangeEnd(o.range_max, kInfinite, 1);
    if (o.default_) placeKnob(*bg, *slider, vertical, fractionOf(*o.default_));
    valText = systemText(this, bitmap_text::numberText(o.default_.value_or(0)), o.size);
    valText->x = bg->width() / 2 + 30;
    keys_ = o.keys;
    object = o.object;
    callback = o.callback;
    std::weak_ptr<SliderVal> self = std::static_pointer_cast<SliderVal>(shared_from_this());
    slider->addTouchListener([self](const engine::TouchEvent& e) {
        auto s = self.lock();
        return s && s->touch(e);
    });
}

double SliderVal::fractionOf(double v) const {
    if (range_max == range_min) return 0;
    // In a range of 10 to 30 the value 15 gives 0.25; a value outside the range gives a fraction
    // below 0 or above 1.
    return (v - range_min) / (range_max - range_min);
}

bool SliderVal::touch(const engine::TouchEvent& e) {
    const double finger = vertical ? e.y : e.x;
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (!press_.begin(slider.get(), e)) return false;
            prev_ = finger;
            return true;
        case engine::TouchPhase::Moved: {
            if (!press_.owns(e)) return false;
            const double fraction = moveKnob(*bg, *slider, vertical, finger - prev_);
            // Renewed at each move, because moveKnob takes the movement since the last event, not
            // since the press.
            prev_ = finger;
            const double v = range_min + fraction * (range_max - range_min);
            if (object.has_value() && callback) {
                // Calling a copy keeps the running function alive if it replaces or clears the
                // member callback.
                auto cb = callback;
                cb(*this, keys_.report(v));
            }
            valText->setText(bitmap_text::numberText(v));
            return true;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!press_.owns(e)) return false;
            press_.end();
            return true;
    }
    return false;
}

// Moves the knob without calling the callback.
void SliderVal::setText(double v) {
    valText->setText(bitmap_text::numberText(v));
    placeKnob(*bg, *slider, vertical, fractionOf(v));
}

void SliderVal::cleanUp() {
    removeSelf();
}

}  // namespace ui_lib
