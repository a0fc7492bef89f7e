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
    auto r = engine::newRect(parent, -w / 2, -h / 2, w, h);
    r->setFillColor(fill);
    r->strokeWidth = stroke;
    r->setStrokeColor(strokeColor);
    return r;
}

void setTouchFocus(engine::DisplayObject* obj, int64_t id) {
    if (auto* rt = engine::Runtime::current()) rt->input().setFocus(obj, id);
}

TapPress::Step TapPress::touch(engine::DisplayObject* target, const engine::TouchEvent& e) {
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (held_) return Step::Ignored;
            held_ = true;
            id_ = e.id;
            x_ = e.x;
            y_ = e.y;
            setTouchFocus(target, e.id);
            return Step::Began;
        case engine::TouchPhase::Moved: {
            if (!held_ || e.id != id_) return Step::Ignored;
            double dx = e.x - x_, dy = e.y - y_;
            if (dx * dx + dy * dy <= kDragLimit * kDragLimit) return Step::Kept;
            held_ = false;
            setTouchFocus(nullptr, e.id);
            return Step::Dropped;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!held_ || e.id != id_) return Step::Ignored;
            held_ = false;
            setTouchFocus(nullptr, e.id);
            return e.phase == engine::TouchPhase::Ended ? Step::Ended : Step::Cancelled;
    }
    return Step::Ignored;
}

}  // namespace ui_lib
