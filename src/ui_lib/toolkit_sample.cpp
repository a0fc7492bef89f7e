/*
 * Builds a demonstration screen under one root group and keeps pointers to its widgets in a
 * ToolkitSample record. The background, texts, button and slider go in first, then buildForm adds
 * the card and the data-entry widgets to the same group. Button and slider callbacks receive the
 * record as a raw pointer inside a std::any, while the form's callbacks capture it; both write
 * what the user did back into the record. Record and root own each other until the root's removal
 * listener lets go, which keeps that raw pointer valid while the screen is up.
 */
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
// Scales before rounding, so a fraction of 0.756 becomes 75.6 and then 76 in the label.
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

// Keeps the concrete widget type, so the result can be stored in the record's typed field without
// a cast.
template <typename W>
std::shared_ptr<W> put(engine::Group& parent, std::shared_ptr<W> w, double x, double y) {
    w->x = x;
    w->y = y;
    parent.insert(w);
    return w;
}

// The form: every data-entry widget on a light card in the lower part of the screen.
void buildForm(ToolkitSample& s) {
    // The root must already be set, since it is dereferenced here unchecked.
    engine::Group& root = *s.root;
    // Spans x 10 to 630 and y 556 to 954. It joins the root before the form's widgets, which must
    // come later to be drawn over it.
    auto card = engine::newRect(&root, 10, 556, 620, 398);
    card->setFillColor({236, 230, 214});
    // A raw pointer on purpose: the record owns the widgets, so a shared pointer inside their
    // callbacks would be a cycle that removing the root does not break.
    ToolkitSample* self = &s;
    // Shared by the slider, both steppers and the tuning rows. Each report replaces the one
    // before, so only its keys tell which widget spoke last.
    auto remember = [self](Widget&, const ValueReport& r) { self->lastReport = r; };

    s.heading = put(root, newLabel({"Squire's form", 26}), 160, 575);
    s.sound = put(root, newCheckBox({.width = 36, .height = 36, .default_ = true}), 45, 625);
    s.soundLabel = put(root, newLabel({"Sound", 20}), 110, 625);
    s.caret = put(root, newInputDisplay(30, 0.5), 190, 625);

    ListOptions aids;
    aids.setup = "vertical";
    aids.items = {{"Wind hints", 18, "hints", {}, {}, true},
                  {"Mana bar", 18, "mana"},
                  {"Dragon distance", 18, "distance", {}, {}, true}};
    s.aids = put(root, newCheckList(aids), 120, 700);

    ListOptions level;
    // Matches the "fair" key of an item, not its shown label "Fair".
    level.default_ = "fair";
    level.items = {{"Easy", 18, "easy"}, {"Fair", 18, "fair"}, {"Hard", 18, "hard"}};
    s.difficulty = put(root, newRadioList(level), 150, 790);

    SliderValOptions wind;
    wind.width = 150;
    wind.height = 10;
    wind.bg_color = {120, 120, 140};
    wind.radius = 12;
    wind.slider_color = {70, 110, 200};
    wind.range_min = 0.0;
    wind.range_max = 100.0;
    wind.default_ = 40;
    // The empty third name makes ReportKeys::report fall back to the input type "default".
    wind.keys = {"squire", "wind", {}};
    wind.object = self;
    wind.callback = remember;
    s.wind = put(root, newSliderVal(wind), 100, 880);

    // Blue buttons, so that their white labels show.
    NumStepperOptions step;
    step.btn_color = {70, 110, 200};
    step.btn_width = 40;
    step.default_val = 0.5;
    step.keys = {"squire", "armor", {}};
    step.object = self;
    step.callback = remember;
    // Scripted touches read the same constants, so move this widget by changing them in the
    // header, not by writing numbers here.
    s.stepper = put(root, newNumStepper(step), ToolkitSample::kStepperX, ToolkitSample::kStepperY);
    NumStepperOptions step2;
    step2.btn_color = {70, 110, 200};
    step2.btn_width = 40;
    step2.default_ = 3;
    step2.range_max = 20;
    step2.increment = 1;
    step2.keys = {"squire", "lives", {}};
    step2.object = self;
    step2.callback = remember;
    s.stepper2 = put(root, newNumStepper2(step2), 540, 600);

    s.title = put(root, newStaticText({.width = 120, .default_ = "Squire", .size = 20}), 400, 660);
    TextBoxOptions name;
    name.width = 120;
    name.size = 20;
    name.default_ = "Wyn";
    name.keys = {"squire", "name", {}};
    name.object = self;
    // The name is stored apart from lastReport because the next report from another widget
    // overwrites that. std::get throws if the report holds a number, so this handler suits only
    // widgets that report text.
    name.onSubmit = [self](const std::any&, const ValueReport& r) {
        self->submittedName = std::get<std::string>(r.text);
        self->lastReport = r;
    };
    s.name = put(root, newTextBox(name), ToolkitSample::kNameX, ToolkitSample::kNameY);

    TableNumSteppersOptions tuning;
    tuning.key = "tuning";
    tuning.setup = "horizontal";
    tuning.object = self;
    // These keys repeat the row keys set below, pairing wind with 0.4 and mana with 0.8; rename
    // them together.
    tuning.default_ = std::map<std::string, double>{{"wind", 0.4}, {"mana", 0.8}};
    StepperRow windRow, manaRow;
    windRow.key = "wind";
    windRow.label = "Wind";
    windRow.callback = remember;
    manaRow.key = "mana";
    manaRow.label = "Mana";
    manaRow.callback = remember;
    // The braced list copies the rows, so their fields must be filled in before this line.
    tuning.rows = {windRow, manaRow};
    s.tuning = put(root, newTableNumSteppers(tuning), 470, 730);

    TableTextBoxesOptions address;
    address.key = "start";
    address.setup = "horizontal";
    address.object = self;
    address.default_ = std::string("1");
    // Neither row gets a callback, so edits in this table leave lastReport as it was.
    TextBoxRow towerRow, stageRow;
    towerRow.key = "tower";
    towerRow.label = "Tower";
    stageRow.key = "stage";
    stageRow.label = "Stage";
    address.rows = {towerRow, stageRow};
    s.address = put(root, newTableTextBoxes(address), 470, 800);

    ScrollingPanelOptions notes;
    notes.width = 280;
    notes.height = 100;
    notes.color = {250, 248, 240};
    // Each type string goes with its own options struct, as "label" does with LabelOptions, so
    // change the two together. The gap needs no options.
    notes.elements = {
        {.type = "label", .options = LabelOptions{"Notes (drag me)", 18}},
        {.type = "gap"},
        {.type = "static_text",
         .options = StaticTextOptions{.width = 200, .default_ = "Planks: 12", .size = 18}},
        {.type = "label", .options = LabelOptions{"Checkpoint at -15000", 18}},
        {.type = "check_box",
         .disable = true,
         .options = CheckBoxOptions{.width = 24, .height = 24}}};
    s.notes = put(root, newScrollingPanel(notes), 470, 890);
}

}  // namespace

