#include "ui_lib/toolkit_sample.h"

#include <cmath>

#include "bitmap_text/font_maker.h"
#include "engine/runtime.h"

namespace ui_lib {

namespace {

using bitmap_text::fontMaker;
using bitmap_text::TextOptions;

std::string pressesLabel(int n) {
    return "Presses: " + bitmap_text::numberText(n);
}
std::string volumeLabel(double fraction) {
    return "Volume: " + bitmap_text::numberText(std::round(fraction * 100)) + "%";
}

std::shared_ptr<bitmap_text::BitmapText> place(engine::Group& parent,
                                               std::shared_ptr<bitmap_text::BitmapText> t, double x,
                                               double y) {
    t->x = x;
    t->y = y;
    parent.insert(t);
    return t;
}

}  // namespace

std::shared_ptr<ToolkitSample> showToolkitSample(engine::Runtime& rt) {
    auto s = std::make_shared<ToolkitSample>();
    s->root = engine::newGroup(&rt.stage());
    s->root->name = "toolkit sample";
    engine::Group& root = *s->root;
    auto bg = engine::newRect(&root, 0, 0, rt.contentWidth(), rt.contentHeight());
    bg->setFillColor({28, 34, 58});

    // Centred on the middle of the screen, the block straddling its origin.
    place(root, fontMaker().newText("Quillmoor", {"booter_100", {255, 214, 90}, {}, "center"}), 320,
          130);
    place(root, fontMaker().newText("The tower awaits", {"booter_55", {160, 210, 255}}), 40, 230);
    // Right-aligned and anchored by its right edge.
    auto right = fontMaker().newText("Wind magic, right-aligned",
                                     {"booter_40", {255, 160, 120}, {}, "right"});
    right->setReferencePoint(engine::ReferencePoint::CenterRight);
    place(root, right, 600, 300);
    place(root,
          fontMaker().newText("Blown up the tower by his own wind, the squire breaks through "
                              "planks while the dragon climbs behind him.",
                              {"booter_30", {235, 235, 235}, 560}),
          40, 370);
    place(root,
          fontMaker().newText("Centred and wrapped: reach the checkpoint before the dragon "
                              "catches you!",
                              {"default", {190, 255, 170}, 420, "center"}),
          320, 520);

    ButtonOptions b;
    b.width = 280;
    b.height = 90;
    b.color = {70, 110, 200};
    b.down_color = {40, 60, 120, 255};
    b.s_color = {255, 255, 255};
    b.stroke = 4;
    b.text = "Press me";
    b.textFont = "booter_40";
    b.textWidth = 260;
    b.object = s.get();
    b.onEnd = [](const std::any& object, const engine::TouchEvent&) {
        auto* sample = std::any_cast<ToolkitSample*>(object);
        sample->presses->setText(pressesLabel(++sample->pressCount));
    };
    s->button = newButton(b);
    s->button->x = ToolkitSample::kButtonX;
    s->button->y = ToolkitSample::kButtonY;
    root.insert(s->button);
    s->presses = place(root, fontMaker().newText(pressesLabel(0), {"booter_30"}), 40, 790);

    ScrollBarOptions o;
    o.width = ToolkitSample::kSliderWidth;
    o.height = 16;
    o.bg_color = {120, 120, 140};
    o.radius = 24;
    o.slider_color = {255, 214, 90};
    o.object = s.get();
    o.callback = [](const std::any& object, double fraction) {
        auto* sample = std::any_cast<ToolkitSample*>(object);
        sample->fraction = fraction;
        sample->volume->setText(volumeLabel(fraction));
    };
    s->slider = newScrollBar(o);
    s->slider->x = ToolkitSample::kSliderX;
    s->slider->y = ToolkitSample::kSliderY;
    root.insert(s->slider);
    s->volume = place(root, fontMaker().newText(volumeLabel(s->fraction), {"booter_30"}), 40, 920);

    // The screen keeps its record alive until it is taken off the stage.
    s->root->onRemove([keep = s]() mutable { keep.reset(); });
    return s;
}

}  // namespace ui_lib
