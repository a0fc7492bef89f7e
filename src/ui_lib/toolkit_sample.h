#pragma once
// The start screen until the title menu exists: bitmap text in every font with wrapping and
// alignment, a button that counts its presses and a slider that shows its value.
#include <memory>

#include "bitmap_text/bitmap_text.h"
#include "engine/display.h"
#include "ui_lib/button.h"
#include "ui_lib/scroll_bar.h"

namespace engine {
class Runtime;
}

namespace ui_lib {

struct ToolkitSample {
    // Where the widgets sit (content coordinates), for scripted touches.
    static constexpr double kButtonX = 320, kButtonY = 700;
    static constexpr double kSliderX = 320, kSliderY = 850, kSliderWidth = 400;

    std::shared_ptr<engine::Group> root;
    std::shared_ptr<Button> button;
    std::shared_ptr<ScrollBar> slider;
    std::shared_ptr<bitmap_text::BitmapText> presses, volume;
    int pressCount = 0;
    double fraction = 0.5;
};

// Shows the sample on the stage (the fonts must be loaded). It lives as long as its root group.
std::shared_ptr<ToolkitSample> showToolkitSample(engine::Runtime& rt);

}  // namespace ui_lib
