#pragma once
// The value slider: a knob slider over a range of values, with the value shown beside the bar.
// Dragging the knob reports and shows the value; setText moves the knob to a value.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ui_lib/scroll_bar.h"
#include "ui_lib/widget.h"

namespace ui_lib {

// A range end: a number, or "infinite" (-9999 at the bottom, 9999 at the top).
using RangeEnd = std::variant<double, std::string>;

// The bar and knob as the knob slider takes them, and the range.
struct SliderValOptions : BarLooks {
    RangeEnd range_min = 0.0, range_max = 1.0;
    std::optional<double> default_;
    double size = 24;  // of the value text
    ReportKeys keys;
    std::any object;  // must be set, with callback, for values to be reported
    ValueCallback callback;
};

class SliderVal : public Widget {
  public:
    engine::DisplayPtr bg, slider;
    std::shared_ptr<engine::TextObject> valText;
    double range_min = 0, range_max = 1;
    bool vertical = false;
    std::any object;
    ValueCallback callback;

    void init(const SliderValOptions& o);
    bool touch(const engine::TouchEvent& e);
    // Shows the value and puts the knob at its place on the bar (not clamped).
    void setText(double v);
    engine::DisplayObject* background() const override { return bg.get(); }
    void cleanUp() override;

  private:
    // Where a value sits on the bar; the start of the bar when the range has no length.
    double fractionOf(double v) const;
    ReportKeys keys_;
    Press press_;
    double prev_ = 0;
};

std::shared_ptr<SliderVal> newSliderVal(const SliderValOptions& o);

}  // namespace ui_lib
