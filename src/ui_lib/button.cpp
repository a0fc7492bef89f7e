/*
 * Builds a button with two looks and runs its press from finger down to release. The factory makes
 * the shared object first and then calls init, because listening needs a weak pointer to it. init
 * puts both looks at the same spot, and from then on a press just switches which one is visible.
 * The listener passes events to touch, which records the finger's id and start point, claims the
 * input focus and calls onBegin; later events count if they carry that id. Release, straying and
 * disable all give the focus back, but of these just the release calls onEnd.
 */
#include "ui_lib/button.h"

#include "bitmap_text/font_maker.h"
#include "engine/runtime.h"

namespace ui_lib {

namespace {

constexpr double kDragLimit = 12;  // points a finger may stray before the press is dropped
constexpr double kLabelMargin = 5;

// A null object releases the finger's focus; without a running runtime the call does nothing.
void setFocus(engine::DisplayObject* obj, int64_t id) {
    if (auto* rt = engine::Runtime::current()) rt->input().setFocus(obj, id);
}

std::shared_ptr<engine::RectObject> look(const ButtonOptions& o, engine::Color fill) {
    auto r = std::make_shared<engine::RectObject>(o.width, o.height);
    r->setFillColor(fill);
    r->strokeWidth = o.stroke;
    r->setStrokeColor(o.s_color);
    return r;
}

}  // namespace

std::shared_ptr<Button> newButton(const std::optional<ButtonOptions>& options) {
    auto b = std::make_shared<Button>();
    b->init(options);
    return b;
}

void Button::init(const std::optional<ButtonOptions>& options) {
    if (!options) return;
    const ButtonOptions& o = *options;
    // One image alone is not enough: the button then falls back to rectangles, and it is in that
    // branch that a text is used.
    if (o.img && o.down_img) {
        default_ = engine::newImage(nullptr, *o.img);
        down = engine::newImage(nullptr, *o.down_img);
    } else {
        auto normal = look(o, o.color);
        auto pressed = look(o, o.down_color);
        if (o.text) {
            // With the default width of 100 the label gets 100 - 2 * 5 = 90 points unless
            // textWidth is given.
            bitmap_text::TextOptions to{o.textFont, o.textColor,
                                        o.textWidth.value_or(o.width - 2 * kLabelMargin),
                                        o.textAlign};
            txt = bitmap_text::fontMaker().newText(*o.text, to);
            // The span from the highest glyph top to the first baseline sits in the middle.
            txt->x = -txt->width() / 2;
            txt->y = -txt->yRef / 2;
            insert(txt);
            // Both rectangles grow together, so a press does not change the size: a label 70 high
            // needs 70 + 2 * 5 = 80, which replaces the default height of 60.
            double tall = txt->height() + 2 * kLabelMargin;
            if (o.height < tall) {
                normal->setHeight(tall);
                pressed->setHeight(tall);
            }
        }
        default_ = normal;
        down = pressed;
    }
    for (auto& l : {default_, down}) l->x = l->y = 0;
    showPressed(false);
    insert(default_);
    insert(down);
    // The label was inserted before the looks, so both go to the back to keep them from covering
    // it.
    default_->toBack();
    down->toBack();
    allowDrag = o.allowDrag;
    onBegin = o.onBegin;
    onEnd = o.onEnd;
    object = o.object;
    listen();
}

void Button::listen() {
    std::weak_ptr<Button> self = std::static_pointer_cast<Button>(shared_from_this());
    listener_ = addTouchListener([self](const engine::TouchEvent& e) {
        auto b = self.lock();
        return b && b->touch(e);
    });
}

void Button::showPressed(bool pressed) {
    if (default_) default_->isVisible = !pressed;
    if (down) down->isVisible = pressed;
}

bool Button::touch(const engine::TouchEvent& e) {
    switch (e.phase) {
        case engine::TouchPhase::Began: {
            // A second finger is refused while one holds the button; it would overwrite the id and
            // start point of the first press.
            if (hasFocus) return false;
            hasFocus = true;
            pressId_ = e.id;
            start_x = e.x;
            start_y = e.y;
            setFocus(this, e.id);
            showPressed(true);
            // Copies: the callback may replace it, or close the screen that holds the button.
            if (auto cb = onBegin) cb(std::any(object), e);
            return true;
        }
        case engine::TouchPhase::Moved: {
            if (!hasFocus || e.id != pressId_) return false;
            double dx = e.x - start_x, dy = e.y - start_y;
            // Squares spare the root: 9 across and 9 down give 162 > 144 and drop the press, 8 and
            // 8 give 128 and keep it. Once dropped, hasFocus is false, so the later release is
            // ignored.
            if (!allowDrag && dx * dx + dy * dy > kDragLimit * kDragLimit) {
                setFocus(nullptr, e.id);
                hasFocus = false;
                showPressed(false);
            }
            return true;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled: {
            if (!hasFocus || e.id != pressId_) return false;
            setFocus(nullptr, e.id);
            showPressed(false);
            hasFocus = false;
            // Last: the button may be gone once it returns.
            if (auto cb = onEnd) cb(std::any(object), e);
            return true;
        }
    }
    return false;
}

void Button::disable() {
    if (disabled) return;
    disabled = true;
    removeTouchListener(listener_);
    if (hasFocus) {
        setFocus(nullptr, pressId_);
        hasFocus = false;
        showPressed(false);
    }
}

void Button::enable() {
    // Listening again while enabled would add a second listener, whose id would overwrite the
    // first.
    if (!disabled) return;
    disabled = false;
    listen();
}

void Button::cleanUp() {
    removeTouchListener(listener_);
    removeSelf();
    default_.reset();
    down.reset();
    txt.reset();
}

}  // namespace ui_lib
