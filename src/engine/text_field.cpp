/*
 * Edits one line of UTF-8 text and draws the part of it that fits the field. caret_ and anchor_
 * are byte offsets into text_, always meant to lie between characters, and the selection is what
 * lies between them. Text still being composed is kept apart and only joins the line when drawn.
 * Changes to the text, caret, composition or focus end in refresh, which works out the visible
 * part anew, and events go to the listeners through a queue in send. Sending needs the field to be
 * owned by a shared pointer.
 */
#include "engine/text_field.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/text_render.h"

namespace engine {

namespace {

constexpr double kPadding = 4;

// In UTF-8 each byte after a character's first has the form 10xxxxxx, 0x80 to 0xBF.
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Steps back over a whole character: from 2 in the two bytes C3 A9 it passes A9 and stops at 0.
// Offset 0 stays 0.
size_t prevChar(const std::string& s, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && continuation(static_cast<unsigned char>(s[at]))) --at;
    return at;
}

// The mirror of prevChar: from 0 in C3 A9 it goes to 2, and at the end it stays there.
size_t nextChar(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && continuation(static_cast<unsigned char>(s[at]))) ++at;
    return at;
}

// One line: line breaks and tabs become spaces, other control bytes are dropped.
std::string oneLine(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // char may be signed; without the cast the bytes of non-ASCII characters could be negative
        // and be dropped as control bytes.
        auto u = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t')
            out += ' ';
        else if (u >= 0x20 && u != 0x7F)
            out += c;
    }
    return out;
}

Input* input() {
    auto* rt = Runtime::current();
    return rt ? &rt->input() : nullptr;
}

}  // namespace

// The origin is the middle of the field. The text size is 0.6 of the height but at least 8: a
// height of 40 gives 24, a height of 10 gives 8. refresh uses all the parts, so it comes after the
// last of them is made.
TextField::TextField(double w, double h) : w_(w), h_(h) {
    const double size = std::max(8.0, h * 0.6);
    bg_ = newRect(this, -w / 2, -h / 2, w, h);
    bg_->strokeWidth = 1;
    bg_->setStrokeColor({120, 120, 120});
    selection_ = newRect(this, 0, -size / 2, 1, size);
    selection_->setFillColor({150, 190, 255});
    shown_ = newText(this, "", 0, 0, kSystemFont, size);
    shown_->setFillColor({0, 0, 0});
    shown_->setReferencePoint(ReferencePoint::CenterLeft);
    shown_->x = -w / 2 + kPadding;
    underline_ = newLine(this, 0, size / 2, 1, size / 2);
    underline_->setFillColor({0, 0, 0});
    caretMark_ = newRect(this, 0, -size / 2, 2, size);
    caretMark_->setFillColor({0, 0, 0});
    refresh();
    // A tap on a visible field gives it the keyboard, as a native field does.
    addTouchListener([this](const TouchEvent& e) {
        // Only lifting the finger asks for the keyboard; the other phases are just taken.
        if (e.phase != TouchPhase::Ended) return true;
        if (auto* in = input())
            in->setKeyboardFocus(std::static_pointer_cast<TextField>(shared_from_this()));
        return true;
    });
}

std::shared_ptr<TextField> newTextField(Group* parent, double x, double y, double w, double h) {
    auto f = std::make_shared<TextField>(w, h);
    f->x = x;
    f->y = y;
    if (parent) parent->insert(f);
    return f;
}

// Puts the caret at the end with nothing selected. It sends no event, so a listener may call it
// without setting off another.
void TextField::setText(const std::string& t) {
    text_ = oneLine(t);
    caret_ = anchor_ = text_.size();
    refresh();
}

// Ids only count up, so the id of a removed listener is not given out again.
ListenerId TextField::addInputListener(TextFieldListener fn) {
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
}

