/*
 * Builds a panel from a list of elements and moves its content under a dragging finger. init makes
 * the background, places the widgets in scroll_area, derives the limits of that area's position
 * from the content's size, then sets up the mask and the touch listener. Widgets come from
 * makeWidget, which looks the type up in a table of factories. The start position and the drags
 * both go through scrollTo, so the limits must be set before either. panel_x and panel_y record
 * scroll_area's position, not the panel's own x and y.
 */
#include "ui_lib/scrolling_panel.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/log.h"

namespace ui_lib {

namespace {

// kGap is the height of a gap that gives no size. kSpacing follows each widget in a row or column
// and also widens the scroll range.
constexpr double kGap = 20, kSpacing = 10;
constexpr const char* kMask = "art/basic_mask.png";

template <typename O>
O optionsOf(const PanelElement& e) {
    // get_if gives null when the variant holds another type, so mismatched options end as a
    // default O instead of an exception.
    if (auto* o = std::get_if<O>(&e.options)) return *o;
    return O{};
}

using Factory = std::function<std::shared_ptr<Widget>(const PanelElement&)>;

const std::map<std::string, Factory>& factories() {
    // Built on the first call and shared by later ones. A new widget type needs an entry here, and
    // its options type in WidgetOptions.
    static const std::map<std::string, Factory> f = {
        {"check_box",
         [](const PanelElement& e) { return newCheckBox(optionsOf<CheckBoxOptions>(e)); }},
        {"check_list",
         [](const PanelElement& e) { return newCheckList(optionsOf<ListOptions>(e)); }},
        {"radio_list",
         [](const PanelElement& e) { return newRadioList(optionsOf<ListOptions>(e)); }},
        {"input_display",
         [](const PanelElement& e) {
             auto o = optionsOf<InputDisplayOptions>(e);
             return newInputDisplay(o.height, o.rate);
         }},
        {"label", [](const PanelElement& e) { return newLabel(optionsOf<LabelOptions>(e)); }},
        {"num_stepper",
         [](const PanelElement& e) { return newNumStepper(optionsOf<NumStepperOptions>(e)); }},
        {"num_stepper2",
         [](const PanelElement& e) { return newNumStepper2(optionsOf<NumStepperOptions>(e)); }},
        {"slider_val",
         [](const PanelElement& e) { return newSliderVal(optionsOf<SliderValOptions>(e)); }},
        {"static_text",
         [](const PanelElement& e) { return newStaticText(optionsOf<StaticTextOptions>(e)); }},
        {"text_box",
         [](const PanelElement& e) { return newTextBox(optionsOf<TextBoxOptions>(e)); }},
        {"table_num_steppers",
         [](const PanelElement& e) {
             return newTableNumSteppers(optionsOf<TableNumSteppersOptions>(e));
         }},
        {"table_text_boxes",
         [](const PanelElement& e) {
             return newTableTextBoxes(optionsOf<TableTextBoxesOptions>(e));
         }},
    };
    return f;
}

}  // namespace

std::shared_ptr<Widget> makeWidget(const PanelElement& e) {
    auto it = factories().find(e.type);
    if (it == factories().end()) {
        engine::console("scrolling panel: no widget called \"" + e.type + "\"; skipped");
        return nullptr;
    }
    return it->second(e);
}

std::shared_ptr<ScrollingPanel> newScrollingPanel(const std::optional<ScrollingPanelOptions>& o,
                                                  const std::optional<PanelPosition>& start) {
    auto p = std::make_shared<ScrollingPanel>();
    p->init(o, start);
    return p;
}

void ScrollingPanel::init(const std::optional<ScrollingPanelOptions>& options,
                          const std::optional<PanelPosition>& start) {
    if (!options) return;
    const ScrollingPanelOptions& o = *options;
    if (o.bg_img) {
        bg = engine::newImage(this, *o.bg_img);
        bg->x = bg->y = 0;
    } else {
        bg = box(this, o.width, o.height, o.color, o.stroke, o.s_color);
    }
    const double pw = bg->width(), ph = bg->height();
    scroll_area = std::make_shared<ScrollArea>();
    insert(scroll_area);
    // The area's origin goes to the panel's top left corner, so widgets are placed from 0 to pw
    // and from 0 to ph.
    scroll_area->x = -pw / 2;
    scroll_area->y = -ph / 2;

    const bool free = o.type == "free", horizontal = o.type == "horizontal";
    double cursorX = 0, cursorY = 0, contentW = 0, contentH = 0;
    for (const auto& e : o.elements) {
        if (e.type == "gap") {
            cursorY += e.size.value_or(kGap);
            contentH += e.size.value_or(kGap);
            continue;
        }
        auto w = makeWidget(e);
        if (!w) continue;
        if (e.disable && w->hasDisable()) w->disable();
        // A widget with a background is measured by it alone, so parts beside it, such as a
        // slider's value text, take no room in the layout.
        const engine::DisplayObject* sized = w->background() ? w->background() : w.get();
        const double ww = sized->width(), wh = sized->height();
        if (free) {
            w->x = e.x;
            w->y = e.y;
        } else if (horizontal) {
            w->y = ph / 2;
            w->x = cursorX + ww / 2;
            cursorX += ww + kSpacing;
        } else {
            // Widgets are placed by their centres, the cursor marks the next top edge. Heights of
            // 40 and 60 give y = 20, cursor 50, then y = 80, cursor 120.
            w->x = pw / 2;
            w->y = cursorY + wh / 2;
            cursorY += wh + kSpacing;
            contentH += wh + kSpacing;
            contentW = std::max(contentW, ww);
        }
        scroll_area->insert(w);
        elements.push_back(w);
    }
    // A total still at 0 was not counted by the loop, as in a free panel without gaps, so the
    // group's measured size stands in.
    if (contentW == 0) contentW = scroll_area->width();
    if (contentH == 0) contentH = scroll_area->height();
    auto& a = *scroll_area;
    a.max_x = a.x;
    // The area starts at its maximum and scrolls towards the minimum. With ph = 600 and contentH =
    // 900, y runs from -300 down to -610; with contentH = 500 the formula gives -210, so min takes
    // -300 and nothing scrolls. The minimum must not exceed the maximum, as std::clamp requires.
    a.min_x = std::min(a.x - contentW + pw - kSpacing, a.max_x);
    a.max_y = a.y;
    a.min_y = std::min(a.y - contentH + ph - kSpacing, a.max_y);
    if (start) scrollTo(start->x, start->y);
    panel_x = a.x;
    panel_y = a.y;

    mask = engine::newMask(kMask);
    maskScaleX = pw / 640;
    maskScaleY = ph / 960;
    maskX = maskY = 0;
    // The listener holds a weak pointer, since a shared one stored in the panel's own listener
    // would keep the panel alive. shared_from_this needs an existing shared_ptr owner, so init
    // can't run from a constructor.
    std::weak_ptr<ScrollingPanel> self =
        std::static_pointer_cast<ScrollingPanel>(shared_from_this());
    listener_ = addTouchListener([self](const engine::TouchEvent& e) {
        auto p = self.lock();
        return p && p->touch(e);
    });
}

void ScrollingPanel::scrollTo(double x, double y) {
    auto& a = *scroll_area;
    a.x = std::clamp(x, a.min_x, a.max_x);
    a.y = std::clamp(y, a.min_y, a.max_y);
}

bool ScrollingPanel::touch(const engine::TouchEvent& e) {
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (!press_.begin(this, e)) return false;
            startX_ = e.x;
            startY_ = e.y;
            areaX_ = scroll_area->x;
            areaY_ = scroll_area->y;
            return true;
        case engine::TouchPhase::Moved:
            if (!press_.owns(e)) return false;
            // The target is the area's position at the press plus the finger's whole movement
            // since then, so clamping at a limit adds up no error over a drag.
            scrollTo(areaX_ + e.x - startX_, areaY_ + e.y - startY_);
            panel_x = scroll_area->x;
            panel_y = scroll_area->y;
            return true;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!press_.owns(e)) return false;
            press_.end();
            panel_x = scroll_area->x;
            panel_y = scroll_area->y;
            return true;
    }
    return false;
}

void ScrollingPanel::setPos(std::optional<double> px, std::optional<double> py) {
    if (px) x = *px;
    if (py) y = *py;
    maskX = maskY = 0;
}

void ScrollingPanel::movePos(std::optional<double> dx, std::optional<double> dy) {
    x += dx.value_or(0);
    y += dy.value_or(0);
    maskX = x;
    maskY = y;
}

void ScrollingPanel::cleanUp() {
    // Each widget's own cleanUp runs first, because a widget may hold more than its display
    // object: a text box also removes its native field and listeners.
    for (auto& w : elements) w->cleanUp();
    elements.clear();
    removeSelf();
}

}  // namespace ui_lib
