/*
 * Runs two number steppers on one base that builds the box and its buttons, makes the steps and
 * manages the repeat. A press reaches the subclass's touch, which makes the first step at once;
 * while the repeat runs, a frame listener calls repeat, where the time since the last step decides
 * whether another is due. The shown text is the store of the value: step parses it, writes the new
 * number back and reports what it then reads. The frame listener holds a plain pointer to the
 * stepper, so it must be stopped before the stepper dies; release, removal, cleanUp and the
 * destructor do that.
 */
#include "ui_lib/num_stepper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bitmap_text/bitmap_text.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace ui_lib {

namespace {

constexpr double kGap = 5;

}  // namespace

std::shared_ptr<NumStepper> newNumStepper(const NumStepperOptions& o) {
    auto s = std::make_shared<NumStepper>();
    s->init(o);
    return s;
}

std::shared_ptr<NumStepper2> newNumStepper2(const NumStepperOptions& o) {
    auto s = std::make_shared<NumStepper2>();
    s->init(o);
    return s;
}

void StepperBase::build(const NumStepperOptions& o, double startValue, bool stacked) {
    o_ = o;
    object = o.object;
    callback = o.callback;
    bg = box(this, o.bg_width, o.bg_height, o.bg_color, o.bg_stroke, o.bg_s_color);
    valText = systemText(this, bitmap_text::numberText(startValue), o.size);
    auto makeButton = [&](const std::string& label, bool up) {
        ButtonOptions b;
        b.width = o.btn_width;
        b.height = o.btn_height;
        b.color = o.btn_color;
        b.down_color = o.down_color;
        b.s_color = o.stroke_color;
        b.stroke = o.stroke;
        b.text = label;
        b.textFont = "default";
        b.textColor = {255, 255, 255};
        b.allowDrag = true;
        // Stored as Widget*, the exact type an any_cast has to name to get it back.
        b.object = static_cast<Widget*>(this);
        // The stepper hears the button's touches before the button itself does.
        auto btn = newButton(std::nullopt);
        std::weak_ptr<StepperBase> self = std::static_pointer_cast<StepperBase>(shared_from_this());
        // The listener sits on the button itself, so a shared pointer to the button in it would
        // form a cycle.
        Button* raw = btn.get();
        btn->addTouchListener([self, raw](const engine::TouchEvent& e) {
            if (auto s = self.lock()) s->touch(*raw, e);
            // False lets the event go on to the button's own listener, which shows the pressed
            // look.
            return false;
        });
        btn->init(b);
        btn->name = up ? "up" : "down";
        insert(btn);
        return btn;
    };
    upBtn = makeButton(o.up_label, true);
    dnBtn = makeButton(o.dn_label, false);
    // With the default sizes this is 50 / 2 + 25 / 2 + 5 = 42.5, which leaves 5 points between box
    // and button.
    const double bx = o.bg_width / 2 + o.btn_width / 2 + kGap;
    if (stacked) {
        upBtn->x = dnBtn->x = bx;
        upBtn->y = 0;
        dnBtn->y = 15;
    } else {
        upBtn->x = bx;
        dnBtn->x = -bx;
    }
    // However the stepper goes, its repeating stops with it.
    onRemove([this] { stopRepeat(); });
}

double StepperBase::value() const {
    // Text that does not start with a number reads as 0. Any rounding in the text carries over
    // into the next step.
    return std::strtod(valText->text().c_str(), nullptr);
}

void StepperBase::setText(double v) {
    valText->setText(bitmap_text::numberText(v));
}

void StepperBase::step(bool up, double amount) {
    // From 0.95 with an increment of 0.1 a step up gives min(1.05, 1) = 1. Another step up leaves
    // 1 in place but is still reported.
    const double v = up ? std::min(value() + o_.increment * amount, o_.range_max)
                        : std::max(value() - o_.increment * amount, o_.range_min);
    setText(v);
    if (object.has_value() && callback) {
        auto cb = callback;
        // What is reported is what is shown.
        cb(*this, o_.keys.report(value()));
    }
}

