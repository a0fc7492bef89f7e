/*
 * Makes the texts and rectangles widgets are drawn with, and follows a press by one finger.
 * TapPress turns touch events into steps and leaves to Press which finger holds and where the
 * touch focus lies. Focus taken in begin is given back through end, whether the press completes,
 * is cancelled or strays too far.
 */
#include "ui_lib/widget.h"

#include "engine/runtime.h"

namespace ui_lib {

namespace {
constexpr double kDragLimit = 12;
}

std::shared_ptr<engine::TextObject> systemText(engine::Group* parent, const std::string& text,
                                               double size, engine::Color color) {
    auto t = engine::newText(parent, text, 0, 0, engine::kSystemFontBold, size);
    t->setFillColor(color);
    return t;
}

std::shared_ptr<engine::RectObject> box(engine::Group* parent, double w, double h,
                                        engine::Color fill, double stroke,
                                        engine::Color strokeColor) {
    // newRect takes the top-left corner, so a 36 by 36 box starts at -18, -18.
    auto r = engine::newRect(parent, -w / 2, -h / 2, w, h);
    r->setFillColor(fill);
    r->strokeWidth = stroke;
    r->setStrokeColor(strokeColor);
    return r;
}

void setTouchFocus(engine::DisplayObject* obj, int64_t id) {
    // Without a current runtime this does nothing, and Press still keeps its own state.
    if (auto* rt = engine::Runtime::current()) rt->input().setFocus(obj, id);
}

bool Press::begin(engine::DisplayObject* target, const engine::TouchEvent& e) {
    // A second finger landing during a press is refused and leaves the focus alone.
    if (held_ || e.phase != engine::TouchPhase::Began) return false;
    held_ = true;
    id_ = e.id;
    setTouchFocus(target, e.id);
    return true;
}

void Press::end() {
    // Makes a repeated end harmless: the focus is released once per press.
    if (!held_) return;
    held_ = false;
    setTouchFocus(nullptr, id_);
}

TapPress::Step TapPress::touch(engine::DisplayObject* target, const engine::TouchEvent& e) {
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (!press_.begin(target, e)) return Step::Ignored;
            x_ = e.x;
            y_ = e.y;
            return Step::Began;
        case engine::TouchPhase::Moved: {
            if (!press_.owns(e)) return Step::Ignored;
            // Measured from where the press began, not from the last move, and compared squared.
            // An offset of 6, 8 gives 100 against 144 and is kept; 10, 10 gives 200 and is
            // dropped. After a drop the finger no longer owns the press, so coming back cannot
            // revive the tap.
            double dx = e.x - x_, dy = e.y - y_;
            if (dx * dx + dy * dy <= kDragLimit * kDragLimit) return Step::Kept;
            press_.end();
            return Step::Dropped;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!press_.owns(e)) return Step::Ignored;
            press_.end();
            // Both endings release the focus, but only a lifted finger counts as a completed tap.
            return e.phase == engine::TouchPhase::Ended ? Step::Ended : Step::Cancelled;
    }
    return Step::Ignored;
}

}  // namespace ui_lib
