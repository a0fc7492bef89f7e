/*
 * Runs three small widgets: a box toggled by taps, a blinking caret and a text label. The check
 * box keeps no separate flag for being on: its state is which of the two looks is visible, so
 * touch swaps them when a press begins, swaps back on a drop, and reads the result at the end to
 * pick the callback. The caret is driven by a frame listener that turns elapsed milliseconds into
 * seconds and counts down to the next toggle.
 */
#include "ui_lib/check_box.h"

#include "engine/runtime.h"

namespace ui_lib {

std::shared_ptr<CheckBox> newCheckBox(const CheckBoxOptions& o) {
    auto c = std::make_shared<CheckBox>();
    c->init(o);
    return c;
}

void CheckBox::init(const CheckBoxOptions& o) {
    if (o.img && o.down_img) {
        default_ = engine::newImage(this, *o.img);
        down = engine::newImage(this, *o.down_img);
        default_->x = default_->y = down->x = down->y = 0;
    } else {
        default_ = box(this, o.width, o.height, o.color, o.stroke, o.stroke_color);
        down = box(this, o.width, o.height, o.down_color, o.stroke, o.stroke_color);
    }
    // One look is visible and the other hidden from here on, since swap inverts both. The starting
    // state calls neither callback.
    default_->isVisible = !o.default_;
    down->isVisible = o.default_;
    object = o.object;
    onSelect = o.onSelect;
    onDeselect = o.onDeselect;
    enable();
}

void CheckBox::swap() {
    default_->isVisible = !default_->isVisible;
    down->isVisible = !down->isVisible;
}

bool CheckBox::touch(const engine::TouchEvent& e) {
    using Step = TapPress::Step;
    switch (press_.touch(this, e)) {
        case Step::Began:
            swap();
            return true;
        case Step::Dropped:
            swap();
            return true;
        case Step::Ended:
        case Step::Cancelled: {
            // The look already swapped when the press began: a box that was off now shows down, so
            // default_ is hidden and onSelect is chosen. The copy lets the callback replace the
            // field while it runs.
            auto cb = default_->isVisible ? onDeselect : onSelect;
            if (cb) cb(std::any(object), e);
            return true;
        }
        case Step::Kept:
            return true;
        case Step::Ignored:
            // A move that the press ignored still counts as handled; other ignored phases do not.
            return e.phase == engine::TouchPhase::Moved;
    }
    return false;
}

void CheckBox::enable() {
    // A nonzero id means the box is listening, so a repeated call adds no second listener.
    if (listener_) return;
    std::weak_ptr<CheckBox> self = std::static_pointer_cast<CheckBox>(shared_from_this());
    listener_ = addTouchListener([self](const engine::TouchEvent& e) {
        auto c = self.lock();
        return c && c->touch(e);
    });
}

void CheckBox::disable() {
    removeTouchListener(listener_);
    listener_ = 0;
}

void CheckBox::cleanUp() {
    disable();
    removeSelf();
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<InputDisplay> newInputDisplay(double height, double rate) {
    auto d = std::make_shared<InputDisplay>();
    d->init(height, rate);
    return d;
}

void InputDisplay::init(double height, double rate) {
    line = box(this, 5, height, {0, 0, 0}, 0, {0, 0, 0});
    rate_ = countdown_ = rate;
    auto* rt = engine::Runtime::current();
    if (!rt || rate <= 0) return;  // a rate of 0 never blinks
    // The clock starts here, or the first frame would count all the time since zero as elapsed.
    last_ = rt->now();
    std::weak_ptr<InputDisplay> self = std::static_pointer_cast<InputDisplay>(shared_from_this());
    frame_ = rt->addEnterFrame([self](const engine::FrameEvent& e) {
        auto d = self.lock();
        if (!d) return;
        double seconds = (e.time - d->last_) / 1000.0;
        d->last_ = e.time;
        d->enterFrame(seconds);
    });
    // However the caret goes, its blinking stops with it.
    onRemove([id = frame_] {
        // The hook holds the listener's id, not the caret, and looks the runtime up again because
        // it may have ended by then.
        if (auto* r = engine::Runtime::current()) r->removeEnterFrame(id);
    });
}

void InputDisplay::enterFrame(double seconds) {
    countdown_ -= seconds;
    if (countdown_ > 0) return;
    // The overshoot is dropped: at a rate of 1 with frames of 0.4 s the countdown runs 0.6, 0.2,
    // -0.2, so the line toggles after 1.2 s. A very long frame still toggles it once.
    countdown_ = rate_;
    line->isVisible = !line->isVisible;
}

void InputDisplay::cleanUp() {
    removeSelf();
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<Label> newLabel(const LabelOptions& o) {
    auto l = std::make_shared<Label>();
    l->init(o);
    return l;
}

void Label::init(const LabelOptions& o) {
    txt = systemText(this, o.text, o.size, o.color);
}

}  // namespace ui_lib
