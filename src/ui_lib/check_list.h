#pragma once
// Lists of labelled boxes: the check list, whose boxes toggle each on its own, and the radio list,
// which has exactly one box on after a choice. Items stand in a column ("vertical") or a row.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_lib/widget.h"

namespace ui_lib {

class ListItem;
using ListItemCallback = std::function<void(const std::any& owner, ListItem& item)>;

struct ListItemOptions {
    std::string label;
    double size = 14;
    std::optional<std::string> value;
    ListItemCallback onSelect, onDeselect;
    bool default_ = false;  // check list: starts on
};

struct ListOptions {
    std::vector<ListItemOptions> items;
    std::optional<std::string> setup;  // "vertical"; anything else lays the items in a row
    std::any object;
    // Radio list: the item whose value equals this starts on (two absent values are equal).
    std::optional<std::string> default_;
};

// One item: its label, an off box and an on box.
class ListItem : public engine::Group {
  public:
    std::shared_ptr<engine::TextObject> label;
    engine::DisplayPtr off, on;
    std::optional<std::string> value;
    ListItemCallback onSelect, onDeselect;
    bool isOn() const { return on->isVisible; }
    void show(bool isOn) {
        on->isVisible = isOn;
        off->isVisible = !isOn;
    }

    TapPress press;
    engine::ListenerId listener = 0;
};

class ChoiceList : public Widget {
  public:
    std::vector<std::shared_ptr<ListItem>> btns;
    std::any object;
    bool vertical = false;

    // The list handler, for a touch on item.
    bool touch(ListItem& item, const engine::TouchEvent& e);
    bool hasDisable() const override { return true; }
    void enable() override;
    void disable() override;
    void cleanUp() override;

  protected:
    void build(const ListOptions& o, bool radio);
    // What a completed press on the item does.
    virtual void choose(ListItem& item) = 0;
};

class CheckList : public ChoiceList {
  public:
    void init(const ListOptions& o) { build(o, false); }

  protected:
    void choose(ListItem& item) override;
};

class RadioList : public ChoiceList {
  public:
    void init(const ListOptions& o) { build(o, true); }

  protected:
    void choose(ListItem& item) override;
};

std::shared_ptr<CheckList> newCheckList(const ListOptions& o);
std::shared_ptr<RadioList> newRadioList(const ListOptions& o);

}  // namespace ui_lib
