/*
 * Draws a text that must fit its box and, for the editable kind, keeps it in step with a hidden
 * native field. A tap gives the field the keyboard, and the field's events then arrive in
 * userInput, which shows the text through fit, moves the caret and calls the owner's callbacks.
 * The field and display_txt must hold the same text, so whenever fit refuses one, the shown text
 * is written back to the field.
 */
#include "ui_lib/text_box.h"

#include "engine/runtime.h"

namespace ui_lib {

namespace {
// Kept free on both sides of the text: a box 100 wide leaves 90 for it, starting at x = -45.
constexpr double kMargin = 5;
constexpr double kFieldSize = 50;
constexpr double kBlink = 0.5;  // seconds
}  // namespace

std::shared_ptr<StaticText> newStaticText(const StaticTextOptions& o) {
    auto s = std::make_shared<StaticText>();
    s->init(o);
    return s;
}

void StaticText::init(const StaticTextOptions& o) {
    if (o.img) {
        bg = engine::newImage(this, *o.img);
        bg->x = bg->y = 0;
    } else {
        bg = box(this, o.width, o.height, o.bg_color, o.bg_stroke, o.bg_s_color);
    }
    display_txt = systemText(this, o.default_.value_or(""), o.size, o.txt_color);
    display_txt->setReferencePoint(engine::ReferencePoint::CenterLeft);
    display_txt->x = -bg->width() / 2 + kMargin;
    display_txt->y = 0;
}

bool StaticText::fit(const std::string& t) {
    const std::string previous = display_txt->text();
    // The width can only be measured once the text is set, so it is tried on the display object
    // itself and put back if too wide.
    display_txt->setText(t);
    bool fits = display_txt->width() <= bg->width() - 2 * kMargin;
    if (!fits) display_txt->setText(previous);
    // The left edge stays: the text is anchored by it.
    placeCaret();
    return fits;
}

void StaticText::setText(const std::string& t) {
    fit(t);
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<TextBox> newTextBox(const TextBoxOptions& o) {
    auto b = std::make_shared<TextBox>();
    b->init(o);
    return b;
}

void TextBox::init(const TextBoxOptions& o) {
    StaticText::init(o);
    keys_ = o.keys;
    object = o.object;
    onEdit = o.onEdit;
    onSubmit = o.onSubmit;
    input_box = engine::newTextField(this, 0, 0, kFieldSize, kFieldSize);
    input_box->isVisible = false;
    input_box->setText(o.default_.value_or(""));
    enable();
}

void TextBox::enable() {
    std::weak_ptr<TextBox> self = std::static_pointer_cast<TextBox>(shared_from_this());
    // An id of 0 means no listener is registered, so calling enable twice adds no second one, and
    // disable resets the ids so that enable can register again.
    if (!touchListener_)
        touchListener_ = addTouchListener([self](const engine::TouchEvent& e) {
            auto b = self.lock();
            return b && b->touch(e);
        });
    if (!fieldListener_ && input_box)
        fieldListener_ = input_box->addInputListener([self](const engine::TextFieldEvent& e) {
            if (auto b = self.lock()) b->userInput(e);
        });
}

void TextBox::disable() {
    removeTouchListener(touchListener_);
    touchListener_ = 0;
    if (input_box) input_box->removeInputListener(fieldListener_);
    fieldListener_ = 0;
}

bool TextBox::touch(const engine::TouchEvent& e) {
    // A cancelled touch ends the press like a lifted finger, but opens no keyboard.
    if (press_.touch(this, e) == TapPress::Step::Ended)
        if (auto* rt = engine::Runtime::current()) rt->input().setKeyboardFocus(input_box);
    return true;
}

void TextBox::userInput(const engine::TextFieldEvent& e) {
    if (e.phase == "began") {
        editing_ = true;
        // Removes a caret left from an earlier "began", so there is never more than one.
        removeCaret();
        input_display = newInputDisplay(display_txt->height(), kBlink);
        insert(input_display);
        placeCaret();
    } else if (e.phase == "editing") {
        if (!fit(e.text)) input_box->setText(display_txt->text());
        if (auto cb = onEdit) cb(object, display_txt->text());
    } else if (e.phase == "ended" || e.phase == "submitted") {
        // Submitting also ends the editing (the keyboard closes): it is reported once.
        if (!editing_) return;
        // Cleared before the focus is given up and before the callback, so an "ended" event raised
        // by either returns at the check above.
        editing_ = false;
        removeCaret();
        if (e.phase == "submitted") {
            auto* rt = engine::Runtime::current();
            // The focus is dropped only while this field still has it, so another field's keyboard
            // is left alone.
            if (rt && rt->input().keyboardFocus() == input_box)
                rt->input().setKeyboardFocus(nullptr);
        }
        if (auto cb = onSubmit) cb(object, keys_.report(display_txt->text()));
    }
}

void TextBox::setText(const std::string& t) {
    input_box->setText(t);
    if (!fit(t)) input_box->setText(display_txt->text());
}

void TextBox::placeCaret() {
    if (!input_display) return;
    // The text is anchored at its left edge, so x plus width is its right end: -45 and a width of
    // 60 put the caret at 15.
    input_display->x = display_txt->x + display_txt->width();
    input_display->y = display_txt->y;
}

void TextBox::removeCaret() {
    if (input_display) input_display->cleanUp();
    input_display.reset();
}

void TextBox::cleanUp() {
    removeCaret();
    // Must come before the field is released, because disable removes the field's listener through
    // input_box.
    disable();
    if (input_box) input_box->removeSelf();
    input_box.reset();
    removeSelf();
}

}  // namespace ui_lib
