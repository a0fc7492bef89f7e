#pragma once
// The toolkit's sample screen: bitmap text in every font with wrapping and alignment, a button
// that counts its presses, a slider that shows its value, and every data-entry widget on a form.
#include <memory>

#include "bitmap_text/bitmap_text.h"
#include "engine/display.h"
#include "ui_lib/button.h"
#include "ui_lib/check_box.h"
#include "ui_lib/check_list.h"
#include "ui_lib/num_stepper.h"
#include "ui_lib/scroll_bar.h"
#include "ui_lib/scrolling_panel.h"
#include "ui_lib/slider_val.h"
#include "ui_lib/tables.h"
#include "ui_lib/text_box.h"

namespace engine {
class Runtime;
}

namespace ui_lib {

struct ToolkitSample {
    // Where the widgets sit (content coordinates), for scripted touches.
    static constexpr double kButtonX = 170, kButtonY = 470;
    static constexpr double kSliderX = 470, kSliderY = 470, kSliderWidth = 260;
    static constexpr double kNameX = 550, kNameY = 660;  // the text box
    static constexpr double kStepperX = 390, kStepperY = 610;

    std::shared_ptr<engine::Group> root;
    std::shared_ptr<Button> button;
    std::shared_ptr<ScrollBar> slider;
    std::shared_ptr<bitmap_text::BitmapText> presses, volume;
    int pressCount = 0;
    double fraction = 0.5;

    // The form.
    std::shared_ptr<Label> heading, soundLabel;
    std::shared_ptr<CheckBox> sound;
    std::shared_ptr<CheckList> aids;
    std::shared_ptr<RadioList> difficulty;
    std::shared_ptr<InputDisplay> caret;
    std::shared_ptr<SliderVal> wind;
    std::shared_ptr<NumStepper> stepper;
    std::shared_ptr<NumStepper2> stepper2;
    std::shared_ptr<StaticText> title;
    std::shared_ptr<TextBox> name;
    std::shared_ptr<TableNumSteppers> tuning;
    std::shared_ptr<TableTextBoxes> address;
    std::shared_ptr<ScrollingPanel> notes;
    // What the form last reported: the squire's name as submitted, and the last value.
    std::string submittedName;
    std::optional<ValueReport> lastReport;
};

// Shows the sample on the stage (the fonts must be loaded). It lives as long as its root group.
std::shared_ptr<ToolkitSample> showToolkitSample(engine::Runtime& rt);

}  // namespace ui_lib
