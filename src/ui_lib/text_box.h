#pragma once
// Text boxes: the static text box, a box with a left-aligned text that must fit, and the text
// box, whose text the player types. A tap on a text box gives the keyboard to its hidden native
// field; the box draws the field's text itself, with a blinking caret while editing. A text
// wider than the box less 10 points is refused and the previous text stays.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/text_field.h"
#include "ui_lib/check_box.h"
#include "ui_lib/widget.h"

namespace ui_lib {

struct StaticTextOptions {
    std::optional<std::string> img;  // the box as an image, else a rectangle
    double width = 100, height = 40;
    engine::Color bg_color{255, 255, 255};
    double bg_stroke = 2;
    engine::Color bg_s_color{0, 0, 0};
    std::optional<std::string> default_;
    double size = 24;
    engine::Color txt_color{0, 0, 0};
};

class StaticText : public Widget {
  public:
    engine::DisplayPtr bg;
    std::shared_ptr<engine::TextObject> display_txt;

    void init(const StaticTextOptions& o);
    virtual void setText(const std::string& t);
    engine::DisplayObject* background() const override { return bg.get(); }

  protected:
    // The fit rule: shows t when it fits the box, else keeps the previous text; false when
    // refused.
    bool fit(const std::string& t);
    virtual void placeCaret() {}
};

std::shared_ptr<StaticText> newStaticText(const StaticTextOptions& o);

class TextBox;
using TextEditCallback = std::function<void(const std::any& owner, const std::string& text)>;
using TextSubmitCallback = std::function<void(const std::any& owner, const ValueReport& report)>;

struct TextBoxOptions : StaticTextOptions {
    ReportKeys keys;
    std::any object;
    TextEditCallback onEdit;
    TextSubmitCallback onSubmit;
};

class TextBox : public StaticText {
  public:
    std::shared_ptr<engine::TextField> input_box;  // hidden; holds the typed text
    std::shared_ptr<InputDisplay> input_display;   // the caret while editing
    std::any object;
    TextEditCallback onEdit;
    TextSubmitCallback onSubmit;

    void init(const TextBoxOptions& o);
    bool touch(const engine::TouchEvent& e);
    // The field's events.
    void userInput(const engine::TextFieldEvent& e);
    // The field takes the text, then the fit rule.
    void setText(const std::string& t) override;
    bool hasDisable() const override { return true; }
    void enable() override;
    void disable() override;
    // Removes the caret and the field with its listener, then the box.
    void cleanUp() override;

  protected:
    void placeCaret() override;

  private:
    void removeCaret();
    ReportKeys keys_;
    TapPress press_;
    bool editing_ = false;
    engine::ListenerId touchListener_ = 0, fieldListener_ = 0;
};

std::shared_ptr<TextBox> newTextBox(const TextBoxOptions& o);

}  // namespace ui_lib
