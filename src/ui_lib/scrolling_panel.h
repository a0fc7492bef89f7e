#pragma once
// The scrolling panel: a masked panel that lays out widgets and gaps from a list (freely, in a
// row or in a column) and scrolls its content when dragged, within limits that keep the content
// over the panel.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui_lib/check_box.h"
#include "ui_lib/check_list.h"
#include "ui_lib/num_stepper.h"
#include "ui_lib/scrolling_list.h"
#include "ui_lib/slider_val.h"
#include "ui_lib/tables.h"
#include "ui_lib/text_box.h"
#include "ui_lib/widget.h"

namespace ui_lib {

struct InputDisplayOptions {
    double height = 100, rate = 1;
};

// The options of any widget a panel can make.
using WidgetOptions =
    std::variant<std::monostate, CheckBoxOptions, ListOptions, InputDisplayOptions, LabelOptions,
                 NumStepperOptions, SliderValOptions, StaticTextOptions, TextBoxOptions,
                 TableNumSteppersOptions, TableTextBoxesOptions>;

struct PanelElement {
    // "gap", or the name of a widget module ("check_box", "check_list", "radio_list",
    // "input_display", "label", "num_stepper", "num_stepper2", "slider_val", "static_text",
    // "text_box", "table_num_steppers", "table_text_boxes"). Options that do not belong to the
    // widget leave it with its defaults.
    std::string type;
    std::optional<double> size;  // of a gap (20)
    double x = 0, y = 0;         // in a free panel
    bool disable = false;
    WidgetOptions options;
};

struct ScrollingPanelOptions {
    std::optional<std::string> bg_img;
    double width = 200, height = 600;
    engine::Color color{255, 255, 255};
    double stroke = 2;
    engine::Color s_color{0, 0, 0};
    std::string type = "vertical";  // "free", "horizontal", anything else vertical
    std::vector<PanelElement> elements;
};

struct PanelPosition {
    double x = 0, y = 0;
};

class ScrollArea : public ScrollingList {
  public:
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

class ScrollingPanel : public Widget {
  public:
    engine::DisplayPtr bg;
    std::shared_ptr<ScrollArea> scroll_area;
    std::vector<std::shared_ptr<Widget>> elements;
    double panel_x = 0, panel_y = 0;

    void init(const std::optional<ScrollingPanelOptions>& o,
              const std::optional<PanelPosition>& start);
    bool touch(const engine::TouchEvent& e);
    // Moves the panel (either coordinate may be absent) and puts the mask back on it.
    void setPos(std::optional<double> x, std::optional<double> y);
    // Moves the panel by the amounts; the mask's offset becomes the panel's new position.
    void movePos(std::optional<double> dx, std::optional<double> dy);
    engine::DisplayObject* background() const override { return bg.get(); }
    // Cleans up every widget it made, then itself.
    void cleanUp() override;

  private:
    void scrollTo(double x, double y);
    Press press_;
    double startX_ = 0, startY_ = 0, areaX_ = 0, areaY_ = 0;
    engine::ListenerId listener_ = 0;
};

std::shared_ptr<ScrollingPanel> newScrollingPanel(
    const std::optional<ScrollingPanelOptions>& o,
    const std::optional<PanelPosition>& start = std::nullopt);

// Makes the widget a panel element names; null (with a console line) for an unknown type.
std::shared_ptr<Widget> makeWidget(const PanelElement& e);

}  // namespace ui_lib
