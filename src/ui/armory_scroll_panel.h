#pragma once
// One tab of the armory: the items of one catalogue sorted by tier and price under tier
// separators that say how many stars each tier needs, in a list the player drags and flings.
// A tap opens a cell to show its stats or description; its Buy button spends coins (after a
// confirmation) and equips the item at once, its Equip button equips an owned one. The list keeps
// every cell's owned and equipped look up to date and awards the achievements for owning whole
// tiers and every rune. Everything it changes is made on the shared record and saved at once.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/input.h"
#include "engine/timer.h"
#include "game/equipment.h"
#include "ui/widgets.h"
#include "ui_lib/scrolling_list.h"

namespace game {
struct Services;
}

namespace ui {

class ArmoryItemList;

// What a cell shows of one item.
struct ArmoryRowData {
    std::string title, desc;
    double cost = 0;  // the catalogue's cost times the list's price multiplier
    std::string key;
    int tier = 0;
    std::optional<double> uses, range, knock, blast, stun, speedAdj, forceAdj, effectAdj, bounceAdj,
        regenAdj;
    std::string icon, type, quality;
    bool cellIsBlocked = false, cellIsNew = false;
    int index = 0;
    bool counted = false;  // counted toward its tier's owned-items counter
};

// The catalogue's items in list order: by tier, then by cost, then (where both are equal, as
// with two runes of one tier and price) by key, so the order is the same at every opening.
std::vector<equipment::EquipmentItem> sortedItems(const equipment::Catalogue& catalogue);

// The stars of the saved progress as the armory counts them for its tier gates: every level entry
// of every stage and tower, 3, 2 or 1 by its best distance; 0 without progress for tower 1.
int armoryStars(const nlohmann::json& record);

// Whether tier t of a category ("weapon", ...) is open at that many stars; tier 0 always is.
// The requirement of tier t, nothing for tier 0 or a tier past the ladder's end.
std::optional<int> tierRequirement(const std::string& category, int tier);
bool tierIsOpen(const std::string& category, int tier, int stars);

// One stat bar of a cell: its label (a text key), the value shown and the value that fills it.
struct StatRow {
    std::string label;
    double value = 0, max = 0;
};
// The stat rows of an item in drawing order; runes have none.
std::vector<StatRow> statRows(const ArmoryRowData& d);
// The filled bar's width inside its 325-point track: 325 times value / max, less 10, kept inside
// the track (0 to 315) whatever the catalogue holds; 0 for a stat of 0 (or a maximum of 0).
double statBarWidth(double value, double max);

// A row of the list: a tier separator or an item cell. y is its top, x 0 its centre line.
class ArmoryRow : public engine::Group {
  public:
    explicit ArmoryRow(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    bool isSeparator = false;
    bool isOpen = false;
    double collapsedCellHeight = 0, expandedCellHeight = 0;
    // Its height in the list now.
    double shownHeight() const { return isOpen ? expandedCellHeight : collapsedCellHeight; }
    double rowWidth = 0;
    virtual void cleanUp() { removeSelf(); }
};

class ArmoryTierSeparator : public ArmoryRow {
  public:
    using ArmoryRow::ArmoryRow;
    void init(const std::string& title, const std::string& status);
    std::string titleText, statusText;
};

class ArmoryItemCell : public ArmoryRow {
  public:
    using ArmoryRow::ArmoryRow;
    void init(const ArmoryRowData& data, ArmoryItemList* list);
    void open();
    void close();
    void onPurchase();
    void confirmPurchase();
    void onEquip();
    void cleanUp() override;

    ArmoryItemList* myParent = nullptr;
    ArmoryRowData data;
    std::string key;
    bool owned = false, equipped = false;
    engine::DisplayPtr collapsedCellBG, expandedCellBG;
    engine::GroupPtr details;  // the expanded background with the stats or description
    engine::DisplayPtr iconBGLocked, iconBGAvailable, iconBGEquipped, icon;
    engine::DisplayPtr title, newBanner, equippedLabel, desc, scrim;
    engine::GroupPtr priceDisplay;
    engine::DisplayPtr priceText, currencyIcon;
    std::shared_ptr<MenuButton> buy_btn, equip_btn;
    // The filled bars of the stat rows, in drawing order (none for a stat of 0).
    std::vector<std::shared_ptr<engine::RectObject>> statBars;
    std::vector<StatRow> stats;
    static constexpr double titleTextXOffset = 15, titleTextYOffset = 10;
    static constexpr double equipButtonXOffset = 10, equipButtonYOffset = -10;

  private:
    void drawStats(double left, double right);
    std::function<void()> call(void (ArmoryItemCell::*fn)());
    engine::TimerId tooPoorTimer_ = 0;
};

class ArmoryItemList : public ui_lib::ScrollingList {
  public:
    explicit ArmoryItemList(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    void init(const equipment::Catalogue& catalogue, nlohmann::json& record,
              const std::string& category, std::optional<double> multiplier);
    bool touch(const engine::TouchEvent& e);
    void enterFrame();
    void updateCells();
    void cleanUp();
    // Moves every row by s, kept within the scroll limits.
    void scrollBy(double s);
    // The limits applied to a proposed shift (positive moves the rows down).
    double limitShift(double s) const;
    // The row under a content point, or null.
    ArmoryRow* rowAt(double cx, double cy) const;
    ArmoryItemCell* cell(const std::string& itemKey) const;
    // Writes the record whole to the player's file.
    void save() const;

    nlohmann::json* player = nullptr;
    std::string key;
    std::vector<std::shared_ptr<ArmoryRow>> elements;  // elements[i] has index i + 1
    double viewport_height = 0;
    std::optional<int> selectedIndex;
    bool isOpening = false;
    uint64_t startTime = 0;
    ArmoryRow* touch_cell = nullptr;
    std::optional<double> prev_y;
    bool autoScroll = false;
    double scroll_vel = 0;
    uint64_t scroll_last = 0;
    std::shared_ptr<MenuButton> selectBtn;
    engine::DisplayPtr activeImage;

  private:
    bool touchBegan_ = false;
    double beganY_ = 0, beganX_ = 0;
    engine::ListenerId frameListener_ = 0, touchListener_ = 0;
};

std::shared_ptr<ArmoryItemList> newArmoryItemList(game::Services& services,
                                                  const equipment::Catalogue& catalogue,
                                                  nlohmann::json& record,
                                                  const std::string& category,
                                                  std::optional<double> multiplier);

}  // namespace ui
