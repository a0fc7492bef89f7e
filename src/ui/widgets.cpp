#include "ui/widgets.h"

#include <cmath>

#include "common/translations.h"
#include "engine/runtime.h"

namespace ui {

namespace {

constexpr double kDragLimit = 12;

engine::Runtime* runtime() {
    return engine::Runtime::current();
}

}  // namespace

engine::DisplayPtr label(engine::Group* parent, const std::string& text, int size,
                         engine::Color color, engine::TextAlign align, double x, double y) {
    bool english = translations::table().language() == "en";
    // The bitmap font "booter_<size>" draws English once it is loaded; the system font stands in.
    std::string font = english ? engine::kSystemFont : "Booter-FiveFive";
    auto t = std::make_shared<engine::TextObject>(text, font, size, 0, align);
    t->setTextColor(color);
    if (parent) parent->insert(t);
    if (align == engine::TextAlign::Left) t->setReferencePoint(engine::ReferencePoint::CenterLeft);
    if (align == engine::TextAlign::Right)
        t->setReferencePoint(engine::ReferencePoint::CenterRight);
    t->x = x;
    t->y = y;
    return t;
}

void setLabel(const engine::DisplayPtr& label, const std::string& text) {
    if (auto* t = dynamic_cast<engine::TextObject*>(label.get())) {
        // The named reference point follows the new size; the label stays where it was put.
        double x = t->x, y = t->y;
        t->setText(text);
        t->x = x;
        t->y = y;
    }
}

std::string labelText(const engine::DisplayPtr& label) {
    if (auto* t = dynamic_cast<engine::TextObject*>(label.get())) return t->text();
    return "";
}

std::shared_ptr<MenuButton> newButton(engine::Group* parent, const std::string& img,
                                      const std::string& downImg, std::function<void()> onEnd) {
    auto b = std::make_shared<MenuButton>();
    b->default_ = engine::newImage(b.get(), img);
    b->down = engine::newImage(b.get(), downImg);
    b->down->isVisible = false;
    b->onEnd = std::move(onEnd);
    std::weak_ptr<MenuButton> self = b;
    b->listener_ = b->addTouchListener([self](const engine::TouchEvent& e) {
        auto button = self.lock();
        return button && button->touch(e);
    });
    if (parent) parent->insert(b);
    return b;
}

bool MenuButton::touch(const engine::TouchEvent& e) {
    if (disabled) return true;
    auto* rt = runtime();
    if (e.phase == engine::TouchPhase::Began) {
        pressed_ = true;
        pressId_ = e.id;
        startX_ = e.x, startY_ = e.y;
        if (rt) rt->input().setFocus(this, e.id);
        down->isVisible = true;
        default_->isVisible = false;
        return true;
    }
    if (!pressed_ || e.id != pressId_) return false;
    if (e.phase == engine::TouchPhase::Moved) {
        if (std::hypot(e.x - startX_, e.y - startY_) > kDragLimit) release(e.id);
        return true;
    }
    release(e.id);
    // Last, since the handler may take the button away.
    if (onEnd) {
        auto fn = onEnd;
        fn();
    }
    return true;
}

void MenuButton::release(int64_t id) {
    pressed_ = false;
    if (auto* rt = runtime(); rt && rt->input().focus(id) == this)
        rt->input().setFocus(nullptr, id);
    if (down) down->isVisible = false;
    if (default_) default_->isVisible = true;
}

void MenuButton::disable() {
    disabled = true;
    if (pressed_) release(pressId_);
}

void MenuButton::cleanUp() {
    if (pressed_) release(pressId_);
    if (listener_) removeTouchListener(listener_);
    listener_ = 0;
    onEnd = nullptr;
    removeSelf();
}

std::shared_ptr<engine::RectObject> touchBlocker(engine::Group* parent, engine::Color fill) {
    auto* rt = runtime();
    double w = rt ? rt->actualContentWidth() : 640, h = rt ? rt->actualContentHeight() : 960;
    auto r = engine::newRect(parent, -w / 2, -h / 2, w, h);
    r->setFillColor(fill);
    r->addTouchListener([](const engine::TouchEvent&) { return true; });
    return r;
}

}  // namespace ui
