#pragma once
// Number steppers: a number box with "+" and "-" buttons. The first stacks its buttons on the
// box's right and repeats while the finger drags away from the button it pressed (faster the
// farther it goes); the second sits between its buttons and repeats, faster and faster, for as
// long as a button is held. Each step starts from the number the box shows and stays within the
// range; every step is shown and reported.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bitmap_text/bitmap_text.h"
#include "ui_lib/button.h"
#include "ui_lib/widget.h"

namespace ui_lib {

struct NumStepperOptions {
    double bg_width = 50, bg_height = 25;
    engine::Color bg_color{255, 255, 255};
    double bg_stroke = 1;
    engine::Color bg_s_color{0, 0, 0};
    double btn_width = 25, btn_height = 15;
    engine::Color btn_color{255, 255, 255};
    double stroke = 1;
    engine::Color stroke_color{0, 0, 0};
    engine::Color down_color{55, 55, 55};
    std::string up_label = "+", dn_label = "-";
    double size = 24;  // of the value text
    // The first value shown: default_val for the first stepper, default for the second.
    std::optional<double> default_val, default_;
    double range_min = 0, range_max = 1, increment = 0.1;
    double update_rate = 200;        // ms between repeated steps (first stepper)
    double movement_threshold = 10;  // points of drag before it repeats (first stepper)
    ReportKeys keys;
    std::any object;  // must be set, with callback, for steps to be reported
    ValueCallback callback;
    std::function<void(Widget& stepper)> onEnd;  // second stepper: the press ended
};

class StepperBase : public Widget {
  public:
    ~StepperBase() override { stopRepeat(); }
    std::shared_ptr<engine::RectObject> bg;
    std::shared_ptr<Button> upBtn, dnBtn;
    std::shared_ptr<engine::TextObject> valText;
    std::any object;
    ValueCallback callback;

    double value() const;  // the number shown
    void setText(double v);
    engine::DisplayObject* background() const override { return bg.get(); }
    void cleanUp() override;  // stops the auto-repeat
    // The button's step: the shown number moved by amount (up or down), clamped to the range,
    // shown and reported.
    void autoIncrement(double amount = 1);
    void autoDecrement(double amount = 1);
    virtual bool touch(Button& button, const engine::TouchEvent& e) = 0;

  protected:
    void build(const NumStepperOptions& o, double startValue, bool stacked);
    void step(bool up, double amount);
    void startRepeat();
    void stopRepeat();
    virtual void repeat(uint64_t now) = 0;

    NumStepperOptions o_;
    Press press_;
    bool up_ = true;
    engine::ListenerId frame_ = 0;
};

class NumStepper : public StepperBase {
  public:
    void init(const NumStepperOptions& o) { build(o, o.default_val.value_or(0), true); }
    bool touch(Button& button, const engine::TouchEvent& e) override;

  private:
    void repeat(uint64_t now) override;
    double startY_ = 0, factor_ = 0;
    uint64_t last_ = 0;
};

class NumStepper2 : public StepperBase {
  public:
    static constexpr double def_update_rate = 200;
    void init(const NumStepperOptions& o) { build(o, o.default_.value_or(0), false); }
    bool touch(Button& button, const engine::TouchEvent& e) override;
    // Also writes the value on the console.
    void setText(double v);

  private:
    void repeat(uint64_t now) override;
    uint64_t start_ = 0, last_ = 0;
    double interval_ = def_update_rate, factor_ = 1;
};

std::shared_ptr<NumStepper> newNumStepper(const NumStepperOptions& o);
std::shared_ptr<NumStepper2> newNumStepper2(const NumStepperOptions& o);

}  // namespace ui_lib