void TextField::removeInputListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void TextField::send(const std::string& phase, const std::string& oldText, const std::string& added,
                     size_t start) {
    // The event carries the text as it is now, even if it is delivered after further changes.
    pending_.push_back({phase, text_, oldText, added, start, this});
    // An event that a listener causes (a field that ends when its submission closes the
    // keyboard) follows the one being told, for every listener.
    if (sending_) return;
    sending_ = true;
    // The field may be removed by a listener: keep it for the dispatch.
    auto keep = shared_from_this();
    while (!pending_.empty()) {
        // Taken off the queue before any listener runs, since listeners may add events to it.
        TextFieldEvent e = std::move(pending_.front());
        pending_.pop_front();
        // Walks a copy because listeners may add or remove entries. The check against the real
        // list skips one removed in the meantime; one added now first hears the next event.
        auto listeners = listeners_;
        for (auto& l : listeners) {
            bool live = std::any_of(listeners_.begin(), listeners_.end(),
                                    [&](const Entry& o) { return o.id == l.id; });
            if (live) l.fn(e);
        }
    }
    sending_ = false;
}

void TextField::replaceSelection(const std::string& s) {
    const std::string added = oneLine(s);
    const size_t from = selectionStart(), to = selectionEnd();
    // Nothing to insert and nothing selected means no event, as with backspace at the start of the
    // text.
    if (added.empty() && from == to) return;
    std::string old = text_;
    // With "hello", selection 1 to 3 and "a" added, the text becomes "halo" and the caret goes to
    // 2. The event gives 1 as its start.
    text_.replace(from, to - from, added);
    caret_ = anchor_ = from + added.size();
    refresh();
    send("editing", old, added, from);
}

void TextField::typeText(const std::string& s) {
    composition_.clear();
    replaceSelection(s);
    // Needed because replaceSelection returns early when nothing changes, which would leave the
    // old composition on display.
    refresh();
}

// Leaves text_ alone and sends no event; an empty string ends the composition.
void TextField::compose(const std::string& s) {
    composition_ = oneLine(s);
    refresh();
}

// The offset must lie between characters. With extend the anchor stays behind, so the selection
// grows or shrinks with the caret.
void TextField::moveCaret(size_t to, bool extend) {
    caret_ = to;
    if (!extend) anchor_ = to;
    refresh();
}

// Returns true when the key was used up here. Plain letters return false, as their text comes in
// through typeText.
bool TextField::editKey(int keycode, int mods) {
    // While the IME composes, its keys are its own.
    if (!composition_.empty()) return true;
    const bool shift = mods & KMOD_SHIFT;
    const bool command = mods & (KMOD_CTRL | KMOD_GUI);
    const bool selected = selectionStart() != selectionEnd();
    switch (keycode) {
        case SDLK_LEFT:
            // With a selection, a plain arrow goes to the selection's edge instead of moving by
            // one character.
            if (selected && !shift)
                moveCaret(selectionStart(), false);
            else
                moveCaret(prevChar(text_, caret_), shift);
            return true;
        case SDLK_RIGHT:
            if (selected && !shift)
                moveCaret(selectionEnd(), false);
            else
                moveCaret(nextChar(text_, caret_), shift);
            return true;
        case SDLK_HOME:
        case SDLK_UP:
            moveCaret(0, shift);
            return true;
        case SDLK_END:
        case SDLK_DOWN:
            moveCaret(text_.size(), shift);
            return true;
        case SDLK_BACKSPACE:
            // Selects the character before the caret and then deletes it as any selection. At the
            // start the anchor equals the caret, so nothing happens.
            if (!selected) anchor_ = prevChar(text_, caret_);
            replaceSelection("");
            return true;
        case SDLK_DELETE:
            if (!selected) anchor_ = nextChar(text_, caret_);
            replaceSelection("");
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            send("submitted");
            return true;
        default:
            break;
    }
    if (!command) return false;
    switch (keycode) {
        case SDLK_a:
            anchor_ = 0;
            moveCaret(text_.size(), true);
            return true;
        case SDLK_c:
        case SDLK_x:
            if (selected) {
                std::string part =
                    text_.substr(selectionStart(), selectionEnd() - selectionStart());
                // Cutting removes the text only after the copy succeeded, so a clipboard failure
                // loses nothing.
                if (SDL_SetClipboardText(part.c_str()) != 0)
                    console(std::string("text field: cannot copy: ") + SDL_GetError());
                else if (keycode == SDLK_x)
                    replaceSelection("");
            }
            return true;
        case SDLK_v:
            if (char* clip = SDL_GetClipboardText()) {
                // Copied so that SDL's buffer can be freed before replaceSelection runs the
                // listeners.
                std::string pasted = clip;
                SDL_free(clip);
                replaceSelection(pasted);
            }
            return true;
        default:
            return false;
    }
}

