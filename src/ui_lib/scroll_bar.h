#pragma once
// The knob slider: a bar with a knob that the player drags along it. After every movement of the
// finger on the knob it reports where the knob is on the bar, as a fraction from 0 (left, or top
// when vertical) to 1. The knob follows the finger's movement, not its position.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"

namespace ui_lib {

using ScrollBarCallback = std::function<void(const std::any& object, double fraction)>;

// The bar and its knob, as every knob slider takes them.
struct BarLooks {
    // The bar: an image, or a rectangle of width x height.
    std::optional<std::string> bg;
    double width = 0, height = 0;
    engine::Color bg_color{255, 255, 255};
    // The knob: an image, or a circle.
    std::optional<std::string> slider;
    double radius = 0;
    engine::Color slider_color{255, 255, 255};
    bool vertical = false;
};

struct ScrollBarOptions : BarLooks {
    // The knob's start as a fraction of the bar (not clamped); absent: the middle.
    std::optional<double> default_val;
    // Both must be set for anything to be reported.
    std::any object;
    ScrollBarCallback callback;
};

class ScrollBar : public engine::Group {
  public:
    engine::DisplayPtr bg;      // centred on the slider's origin
    engine::DisplayPtr slider;  // the knob, in front of the bar
    bool vertical = false;
    std::any object;
    ScrollBarCallback callback;
    // The finger's x (y when vertical) at the last touch event on the knob.
    std::optional<double> prev_val;

    void init(const ScrollBarOptions& options);
    // Moves the knob and reports; never handles the touch, so it also reaches what is below.
    bool touch(const engine::TouchEvent& e);
    void cleanUp();
};

std::shared_ptr<ScrollBar> newScrollBar(const ScrollBarOptions& options);

// What the knob sliders share. The bar (centred on the parent's origin) and the knob in front of
// it, from the options' looks, the knob in the middle.
void makeBarAndKnob(engine::Group& parent, const BarLooks& o, engine::DisplayPtr& bar,
                    engine::DisplayPtr& knob);
// Puts the knob at the fraction of the bar (not clamped).
void placeKnob(const engine::DisplayObject& bar, engine::DisplayObject& knob, bool vertical,
               double fraction);
// Moves the knob by the finger's movement, held within the bar; returns where it is as a
// fraction of the bar (0 for a bar of no length).
double moveKnob(const engine::DisplayObject& bar, engine::DisplayObject& knob, bool vertical,
                double delta);

}  // namespace ui_lib