void StepperBase::autoIncrement(double amount) {
    step(true, amount);
}
void StepperBase::autoDecrement(double amount) {
    step(false, amount);
}

void StepperBase::startRepeat() {
    auto* rt = engine::Runtime::current();
    // A nonzero frame_ means the repeat is running; a second listener would lose the id of the
    // first.
    if (!rt || frame_) return;
    frame_ = rt->addEnterFrame([this](const engine::FrameEvent& e) { repeat(e.time); });
}

void StepperBase::stopRepeat() {
    // Several of the ways to end a stepper may come here in turn; the zeroed id makes the later
    // calls do nothing.
    if (!frame_) return;
    if (auto* rt = engine::Runtime::current()) rt->removeEnterFrame(frame_);
    frame_ = 0;
}

void StepperBase::cleanUp() {
    stopRepeat();
    removeSelf();
}

// ---------------------------------------------------------------------------------------------

bool NumStepper::touch(Button& button, const engine::TouchEvent& e) {
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (!press_.begin(&button, e)) return false;
            up_ = &button == upBtn.get();
            startY_ = e.y;
            factor_ = 0;
            step(up_, 1);
            return true;
        case engine::TouchPhase::Moved: {
            if (!press_.owns(e)) return false;
            // Positive when the finger moves up from the up button or down from the down button,
            // as y grows downwards.
            const double d = up_ ? startY_ - e.y : e.y - startY_;
            const double threshold = o_.movement_threshold;
            if (!frame_ && d > threshold) {
                // Counting from this event puts the first repeated step a full interval after the
                // threshold is crossed.
                last_ = e.time;
                startRepeat();
            }
            // At a threshold of 10 a drag of 35 gives ceil(25 / 10) = 3, so steps come about every
            // 200 / 3 = 67 ms. Dragging back lowers the factor to 0, which repeat treats as 1: the
            // steps slow to 200 ms but go on until the release.
            if (frame_) factor_ = std::max(std::ceil((d - threshold) / threshold), 0.0);
            return true;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!press_.owns(e)) return false;
            press_.end();
            stopRepeat();
            return true;
    }
    return false;
}

void NumStepper::repeat(uint64_t t) {
    if (double(t - last_) > o_.update_rate / std::max(factor_, 1.0)) {
        last_ = t;
        step(up_, 1);
    }
}

// ---------------------------------------------------------------------------------------------

bool NumStepper2::touch(Button& button, const engine::TouchEvent& e) {
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (!press_.begin(&button, e)) return false;
            // start_ marks the current stretch of acceleration and last_ the latest step; repeat
            // moves them on separately.
            start_ = last_ = e.time;
            up_ = &button == upBtn.get();
            interval_ = def_update_rate;
            factor_ = 1;
            step(up_, 1);
            startRepeat();
            return true;
        case engine::TouchPhase::Moved:
            return press_.owns(e);
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled: {
            if (!press_.owns(e)) return false;
            press_.end();
            stopRepeat();
            if (auto cb = o_.onEnd) cb(*this);
            return true;
        }
    }
    return false;
}

void NumStepper2::repeat(uint64_t t) {
    if (double(t - last_) > interval_) {
        last_ = t;
        step(up_, factor_);
    }
    // Faster every 300 ms: a shorter interval down to one step a frame, then bigger steps.
    if (t - start_ > 300) {
        // The interval runs 200, 150, 112.5 and so on to about 20.02 and then 15.02, where it
        // stays. After that factor_ goes from 1 to 3 to 5 and stops; at 5 an increment of 0.1
        // moves the value by 0.5.
        if (interval_ > 20) {
            interval_ *= 0.75;
            start_ = t;
        } else if (factor_ < 4) {
            factor_ += 2;
        }
    }
}

// This hides the base method and does not override it: steps are made in StepperBase, use its
// setText and write nothing on the console.
void NumStepper2::setText(double v) {
    engine::console("Set value of numStepper2 " + bitmap_text::numberText(v));
    StepperBase::setText(v);
}

}  // namespace ui_lib
