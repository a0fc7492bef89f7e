#include "ui/widgets.h"

#include <cmath>

#include "bitmap_text/font_maker.h"
#include "common/translations.h"
#include "engine/runtime.h"

namespace ui {

namespace {

// The bitmap fonts come in these sizes; other sizes scale the nearest one.
int fontSizeFor(int size) {
    int best = 30;
    for (int s : {30, 40, 55, 100}) {
        if (std::abs(s - size) < std::abs(best - size)) best = s;
    }
    return best;
}

// An English label is a group holding the bitmap text, which is moved inside it so that the
// group's origin is the point the label was placed by (its left end, middle or right end, and
// its vertical middle).
class BitmapLabel : public engine::Group {
  public:
    std::shared_ptr<bitmap_text::BitmapText> text;
    engine::TextAlign align = engine::TextAlign::Center;

    void place() {
        text->x = text->y = 0;
        engine::Bounds b = text->contentLocalBounds();
        if (b.empty) return;
        double anchor = align == engine::TextAlign::Left    ? b.xMin
                        : align == engine::TextAlign::Right ? b.xMax
                                                            : (b.xMin + b.xMax) / 2;
        text->x = -anchor;
        text->y = -(b.yMin + b.yMax) / 2;
    }
};

}  // namespace

engine::DisplayPtr bitmapLabel(engine::Group* parent, const std::string& text, int size,
                               engine::Color color, engine::TextAlign align, double x, double y) {
    int fontSize = fontSizeFor(size);
    bitmap_text::TextOptions opts;
    opts.textFont = "booter_" + std::to_string(fontSize);
    opts.textColor = color;
    auto l = std::make_shared<BitmapLabel>();
    l->align = align;
    l->text = bitmap_text::fontMaker().newText(text, opts);
    l->insert(l->text);
    l->xScale = l->yScale = double(size) / fontSize;
    l->place();
    l->x = x;
    l->y = y;
    if (parent) parent->insert(l);
    return l;
}

engine::DisplayPtr label(engine::Group* parent, const std::string& text, int size,
                         engine::Color color, engine::TextAlign align, double x, double y) {
    // English is drawn with the bitmap font "booter_<size>".
    if (translations::table().language() == "en")
        return bitmapLabel(parent, text, size, color, align, x, y);
    // Other languages use the system font "Booter-FiveFive".
    auto t = engine::newText(parent, text, 0, 0, "Booter-FiveFive", size, 0, align);
    t->setTextColor(color);
    if (align == engine::TextAlign::Left) t->setReferencePoint(engine::ReferencePoint::CenterLeft);
    if (align == engine::TextAlign::Right)
        t->setReferencePoint(engine::ReferencePoint::CenterRight);
    t->x = x;
    t->y = y;
    return t;
}

void setLabel(const engine::DisplayPtr& label, const std::string& text) {
    if (auto* l = dynamic_cast<BitmapLabel*>(label.get())) {
        l->text->setText(text);
        l->place();
    } else if (auto* t = dynamic_cast<engine::TextObject*>(label.get())) {
        // The named reference point follows the new size; the label stays where it was put.
        double x = t->x, y = t->y;
        t->setText(text);
        t->x = x;
        t->y = y;
    }
}

std::string labelText(const engine::DisplayPtr& label) {
    if (auto* l = dynamic_cast<BitmapLabel*>(label.get())) return l->text->text();
    if (auto* t = dynamic_cast<engine::TextObject*>(label.get())) return t->text();
    return "";
}

std::shared_ptr<MenuButton> newButton(engine::Group* parent, const std::string& img,
                                      const std::string& downImg, std::function<void()> onEnd) {
    ui_lib::ButtonOptions opts;
    opts.img = img;
    opts.down_img = downImg;
    if (onEnd) {
        opts.onEnd = [fn = std::move(onEnd)](const std::any&, const engine::TouchEvent&) { fn(); };
    }
    auto b = ui_lib::newButton(opts);
    if (parent) parent->insert(b);
    return b;
}

std::shared_ptr<engine::RectObject> touchBlocker(const engine::Runtime& rt, engine::Group* parent,
                                                 engine::Color fill) {
    double w = rt.actualContentWidth(), h = rt.actualContentHeight();
    auto r = engine::newRect(parent, -w / 2, -h / 2, w, h);
    r->setFillColor(fill);
    r->addTouchListener([](const engine::TouchEvent&) { return true; });
    return r;
}

}  // namespace ui
