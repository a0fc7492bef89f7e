#pragma once
// The native single-line text field: an editable line of text drawn by the engine and fed by
// SDL's text input. It takes typed text and IME compositions (Chinese input methods show their
// composition underlined at the caret until it is committed), moves the caret and selects by
// keyboard, and copies, cuts and pastes through SDL's clipboard. Only the field that holds the
// keyboard focus (Input::setKeyboardFocus) receives text; on a touch screen taking the focus asks
// SDL for the on-screen keyboard.
//
// Events, to the field's input listeners:
//   "began"     the field took the keyboard focus
//   "editing"   its text changed by the player (typing, deleting, cutting, pasting)
//   "submitted" the player pressed Return
//   "ended"     the field lost the keyboard focus
// Setting the text from code sends nothing.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

class TextField;

struct TextFieldEvent {
    std::string phase;  // "began", "editing", "submitted" or "ended"
    std::string text;   // the field's text after the change
    // "editing" only: the text before the change, the characters put in (empty for a deletion)
    // and the byte offset where the change starts.
    std::string oldText, newCharacters;
    size_t startPosition = 0;
    TextField* target = nullptr;
};
using TextFieldListener = std::function<void(const TextFieldEvent&)>;

class TextField : public Group {
  public:
    // A field of w x h points centred on its origin; the text's size follows the height.
    TextField(double w, double h);

    const std::string& text() const { return text_; }
    // Replaces the text, puts the caret at its end and clears the selection; sends no event.
    // Line breaks become spaces: the field holds one line.
    void setText(const std::string& t);

    // Caret and selection as byte offsets into the text (always on character boundaries); the
    // selection runs between the anchor and the caret.
    size_t caret() const { return caret_; }
    size_t selectionStart() const { return std::min(anchor_, caret_); }
    size_t selectionEnd() const { return std::max(anchor_, caret_); }
    // The IME's uncommitted composition, shown at the caret.
    const std::string& composition() const { return composition_; }
    bool hasKeyboardFocus() const { return focused_; }
    // The part of the line (text and composition) that fits the field around the caret.
    const std::string& visibleText() const { return shown_->text(); }
    double caretX() const { return caretMark_->x; }

    ListenerId addInputListener(TextFieldListener fn);
    void removeInputListener(ListenerId id);

    // Fed by the input queue while the field has the keyboard focus.
    void typeText(const std::string& s);  // committed text (replaces the selection)
    void compose(const std::string& s);   // the composition so far; empty when it ends
    // An editing key (SDL key code and modifiers); true when the field used it.
    bool editKey(int keycode, int mods);
    // Called by Input when the keyboard focus comes or goes.
    void focusChanged(bool focused);

    double width() const override { return w_; }
    double height() const override { return h_; }

  protected:
    void onRemoved() override;

  private:
    void replaceSelection(const std::string& s);
    void moveCaret(size_t to, bool extend);
    void send(const std::string& phase, const std::string& oldText = {},
              const std::string& added = {}, size_t start = 0);
    void refresh();

    double w_, h_;
    std::string text_, composition_;
    size_t caret_ = 0, anchor_ = 0;
    size_t first_ = 0;  // the first byte of the line that shows
    bool focused_ = false;
    std::shared_ptr<RectObject> bg_, selection_, caretMark_;
    std::shared_ptr<TextObject> shown_;
    std::shared_ptr<LineObject> underline_;
    struct Entry {
        ListenerId id;
        TextFieldListener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId next_ = 1;
    std::deque<TextFieldEvent> pending_;
    bool sending_ = false;
};

std::shared_ptr<TextField> newTextField(Group* parent, double x, double y, double w, double h);

}  // namespace engine
