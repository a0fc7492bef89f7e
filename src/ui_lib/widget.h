#pragma once
// What the data-entry widgets share: the widget base the scrolling panel lays out, the value
// report, the tap pattern, and the looks (system-font texts, stroked rectangles).
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/display.h"

namespace ui_lib {

// Every data-entry widget is a display group with these operations.
class Widget : public engine::Group {
  public:
    // Removes what the widget made, then the widget.
    virtual void cleanUp() { removeSelf(); }
    // Widgets that can stop listening to touches say so.
    virtual bool hasDisable() const { return false; }
    virtual void disable() {}
    virtual void enable() {}
    // The widget's box, which gives its size in a scrolling panel; null when it has none.
    virtual engine::DisplayObject* background() const { return nullptr; }
};

// The record handed to a value callback: the new value (a number for steppers and sliders, the
// shown text for a text box) and the widget's key, sub_key and input_type.
struct ValueReport {
    std::variant<double, std::string> text;
    std::optional<std::string> key, sub_key;
    std::string input_type = "default";
};
using ValueCallback = std::function<void(Widget& widget, const ValueReport& report)>;

// Names a widget reports under (copied from its options).
struct ReportKeys {
    std::optional<std::string> key, sub_key;
    std::optional<std::string> input_type;
    ValueReport report(std::variant<double, std::string> value) const {
        return {std::move(value), key, sub_key, input_type.value_or("default")};
    }
};

// Text in the bold system font, black unless a colour is given, centred on its origin.
std::shared_ptr<engine::TextObject> systemText(engine::Group* parent, const std::string& text,
                                               double size, engine::Color color = {0, 0, 0});
// A w x h rectangle centred on its origin, filled and stroked.
std::shared_ptr<engine::RectObject> box(engine::Group* parent, double w, double h,
                                        engine::Color fill, double stroke,
                                        engine::Color strokeColor);

// Gives or releases (obj null) the touch focus of a finger.
void setTouchFocus(engine::DisplayObject* obj, int64_t id);

// A press held by one finger, with that finger's touch focus on its target.
class Press {
  public:
    // A "began" while no press is held holds it; false otherwise.
    bool begin(engine::DisplayObject* target, const engine::TouchEvent& e);
    // Whether a touch is the held press's finger.
    bool owns(const engine::TouchEvent& e) const { return held_ && e.id == id_; }
    // Lets go and releases the focus.
    void end();
    bool held() const { return held_; }

  private:
    bool held_ = false;
    int64_t id_ = 0;
};

// The tap of check boxes, list items and text boxes: a press begins, is dropped when the finger
// strays more than 12 points, and completes when the finger lifts.
class TapPress {
  public:
    enum class Step { Ignored, Began, Kept, Dropped, Ended, Cancelled };
    // Takes or releases the touch focus for target as the press goes.
    Step touch(engine::DisplayObject* target, const engine::TouchEvent& e);
    bool held() const { return press_.held(); }

  private:
    Press press_;
    double x_ = 0, y_ = 0;
};

}  // namespace ui_lib