void TextField::focusChanged(bool focused) {
    // A repeated state is ignored, so "began" and "ended" take turns.
    if (focused == focused_) return;
    focused_ = focused;
    // An unfinished composition is dropped when the focus changes; it does not go into the text.
    composition_.clear();
    if (focused) {
        // Text input needs SDL's video and events running, also in a headless run.
        if (auto* rt = Runtime::current()) rt->ensureWindow();
        SDL_StartTextInput();
        // SDL opens the on-screen keyboard with text input where it has one.
        static bool told = false;
        if (SDL_GetNumTouchDevices() > 0 && !SDL_HasScreenKeyboardSupport() && !told) {
            told = true;
            console("text field: this touch screen has no on-screen keyboard");
        }
        // The IME's candidate window opens by the field.
        Point a = localToContent(-w_ / 2, -h_ / 2), b = localToContent(w_ / 2, h_ / 2);
        // SDL takes the rectangle in window coordinates, so both corners are converted before the
        // size is taken from them.
        if (auto* rt = Runtime::current()) {
            a = rt->contentToWindowPoint(a);
            b = rt->contentToWindowPoint(b);
        }
        SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                   static_cast<int>(b.y - a.y)};
        SDL_SetTextInputRect(&r);
    } else {
        SDL_StopTextInput();
    }
    refresh();
    // Sent last, so listeners find the focus state and the drawing already up to date.
    send(focused ? "began" : "ended");
}

void TextField::onRemoved() {
    // Cleared before the focus is given up, so an "ended" sent because of that reaches no
    // listener.
    listeners_.clear();
    if (focused_)
        if (auto* in = input()) in->setKeyboardFocus(nullptr);
    Group::onRemoved();
}

void TextField::refresh() {
    // With "abcd", the caret at 2 and "xy" being composed, the line is "abxycd" and the caret is
    // drawn at 4, after the composition.
    const std::string before = text_.substr(0, caret_);
    const std::string line = before + composition_ + text_.substr(caret_);
    const size_t caretAt = before.size() + composition_.size();
    const std::string file = textFontFile(kSystemFont, line);
    const double size = shown_->fontSize();
    // A field 200 wide leaves 192 for text; one narrower than both paddings leaves 0, not a
    // negative width.
    const double room = std::max(0.0, w_ - 2 * kPadding);
    // Width of the line's bytes [from, to).
    auto span = [&](size_t from, size_t to) {
        return to <= from ? 0.0 : measureText(file, size, line.substr(from, to - from), 0).first;
    };
    // The line scrolls by whole characters so that the caret stays inside the field.
    first_ = std::min(first_, caretAt);
    while (first_ < caretAt && span(first_, caretAt) > room) first_ = nextChar(line, first_);
    // Takes in whole characters from first_ for as long as they fit.
    size_t last = first_;
    while (last < line.size() && span(first_, nextChar(line, last)) <= room)
        last = nextChar(line, last);
    // Keeps the caret within the visible part and last no less than first_, which the clamp below
    // requires.
    last = std::max(last, caretAt);
    shown_->setText(line.substr(first_, last - first_));
    // x of a byte of the line, held to the visible part.
    auto at = [&](size_t bytes) {
        return shown_->x + span(first_, std::clamp(bytes, first_, last));
    };
    const double caretX = at(caretAt);
    caretMark_->x = caretX;
    caretMark_->isVisible = focused_;
    // The selection is of the text, which is the line when nothing is composed.
    const size_t from = selectionStart(), to = selectionEnd();
    selection_->isVisible = focused_ && from != to && composition_.empty();
    if (selection_->isVisible) {
        double x0 = at(from), x1 = at(to);
        // The rectangle is placed by its middle: from 30 to 70 it is 40 wide with x at 50.
        selection_->setWidth(std::max(1.0, x1 - x0));
        selection_->x = (x0 + x1) / 2;
    }
    underline_->isVisible = !composition_.empty();
    if (underline_->isVisible) {
        double x0 = at(before.size());
        underline_->x = x0;
        // The underline was made 1 point long, so its scale is its length in points.
        underline_->xScale = std::max(1.0, caretX - x0);
    }
}

}  // namespace engine
