#pragma once
// The touch button: a normal and a pressed look (two images, or two rectangles with an optional
// bitmap-text label) that tells its owner when a press begins and ends. A press survives small
// finger movements and is dropped without a callback when the finger strays more than 12 points
// from where it went down, unless dragging is allowed. A release anywhere ends the press.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bitmap_text/bitmap_text.h"
#include "engine/display.h"

namespace ui_lib {

// Called with the button's owner and the touch event (whose target is the button).
using ButtonCallback = std::function<void(const std::any& object, const engine::TouchEvent&)>;

struct ButtonOptions {
    // Both images give an image button; otherwise the button is two rectangles.
    std::optional<std::string> img, down_img;
    double width = 100, height = 60;
    engine::Color color{200, 200, 200};
    engine::Color down_color{127, 127, 127, 127};
    engine::Color s_color{0, 0, 0};
    double stroke = 5;
    // Label of a rectangle button.
    std::optional<std::string> text;
    std::string textFont = "default";
    engine::Color textColor{255, 255, 255};
    std::string textAlign = "left";
    std::optional<double> textWidth;  // default: the rectangles' width less a margin of 5 a side
    bool allowDrag = false;
    ButtonCallback onBegin, onEnd;
    std::any object;
};

class Button : public engine::Group {
  public:
    // The looks; the label of a rectangle button with a text.
    engine::DisplayPtr default_, down;
    std::shared_ptr<bitmap_text::BitmapText> txt;

    // Read when they are used, so they may be set after the button is made.
    bool allowDrag = false;
    ButtonCallback onBegin, onEnd;
    std::any object;

    bool hasFocus = false;  // a press is held
    double start_x = 0, start_y = 0;
    bool disabled = false;

    // Builds the looks and starts listening. Without options the button stays an empty group
    // that ignores touches.
    void init(const std::optional<ButtonOptions>& options);
    bool touch(const engine::TouchEvent& e);
    // A disabled button ignores touches; a press held at that moment is dropped without a
    // callback, so that the button is idle when it is enabled again.
    void disable();
    void enable();
    // Stops listening and takes the button with its looks and label off the display.
    void cleanUp();

  private:
    void showPressed(bool pressed);
    void listen();
    engine::ListenerId listener_ = 0;
    int64_t pressId_ = 0;
};

std::shared_ptr<Button> newButton(const std::optional<ButtonOptions>& options);

}  // namespace ui_lib