std::shared_ptr<ToolkitSample> showToolkitSample(engine::Runtime& rt) {
    auto s = std::make_shared<ToolkitSample>();
    s->root = engine::newGroup(&rt.stage());
    s->root->name = "toolkit sample";
    engine::Group& root = *s->root;
    // First child of the root, so that everything inserted later lies over it.
    auto bg = engine::newRect(&root, 0, 0, rt.contentWidth(), rt.contentHeight());
    bg->setFillColor({28, 34, 58});

    // Centred on the middle of the screen, the block straddling its origin.
    place(root, fontMaker().newText("Quillmoor", {"booter_100", {255, 214, 90}, {}, "center"}), 320,
          100);
    place(root, fontMaker().newText("The tower awaits", {"booter_55", {160, 210, 255}}), 40, 160);
    // Right-aligned and anchored by its right edge.
    auto right = fontMaker().newText("Wind magic, right-aligned",
                                     {"booter_40", {255, 160, 120}, {}, "right"});
    right->setReferencePoint(engine::ReferencePoint::CenterRight);
    place(root, right, 600, 200);
    place(root,
          fontMaker().newText("Blown up the tower by his own wind, the squire breaks "
                              "through planks.",
                              {"booter_30", {235, 235, 235}, 560}),
          40, 265);
    place(root,
          fontMaker().newText("Centred and wrapped: beat the dragon!",
                              {"default", {190, 255, 170}, 420, "center"}),
          320, 365);

    ButtonOptions b;
    b.width = 260;
    b.height = 70;
    b.color = {70, 110, 200};
    b.down_color = {40, 60, 120, 255};
    b.s_color = {255, 255, 255};
    b.stroke = 4;
    b.text = "Press me";
    b.textFont = "booter_40";
    b.textWidth = 250;
    b.object = s.get();
    // The any_cast must name exactly the pointer type stored in object, or it throws. The count
    // goes up before the label is made, so the first press shows 1. The presses text is created
    // further down, but is needed only once a touch arrives.
    b.onEnd = [](const std::any& object, const engine::TouchEvent&) {
        auto* sample = std::any_cast<ToolkitSample*>(object);
        sample->presses->setText(pressesLabel(++sample->pressCount));
    };
    s->button = newButton(b);
    s->button->x = ToolkitSample::kButtonX;
    s->button->y = ToolkitSample::kButtonY;
    root.insert(s->button);
    s->presses = place(root, fontMaker().newText(pressesLabel(0), {"booter_30"}), 40, 540);

    ScrollBarOptions o;
    o.width = ToolkitSample::kSliderWidth;
    o.height = 16;
    o.bg_color = {120, 120, 140};
    o.radius = 20;
    o.slider_color = {255, 214, 90};
    o.object = s.get();
    // Stores the fraction unrounded and rounds only the label: 0.333 stays 0.333 and reads as 33.
    o.callback = [](const std::any& object, double fraction) {
        auto* sample = std::any_cast<ToolkitSample*>(object);
        sample->fraction = fraction;
        sample->volume->setText(volumeLabel(fraction));
    };
    s->slider = newScrollBar(o);
    s->slider->x = ToolkitSample::kSliderX;
    s->slider->y = ToolkitSample::kSliderY;
    root.insert(s->slider);
    // Starts from the record's initial fraction, 0.5, which reads as 50.
    s->volume = place(root, fontMaker().newText(volumeLabel(s->fraction), {"booter_30"}), 330, 540);

    buildForm(*s);

    // The screen keeps its record alive until it is taken off the stage.
    s->root->onRemove([keep = s]() mutable { keep.reset(); });
    return s;
}

}  // namespace ui_lib
