#pragma once
// The check box: a box that toggles between an off look and an on look at each tap. The look
// swaps as the finger goes down and swaps back when the press is dropped.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui_lib/widget.h"

namespace ui_lib {

using CheckBoxCallback = std::function<void(const std::any& owner, const engine::TouchEvent&)>;

struct CheckBoxOptions {
    // The off and on looks as images (both needed), else two rectangles.
    std::optional<std::string> img, down_img;
    double width = 60, height = 60;
    double stroke = 3;
    engine::Color stroke_color{0, 0, 0};
    engine::Color color{255, 255, 255}, down_color{55, 55, 55};
    bool default_ = false;  // starts on
    std::any object;
    CheckBoxCallback onSelect, onDeselect;
};

class CheckBox : public Widget {
  public:
    engine::DisplayPtr default_, down;  // the off and on looks
    std::any object;
    CheckBoxCallback onSelect, onDeselect;

    void init(const CheckBoxOptions& o);
    bool touch(const engine::TouchEvent& e);
    bool isOn() const { return down && down->isVisible; }
    bool hasDisable() const override { return true; }
    void disable() override;
    void enable() override;
    void cleanUp() override;

  private:
    void swap();
    TapPress press_;
    engine::ListenerId listener_ = 0;
};

std::shared_ptr<CheckBox> newCheckBox(const CheckBoxOptions& o);

// A blinking caret: a black vertical line 5 points wide, centred on its origin, whose visibility
// toggles every rate seconds (a rate of 0 never blinks).
class InputDisplay : public Widget {
  public:
    engine::DisplayPtr line;
    void init(double height, double rate);
    void enterFrame(double seconds);
    void cleanUp() override;  // stops the blinking

  private:
    double rate_ = 1, countdown_ = 1;
    uint64_t last_ = 0;
    engine::ListenerId frame_ = 0;
};

std::shared_ptr<InputDisplay> newInputDisplay(double height = 100, double rate = 1);

// One line of text centred on its origin.
struct LabelOptions {
    std::string text;
    double size = 48;
    engine::Color color{0, 0, 0};
};

class Label : public Widget {
  public:
    std::shared_ptr<engine::TextObject> txt;
    void init(const LabelOptions& o);
};

std::shared_ptr<Label> newLabel(const LabelOptions& o);

}  // namespace ui_lib
