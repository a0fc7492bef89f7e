/*
 * Builds rows or columns of labelled boxes and turns a finished press on one into a choice. Both
 * kinds of list share build, listening and touch; they differ in choose, which touch calls when
 * the press ends. build places the items one after another, lines up the boxes of a column, shifts
 * the result by half its size and starts listening last, when the items exist. An item's state is
 * the visibility of its on box.
 */
#include "ui_lib/check_list.h"

namespace ui_lib {

namespace {
constexpr double kGap = 10;
constexpr engine::Color kOff{200, 200, 200}, kOn{32, 32, 32}, kBlack{0, 0, 0};
}  // namespace

std::shared_ptr<CheckList> newCheckList(const ListOptions& o) {
    auto l = std::make_shared<CheckList>();
    l->init(o);
    return l;
}

std::shared_ptr<RadioList> newRadioList(const ListOptions& o) {
    auto l = std::make_shared<RadioList>();
    l->init(o);
    return l;
}

void ChoiceList::build(const ListOptions& o, bool radio) {
    vertical = o.setup == "vertical";
    object = o.object;
    for (const auto& io : o.items) {
        auto item = std::make_shared<ListItem>();
        item->label = systemText(item.get(), io.label, io.size);
        item->label->setReferencePoint(engine::ReferencePoint::CenterLeft);
        item->label->x = 0;
        item->off = box(item.get(), io.size, io.size, kOff, 2, kBlack);
        item->on = box(item.get(), io.size, io.size, kOn, 2, kBlack);
        const double lw = item->label->width(), lh = item->label->height();
        for (auto* b : {item->off.get(), item->on.get()}) {
            // The label starts at x 0, so in a column a label 40 wide with a box of 14 puts the
            // box's centre at 40 + 7 + 10 = 57. In a row the box is centred below the label
            // instead.
            if (vertical) {
                b->x = lw + io.size / 2 + kGap;
                b->y = 0;
            } else {
                b->x = lw / 2;
                b->y = lh / 2 + io.size / 2 + kGap;
            }
        }
        item->value = io.value;
        item->onSelect = io.onSelect;
        item->onDeselect = io.onDeselect;
        // Radio items that share the default value start on together, until the first choice
        // leaves one on.
        item->show(radio ? io.value == o.default_ : io.default_);
        insert(item);
        btns.push_back(item);
    }
    // One after another, 10 points apart.
    for (size_t i = 1; i < btns.size(); ++i) {
        auto& prev = *btns[i - 1];
        if (vertical)
            btns[i]->y = prev.y + prev.height() + kGap;
        else
            btns[i]->x = prev.x + prev.width() + kGap;
    }
    if (vertical && !btns.empty()) {
        for (auto& b : btns) b->y += 14;
    }
    // The box column of a vertical list: widened by the items whose label is wider than it.
    double column = btns.empty() ? 0 : btns[0]->width();
    // With a first item 64 wide, a later label of 60 leaves the column at 64, while a label of 90
    // in an item 114 wide moves it to 114.
    for (size_t i = 1; i < btns.size(); ++i)
        if (btns[i]->label->width() > column) column = btns[i]->width();
    // Measured once before the loop, so that the items shift by the same amount although the loop
    // changes the layout.
    const double w = width(), h = height();
    for (auto& b : btns) {
        b->x -= w / 2;
        if (vertical) b->off->x = b->on->x = column;
        if (radio || vertical) b->y -= h / 2;
    }
    enable();
}

bool ChoiceList::touch(ListItem& item, const engine::TouchEvent& e) {
    using Step = TapPress::Step;
    switch (item.press.touch(&item, e)) {
        case Step::Began:
        case Step::Dropped:
            return true;
        case Step::Ended:
        case Step::Cancelled:
            choose(item);
            return true;
        default:
            return false;
    }
}

void CheckList::choose(ListItem& item) {
    // The box changes before the callback runs, so the callback sees the new state.
    item.show(!item.isOn());
    auto cb = item.isOn() ? item.onSelect : item.onDeselect;
    if (cb) cb(object, item);
}

void RadioList::choose(ListItem& item) {
    // The item's choice is told first, also when it was on already.
    if (auto cb = item.onSelect) cb(object, item);
    // Until here the previous choice is still shown as on. If the callback cleaned up the list,
    // btns is empty and the loop does nothing.
    for (auto& b : btns) b->show(b.get() == &item);
}

void ChoiceList::enable() {
    std::weak_ptr<ChoiceList> self = std::static_pointer_cast<ChoiceList>(shared_from_this());
    for (auto& b : btns) {
        if (b->listener) continue;
        std::weak_ptr<ListItem> item = b;
        b->listener = b->addTouchListener([self, item](const engine::TouchEvent& e) {
            // Both stay locked during the call, so a callback that cleans up the list does not
            // destroy them while touch is running.
            auto l = self.lock();
            auto i = item.lock();
            return l && i && l->touch(*i, e);
        });
    }
}

void ChoiceList::disable() {
    for (auto& b : btns) {
        b->removeTouchListener(b->listener);
        b->listener = 0;
    }
}

void ChoiceList::cleanUp() {
    // The listeners are removed through btns, so this has to come before the clear.
    disable();
    removeSelf();
    btns.clear();
}

}  // namespace ui_lib
