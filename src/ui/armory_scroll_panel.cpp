/*
 * Builds and runs one scrolling list of armory items: a catalogue is sorted by tier, each tier
 * gets a separator row followed by its item cells, and the rows are stacked by their y. The
 * player's JSON record is the shared state: buying and equipping write into it and save it, then
 * updateCells reads it again to set the looks of the owned cells. Touches go to the list, which
 * decides between a tap that opens or closes a cell, a drag, and a fling that the frame listener
 * carries on. Opening, closing and scrolling all work by changing the y of the rows. A list needs
 * init before use and cleanUp at its end, since init registers listeners outside the list.
 */
#include "ui/armory_scroll_panel.h"

#include <algorithm>
#include <cmath>

#include "bitmap_text/font_maker.h"
#include "common/player_data.h"
#include "common/translations.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "engine/services/native.h"
#include "game/achievements.h"
#include "game/constants.h"
#include "game/scoring.h"
#include "game/services.h"
#include "ui/level_progress.h"

namespace ui {

using json = nlohmann::json;

namespace {

// Sizes of a stat bar: the fill sits kBarInset inside the track at either end, so a full bar is
// 325 - 2 * 5 = 315 wide.
constexpr double kTrackWidth = 325, kTrackHeight = 32, kBarHeight = 22, kBarInset = 5;
constexpr double kRowGap = 40;
// How long the rows slide when a cell opens; until then isOpening turns away further opens and
// closes.
constexpr double kOpenMs = 300;
// A finger that strays further than this (squared: 12 points) from where it went down drags.
constexpr double kTapSlop2 = 144;
// How fast a fling slows, in points per ms, per ms.
constexpr double kFlingDecay = 0.01;
constexpr engine::Color kNameInk{67, 52, 34}, kStatInk{135, 120, 50}, kBarFill{67, 53, 35};

bool english() {
    return translations::table().language() == "en";
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes of non-ASCII text can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A text block, wrapped at width with its lines left-aligned, whose top centre (or, with
// fromLeft, its top-left corner) is at (x, top): English in the bitmap font, other languages in
// the system font.
engine::DisplayPtr textBlock(engine::Group* parent, const std::string& text, double width,
                             engine::Color color, double x, double top, bool fromLeft = false) {
    // The text is shifted inside a holder group, so that callers can place the holder by the
    // block's top edge without knowing where the text object has its own origin.
    auto holder = engine::newGroup(parent);
    engine::DisplayPtr t;
    if (english()) {
        bitmap_text::TextOptions o;
        o.textFont = "booter_40";
        o.textColor = color;
        o.textWidth = width;
        t = bitmap_text::fontMaker().newText(text, o);
    } else {
        auto sys = std::make_shared<engine::TextObject>(text, "Booter-FiveFive", 40, width,
                                                        engine::TextAlign::Left);
        sys->setTextColor(color);
        t = sys;
    }
    holder->insert(t);
    // Measured only once the text is in the holder, as its size depends on font and wrapping. With
    // x bounds of -50 to 150 the centre is 50, so the text moves by -50 and spans -100 to 100
    // around the holder's x. Empty bounds leave it unshifted.
    engine::Bounds b = holder->contentLocalBounds();
    if (!b.empty) {
        t->x -= fromLeft ? b.xMin : (b.xMin + b.xMax) / 2;
        t->y -= b.yMin;
    }
    holder->x = x;
    holder->y = top;
    return holder;
}

bool listHas(const json* list, const std::string& key) {
    if (!list) return false;
    // Entries that are not strings never match, so a damaged list only loses those entries.
    return std::any_of(list->begin(), list->end(),
                       [&](const json& v) { return v.is_string() && v == key; });
}

// The record's list of owned items of a category, nullptr when there is none.
const json* ownedList(const json& record, const std::string& category) {
    const json* unlock = player_data::object(record, "unlock");
    return unlock ? player_data::list(*unlock, category) : nullptr;
}

bool owns(const json& record, const std::string& category, const std::string& key) {
    return listHas(ownedList(record, category), key);
}

std::string equippedKey(const json& record, const std::string& category) {
    const json* equip = player_data::object(record, "equip");
    return equip ? player_data::text(*equip, category).value_or("") : "";
}

// A table of the record made or mended so that it can be written into.
json& tableOf(json& record, const char* field) {
    // Indexing adds the field when it is absent, and a value that is not an object is replaced by
    // an empty one, losing what it held. The reference returned points into the record, so writing
    // through it changes the record itself.
    json& t = record[field];
    if (!t.is_object()) t = json::object();
    return t;
}

bool noticeNames(const json& notice, const std::string& category, int tier) {
    // A notice is an array that starts with category and tier, such as ["ride", 2]. The size and
    // type tests must come first: indexing a const array past its end is undefined, and
    // get<double>() throws on a value that is not a number.
    return notice.is_array() && notice.size() >= 2 && notice[0].is_string() &&
           notice[0] == category && notice[1].is_number() && notice[1].get<double>() == tier;
}

ArmoryRowData rowData(const equipment::EquipmentItem& it, double multiplier) {
    ArmoryRowData d;
    d.title = it.name;
    d.desc = it.desc;
    // The multiplier is applied here once, so the price shown and the price charged are the same
    // number. The index and the blocked and new flags are left for the list's init to fill.
    d.cost = it.cost * multiplier;
    d.key = it.key;
    d.tier = it.tier;
    if (it.uses) d.uses = *it.uses;
    d.range = it.range, d.knock = it.knock, d.blast = it.blast, d.stun = it.stun;
    d.speedAdj = it.speedAdj, d.forceAdj = it.forceAdj, d.effectAdj = it.effectAdj;
    d.bounceAdj = it.bounceAdj, d.regenAdj = it.regenAdj;
    d.icon = it.icon, d.type = it.type, d.quality = it.quality;
    return d;
}

}  // namespace

std::vector<equipment::EquipmentItem> sortedItems(const equipment::Catalogue& catalogue) {
    std::vector<equipment::EquipmentItem> items;
    for (const auto& [key, item] : catalogue) {
        items.push_back(item);
        // The catalogue's key is written into the copy, so a row is identified by the key it is
        // filed under, whatever the item itself carries.
        items.back().key = key;
    }
    // Tier comes first because the list's init starts a separator whenever the tier changes;
    // scattered tiers would repeat it. The key settles ties of tier and cost, as std::sort keeps
    // no order between equal elements.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.tier != b.tier) return a.tier < b.tier;
        if (a.cost != b.cost) return a.cost < b.cost;
        return a.key < b.key;
    });
    return items;
}

int armoryStars(const json& record) {
    // The contains test must precede the indexing below, since a const JSON object may not be
    // indexed with an absent key.
    if (!record.is_object() || !record.contains("progress")) return 0;
    if (!savedListItem(record["progress"], 1)) return 0;
    return game::scoring::starTotal(record);
}

std::optional<int> tierRequirement(const std::string& category, int tier) {
    // The table's name is made from the category: "ride" looks up "RIDE_UNLOCK_REQS". Tiers count
    // from 1, so tier 1 reads element 0; an unknown category or a tier outside the table gives no
    // requirement.
    const std::vector<int>* reqs = constants::unlockReqs(upper(category) + "_UNLOCK_REQS");
    if (!reqs || tier < 1 || tier > static_cast<int>(reqs->size())) return std::nullopt;
    return (*reqs)[tier - 1];
}

bool tierIsOpen(const std::string& category, int tier, int stars) {
    // Tier 0 needs no stars. For the others the requirement is inclusive, so 15 stars open a tier
    // that asks for 15, and a tier with no requirement in the table stays closed.
    if (tier <= 0) return true;
    auto r = tierRequirement(category, tier);
    return r && *r <= stars;
}

std::vector<StatRow> statRows(const ArmoryRowData& d) {
    const auto& c = constants::get();
    std::vector<StatRow> rows;
    // Adds a row only for a stat the item has, shown as value * scale + plus. A speedAdj of 0.1
    // reads 0.1 * 100 = 10 on a ride but 0.1 * 100 + 20 = 30 on armor. Types not named below get
    // no rows at all.
    auto add = [&](const char* label, const std::optional<double>& v, double scale, double plus,
                   double max) {
        if (v) rows.push_back({label, *v * scale + plus, max});
    };
    if (d.type == "weapon") {
        add("Uses", d.uses, 1, 0, c.WEAPON_MAX_USES);
        add("Range", d.range, 1, 0, c.WEAPON_MAX_RANGE);
        add("Knock", d.knock, 1, 0, c.WEAPON_MAX_KNOCK);
        add("Blast", d.blast, 1, 0, c.WEAPON_MAX_BLAST);
        add("Stun", d.stun, 1, 0, c.WEAPON_MAX_STUN);
    } else if (d.type == "ride") {
        add("Speed", d.speedAdj, 100, 0, c.RIDE_MAX_SPEED);
        add("Acceleration", d.forceAdj, 100, 0, c.RIDE_MAX_ACCEL);
        add("Magic Boost", d.effectAdj, 100, 0, c.RIDE_MAX_RUNE);
    } else if (d.type == "armor") {
        add("Speed", d.speedAdj, 100, 20, c.ARMOR_MAX_SPEED);
        add("Bounce", d.bounceAdj, 100, 0, c.ARMOR_MAX_BOUNCE);
        add("Magic Regen.", d.regenAdj, 100, 0, c.ARMOR_MAX_REGEN);
    }
    return rows;
}

double statBarWidth(double value, double max) {
    // Written as negated comparisons so that NaN is caught along with zero and negative values;
    // the max is tested before it is divided by.
    if (!(max > 0) || !(value / max > 0)) return 0;
    // Half of the max gives 325 * 0.5 - 10 = 152.5 and the full max 315, which is also the limit
    // for values above it. Very small shares come out negative, such as 325 * 0.02 - 10 = -3.5,
    // and are raised to 0.
    return std::clamp(kTrackWidth * (value / max) - 10, 0.0, kTrackWidth - 2 * kBarInset);
}

// --- the tier separator ---

void ArmoryTierSeparator::init(const std::string& titleIn, const std::string& status) {
    isSeparator = true;
    titleText = titleIn, statusText = status;
    auto divider = engine::newImage(this, "art/ui/Armory/WoodCells/divider_leveltier.png");
    // Half the height puts the image's top edge at the row's y of 0. Rows keep this origin, top
    // edge and horizontal centre, because stacking and hit testing in the list count on it.
    divider->y = divider->height() / 2;
    // Both heights are equal because a separator does not open.
    collapsedCellHeight = expandedCellHeight = divider->height();
    rowWidth = divider->width();
    double textY = divider->y + 4;
    label(this, titleIn, 40, {255, 255, 255}, engine::TextAlign::Left, -rowWidth / 2 + 15, textY);
    if (!status.empty())
        label(this, status, 40, {255, 255, 255}, engine::TextAlign::Right, rowWidth / 2 - 15,
              textY);
}

// --- the item cell ---

std::function<void()> ArmoryItemCell::call(void (ArmoryItemCell::*fn)()) {
    // The button that holds this handler is itself held by the cell, so a strong pointer would
    // form a cycle and the cell would never be freed. shared_from_this also means the cell must
    // already belong to a shared_ptr when init runs.
    std::weak_ptr<ArmoryItemCell> weak =
        std::static_pointer_cast<ArmoryItemCell>(shared_from_this());
    return [weak, fn] {
        if (auto c = weak.lock(); c && !c->removed()) ((*c).*fn)();
    };
}

void ArmoryItemCell::init(const ArmoryRowData& d, ArmoryItemList* list) {
    myParent = list;
    data = d;
    key = d.key;
    // What only an open cell shows (the expanded background, the stats or the description) is
    // hidden while it is collapsed, so that it never shows through the rows below.
    details = engine::newGroup(this);
    details->isVisible = false;
    auto expanded = engine::newImage(details.get(), "art/ui/Armory/WoodCells/cell_expanded.png");
    expanded->y = expanded->height() / 2;
    expandedCellBG = expanded;
    auto collapsed = engine::newImage(this, "art/ui/Armory/WoodCells/cell.png");
    collapsed->y = collapsed->height() / 2;
    collapsedCellBG = collapsed;
    collapsedCellHeight = collapsed->height();
    expandedCellHeight = expanded->height();
    rowWidth = expanded->width();
    double left = -rowWidth / 2, right = rowWidth / 2;

    auto holder = [&](const std::string& img) {
        auto h = engine::newImage(this, img);
        h->x = left + 20 + h->width() / 2;
        h->y = collapsedCellHeight / 2;
        return h;
    };
    // The three holders lie on the same spot and updateCells switches between them. Until the item
    // is found to be owned, the available and the locked one are both visible.
    iconBGAvailable = holder("art/ui/Armory/Item_holders/item_unequipped.png");
    iconBGLocked = holder("art/ui/Armory/Item_holders/item_locked.png");
    iconBGEquipped =
        holder("art/ui/Armory/Item_holders/item_equipped_" + d.quality + "quality.png");
    iconBGEquipped->isVisible = false;
    auto img = engine::newImage(this, d.icon);
    img->x = iconBGAvailable->x + (d.type == "weapon" ? 10 : 0);
    img->y = iconBGAvailable->y - (d.type == "weapon" ? 10 : 0);
    icon = img;
    double holderRight = iconBGAvailable->x + iconBGAvailable->width() / 2;
    double holderTop = iconBGAvailable->y - iconBGAvailable->height() / 2;
    double holderBottom = iconBGAvailable->y + iconBGAvailable->height() / 2;

    title = textBlock(this, d.title.empty() ? "Missing Title" : d.title, 470, kNameInk,
                      holderRight + titleTextXOffset, holderTop + titleTextYOffset, true);
    if (d.cellIsNew) {
        auto banner =
            engine::newImage(this, english() ? "art/ui/Armory/WoodCells/new_banner.png"
                                             : "art/ui/Armory/WoodCells/new_banner_zh.png");
        banner->x = collapsed->width() / 2 - banner->width() / 2;
        banner->y = banner->height() / 2;
        banner->toFront();
        newBanner = banner;
    }

    // Buy and Equip take the same place, their bottom edges a fixed offset from the holder's, so
    // updateCells has to show at most one of them. In a tier that is still closed they are
    // disabled.
    auto button = [&](const char* img, const char* down, void (ArmoryItemCell::*fn)()) {
        auto b = newButton(this, img, down, call(fn));
        b->x = equipButtonXOffset;
        b->y = holderBottom + equipButtonYOffset - b->height() / 2;
        if (d.cellIsBlocked) b->disable();
        return b;
    };
    buy_btn =
        button("art/ui/Armory/WoodCells/btn_inventory.png",
               "art/ui/Armory/WoodCells/btn_inventory_active.png", &ArmoryItemCell::onPurchase);
    equip_btn = button("art/ui/Armory/WoodCells/btn_equip.png",
                       "art/ui/Armory/WoodCells/btn_equip_active.png", &ArmoryItemCell::onEquip);
    equip_btn->isVisible = false;
    auto equippedImg = engine::newImage(this, "art/ui/Armory/WoodCells/btn_equipped.png");
    equippedImg->x = buy_btn->x;
    equippedImg->y = buy_btn->y;
    equippedImg->isVisible = false;
    equippedLabel = equippedImg;

    priceDisplay = engine::newGroup(this);
    auto coin = engine::newImage(priceDisplay.get(), "art/ui/Armory/icon_coin.png");
    coin->x = coin->width() / 2;
    currencyIcon = coin;
    priceText = bitmapLabel(priceDisplay.get(), bitmap_text::numberText(d.cost), 40, kNameInk,
                            engine::TextAlign::Left, coin->width() + 5, 0);
    // The coin and number are measured together, since the width depends on the digits, and
    // centred on the Buy button: bounds of 0 to 120 put the group 60 left of the button's centre.
    engine::Bounds pb = priceDisplay->contentLocalBounds();
    priceDisplay->x = buy_btn->x - (pb.xMin + pb.xMax) / 2;
    priceDisplay->y = buy_btn->y - (pb.yMin + pb.yMax) / 2;

    // A description takes the place of the stat bars. Outside English only the translated line
    // about uses is shown, not the item's own text.
    if (!d.desc.empty()) {
        const std::string once = translations::text("One use per level.");
        desc = textBlock(details.get(), english() ? d.desc + " One use per level." : once, 600,
                         kStatInk, 0, collapsedCellHeight + 25);
    } else {
        drawStats(left, right);
    }
    // The veil only darkens the cell; that it cannot be bought or opened comes from the disabled
    // buttons and from the cellIsBlocked test in the list's touch.
    if (d.cellIsBlocked) {
        auto veil =
            engine::newRect(this, -expanded->width() / 2, 0, expanded->width(), expanded->height());
        veil->setFillColor({0, 0, 0});
        veil->alpha = 200.0 / 255;
        scrim = veil;
    }
    isOpen = false;
}

void ArmoryItemCell::drawStats(double /*left*/, double right) {
    stats = statRows(data);
    double trackRight = right - 80, trackLeft = trackRight - kTrackWidth;
    for (size_t n = 0; n < stats.size(); ++n) {
        // Rows start 25 below the collapsed part and are 40 apart, so the third (n = 2) lies 105
        // below it.
        double rowY = collapsedCellHeight + 25 + kRowGap * n;
        label(details.get(), translations::text(stats[n].label), 40, kStatInk,
              engine::TextAlign::Right, trackLeft - 15, rowY);
        double w = statBarWidth(stats[n].value, stats[n].max);
        // A stat with no width gets a track but no bar, so statBars can be shorter than stats and
        // the two must not be matched by index.
        if (w > 0) {
            auto bar = engine::newRect(details.get(), trackLeft + kBarInset, rowY - kBarHeight / 2,
                                       w, kBarHeight);
            bar->setFillColor(kBarFill);
            statBars.push_back(bar);
        }
        auto track = engine::newRect(details.get(), trackLeft, rowY - kTrackHeight / 2, kTrackWidth,
                                     kTrackHeight);
        // Bar and track have the same colour; the track's half transparency is what tells them
        // apart.
        track->setFillColor(kBarFill);
        track->alpha = 128.0 / 255;
    }
}

void ArmoryItemCell::open() {
    ArmoryItemList& list = *myParent;
    if (list.isOpening) return;
    isOpen = true;
    collapsedCellBG->isVisible = false;
    details->isVisible = true;
    // The distances that the rows above (a), this cell (b) and the rows below (c) will move. With
    // heights of 100 and 300, a view of 800 and y = 650, the open cell would end at 950: the shift
    // is -150, so a and b are -150 and c is 200 - 150 = 50.
    double a = 0, b = 0, c = expandedCellHeight - collapsedCellHeight;
    // Measured at the tap: a cell scrolled out at the top slides down into view, one whose
    // expanded part would reach below the visible area slides up.
    double shift = 0;
    if (y < 0) shift -= y;
    if (y + expandedCellHeight > list.viewport_height)
        shift -= y + expandedCellHeight - list.viewport_height;
    a += shift, b += shift, c += shift;
    // The open cell is closed before selectedIndex and isOpening are set: close does nothing while
    // isOpening is true, and it resets selectedIndex, which would wipe the new choice. The index
    // counts from 1, hence the - 1.
    if (list.selectedIndex && *list.selectedIndex != data.index) {
        auto& other = list.elements[*list.selectedIndex - 1];
        if (auto* cell = dynamic_cast<ArmoryItemCell*>(other.get())) cell->close();
    }
    list.selectedIndex = data.index;
    list.isOpening = true;
    std::weak_ptr<ArmoryItemList> weakList =
        std::static_pointer_cast<ArmoryItemList>(list.shared_from_this());
    // The targets use row->y as it is now, after close has moved the rows at once. Only this
    // cell's tween clears isOpening, through a weak pointer because the list may be gone by the
    // time it finishes.
    for (auto& row : list.elements) {
        int index = static_cast<int>(&row - list.elements.data()) + 1;
        double by = index < data.index ? a : index == data.index ? b : c;
        engine::TweenOptions o{.time = kOpenMs, .easing = engine::Easing::OutExpo};
        if (row.get() == this)
            o.onComplete = [weakList](engine::DisplayObject&) {
                if (auto l = weakList.lock()) l->isOpening = false;
            };
        services_.runtime.transitionTo(row, {{engine::Prop::Y, row->y + by}}, o);
    }
}

void ArmoryItemCell::close() {
    ArmoryItemList& list = *myParent;
    if (list.isOpening) return;
    isOpen = false;
    collapsedCellBG->isVisible = true;
    details->isVisible = false;
    list.selectedIndex.reset();
    double grow = expandedCellHeight - collapsedCellHeight;
    // data.index counts from 1, so used as a 0-based position it names the row after this one: for
    // the third row, index 3, the loop starts at the fourth. The move is immediate, without a
    // tween.
    for (size_t i = data.index; i < list.elements.size(); ++i) list.elements[i]->y -= grow;
    if (list.elements.empty()) return;
    const auto& last = list.elements.back();
    // When the shorter list ends above the bottom of the view, all rows move down by the gap: an
    // end of 700 in a view of 800 moves them by 100.
    double end = last->y + last->shownHeight();
    if (end < list.viewport_height)
        for (auto& row : list.elements) row->y += list.viewport_height - end;
}

void ArmoryItemCell::onPurchase() {
    std::weak_ptr<ArmoryItemCell> weak =
        std::static_pointer_cast<ArmoryItemCell>(shared_from_this());
    // The answer arrives later, when the cell may already be removed, so the handler holds it
    // weakly. Alert buttons count from 1, which makes 2 the "Yes".
    engine::native().showAlert("Confirm Upgrade",
                               "Are you sure you want to unlock and equip this item?",
                               {"Cancel", "Yes"}, [weak](const engine::AlertEvent& e) {
                                   if (e.action != "clicked" || e.index != 2) return;
                                   if (auto c = weak.lock(); c && !c->removed())
                                       c->confirmPurchase();
                               });
}

void ArmoryItemCell::confirmPurchase() {
    if (!myParent || !myParent->player) return;
    json& record = *myParent->player;
    const std::string& category = myParent->key;
    // A second confirmation of the same item (two alerts answered "Yes", or a Buy pressed again
    // before the looks changed) finds it owned and charges nothing.
    if (owns(record, category, key)) {
        myParent->updateCells();
        return;
    }
    // A negative cost counts as free, so a purchase can never add coins. A record without money
    // counts as having none.
    double price = std::max(data.cost, 0.0);
    double money = player_data::number(record, "money").value_or(0);
    if (price > money) {
        // The timer's id is kept so that cleanUp can cancel the message if the cell goes away
        // within the half second.
        tooPoorTimer_ = services_.runtime.performWithDelay(500, [](const engine::TimerEvent&) {
            engine::native().showAlert("Oh no!", "You cannot afford this item yet!", {"OK"},
                                       [](const engine::AlertEvent&) {});
        });
        return;
    }
    engine::analytics().logEvent("ITEM PURCHASED " + key);
    record["num_equipPurchases"] = player_data::countOneMore(record, "num_equipPurchases");
    json& owned = tableOf(record, "unlock")[category];
    if (!owned.is_array()) owned = json::array();
    owned.push_back(key);
    // Whole coins stay whole numbers in the file.
    double left = money - price;
    // The limit of 9e15 lies just under 2^53, up to which a double holds every whole number
    // exactly, and well within long long. So 250.0 is stored as 250, while 250.5 stays a double.
    if (left == std::floor(left) && std::abs(left) < 9e15)
        record["money"] = static_cast<long long>(left);
    else
        record["money"] = left;
    // Buying also equips, replacing what the category had equipped. The record must be complete
    // before updateCells, which takes ownership and equipment from it.
    tableOf(record, "equip")[category] = key;
    myParent->save();
    myParent->updateCells();
}

void ArmoryItemCell::onEquip() {
    if (!myParent || !myParent->player) return;
    json& record = *myParent->player;
    engine::analytics().logEvent("ITEM EQUIPPED " + key);
    // One key is held per category, so this also unequips the former item, and updateCells gives
    // that cell its Equip button back.
    tableOf(record, "equip")[myParent->key] = key;
    myParent->save();
    myParent->updateCells();
}

void ArmoryItemCell::cleanUp() {
    services_.runtime.cancelTimer(tooPoorTimer_);
    for (auto& b : {buy_btn, equip_btn})
        if (b) b->cleanUp();
    removeSelf();
}

// --- the list ---

std::shared_ptr<ArmoryItemList> newArmoryItemList(game::Services& services,
                                                  const equipment::Catalogue& catalogue,
                                                  json& record, const std::string& category,
                                                  std::optional<double> multiplier) {
    // The set-up is in init and not in the constructor because it calls shared_from_this, which
    // works only once a shared_ptr owns the list.
    auto l = std::make_shared<ArmoryItemList>(services);
    l->init(catalogue, record, category, multiplier);
    return l;
}

void ArmoryItemList::init(const equipment::Catalogue& catalogue, json& record,
                          const std::string& category, std::optional<double> multiplier) {
    // The list keeps a pointer to the caller's record, which must therefore stay in place for as
    // long as the list is used.
    player = &record;
    key = category;
    if (!multiplier) {
        engine::console("No cost multiplier detected");
        multiplier = 1;
    }
    // The stars come from the saved totalStars, not from a fresh count, so it must be up to date
    // before the list is built. The tier gates are decided here once and do not change while the
    // list lives.
    int stars = player_data::counter(record, "totalStars").value_or(0);
    const json* notices = player_data::list(record, "newArmorySwag");
    double top = 0;
    // Empty until the first item, so that the first tier gets its separator even when it is tier
    // 0.
    std::optional<int> tierShown;
    bool tierOpen = true;
    // Stacks rows by collapsed height, as all start closed: a separator of 60 and cells of 100
    // land at y = 0, 60 and 160.
    auto add = [&](const std::shared_ptr<ArmoryRow>& row) {
        row->y = top;
        insert(row);
        elements.push_back(row);
        top += row->collapsedCellHeight;
    };
    for (const auto& item : sortedItems(catalogue)) {
        ArmoryRowData d = rowData(item, *multiplier);
        if (!tierShown || *tierShown != d.tier) {
            tierShown = d.tier;
            std::string title, status;
            if (d.tier == 0) {
                title = translations::text("Boss's Gear");
                tierOpen = true;
            } else {
                title = translations::text("Level ") + std::to_string(d.tier);
                auto r = tierRequirement(category, d.tier);
                tierOpen = r && *r <= stars;
                // An open tier shows its requirement as met and a closed one the stars so far:
                // with 20 needed, 25 stars give "20/20" and 12 give "12/20".
                if (r)
                    status = std::to_string(tierOpen ? *r : stars) + "/" + std::to_string(*r) +
                             translations::text(" Stars Collected");
                else
                    engine::console("armory: no star requirement for " + category + " tier " +
                                    std::to_string(d.tier) + "; its items stay closed");
            }
            auto sep = std::make_shared<ArmoryTierSeparator>(services_);
            sep->init(title, status);
            add(sep);
        }
        d.cellIsBlocked = !tierOpen;
        d.cellIsNew = notices && std::any_of(notices->begin(), notices->end(), [&](const json& n) {
                          return noticeNames(n, d.type, d.tier);
                      });
        // The position in elements counted from 1, separators included, so the first cell after
        // the first separator has index 2. It must be taken after the separator is added and
        // before the cell is; open and close find rows by it.
        d.index = static_cast<int>(elements.size()) + 1;
        auto cellRow = std::make_shared<ArmoryItemCell>(services_);
        cellRow->init(d, this);
        add(cellRow);
    }
    std::weak_ptr<ArmoryItemList> weak =
        std::static_pointer_cast<ArmoryItemList>(shared_from_this());
    // The runtime holds this callback, so it refers to the list weakly and does nothing once the
    // list is removed.
    frameListener_ = services_.runtime.addEnterFrame([weak](const engine::FrameEvent&) {
        if (auto l = weak.lock(); l && !l->removed()) l->enterFrame();
    });
    touchListener_ = addTouchListener([weak](const engine::TouchEvent& e) {
        auto l = weak.lock();
        return l && l->touch(e);
    });
    updateCells();
}

void ArmoryItemList::save() const {
    if (player) player_data::write(*player);
}

ArmoryRow* ArmoryItemList::rowAt(double cx, double cy) const {
    auto p = contentToLocal(cx, cy);
    if (!p) return nullptr;
    // A row is centred on its x and starts at its y, and an open cell counts with its expanded
    // height. The comparisons are strict, so a point exactly on the edge between two rows hits
    // neither. The pointer returned is still owned by elements.
    for (const auto& row : elements) {
        bool across = p->x > row->x - row->rowWidth / 2 && p->x < row->x + row->rowWidth / 2;
        bool down = p->y > row->y && p->y < row->y + row->shownHeight();
        if (across && down) return row.get();
    }
    return nullptr;
}

ArmoryItemCell* ArmoryItemList::cell(const std::string& itemKey) const {
    for (const auto& row : elements)
        if (auto* c = dynamic_cast<ArmoryItemCell*>(row.get()); c && c->key == itemKey) return c;
    return nullptr;
}

double ArmoryItemList::limitShift(double s) const {
    if (elements.empty()) return 0;
    const auto& first = elements.front();
    // Positive shifts move the rows down. With the first row at -50 a shift of 80 is cut to 50, so
    // no gap opens at the top. With the last row ending 200 below the view, a shift of -260 is cut
    // to -200.
    if (first->y + s > 0) s = -first->y;
    const auto& last = elements.back();
    double e = last->y + last->shownHeight() - viewport_height;
    if (e + s < 0) s = -e;
    return s;
}

void ArmoryItemList::scrollBy(double s) {
    s = limitShift(s);
    for (auto& row : elements) row->y += s;
}

bool ArmoryItemList::touch(const engine::TouchEvent& e) {
    using engine::TouchPhase;
    if (e.phase == TouchPhase::Began) {
        startTime = services_.runtime.now();
        services_.runtime.input().setFocus(this, e.id);
        touch_cell = rowAt(e.x, e.y);
        prev_y = e.y;
        beganX_ = e.x, beganY_ = e.y;
        touchBegan_ = true;
        return true;
    }
    // A touch that did not begin here is swallowed without effect.
    if (!touchBegan_) return true;
    if (e.phase == TouchPhase::Moved) {
        double dx = e.x - beganX_, dy = e.y - beganY_;
        // Clearing touch_cell is what turns the touch into a drag, and it stays one even if the
        // finger comes back. Both directions count: 9 points across and 9 down make 162, over the
        // limit of 144. A touch that began on no row drags from the start.
        if (dx * dx + dy * dy > kTapSlop2) touch_cell = nullptr;
        if (!touch_cell) {
            scrollBy(e.y - prev_y.value_or(e.y));
            prev_y = e.y;
        }
        return true;
    }
    if (touch_cell) {
        // Separators fail the cast and blocked cells the test, so a tap on either does nothing.
        auto* c = dynamic_cast<ArmoryItemCell*>(touch_cell);
        if (c && !c->data.cellIsBlocked) {
            if (c->isOpen)
                c->close();
            else
                c->open();
        }
        touch_cell = nullptr;
    } else if (uint64_t held = services_.runtime.now() - startTime; held > 0) {
        // Twice the mean speed of the whole touch, positive for a finger moving up: 100 points in
        // 200 ms give 2 * 100 / 200 = 1 point per ms. The held > 0 test above prevents a division
        // by zero.
        scroll_vel = 2 * (beganY_ - e.y) / double(held);
        autoScroll = true;
        scroll_last = services_.runtime.now();
    }
    touchBegan_ = false;
    services_.runtime.input().setFocus(nullptr, e.id);
    prev_y.reset();
    return true;
}

void ArmoryItemList::enterFrame() {
    if (!autoScroll) return;
    if (scroll_vel == 0) {
        autoScroll = false;
        return;
    }
    uint64_t now = services_.runtime.now();
    // Distance and slowing both use the time really passed, so a fling does not depend on the
    // frame rate. At a speed of 1, a frame of 16 ms moves the rows up 16 points and takes 0.16 off
    // the speed.
    double dt = double(now - scroll_last);
    scroll_last = now;
    scrollBy(-scroll_vel * dt);
    double slow = kFlingDecay * dt;
    // Slowing stops at exactly 0 from either side, so the fling cannot turn back and the
    // comparison with 0 above is sure to end it.
    scroll_vel =
        scroll_vel > 0 ? std::max(scroll_vel - slow, 0.0) : std::min(scroll_vel + slow, 0.0);
}

void ArmoryItemList::updateCells() {
    if (!player) return;
    json& record = *player;
    const auto& c = constants::get();
    const std::string equipped = equippedKey(record, key);
    const json* owned = ownedList(record, key);
    for (auto& row : elements) {
        auto* cellRow = dynamic_cast<ArmoryItemCell*>(row.get());
        // Cells not owned are left as init made them. Nothing here returns a cell to its unowned
        // looks.
        if (!cellRow || !listHas(owned, cellRow->key)) continue;
        ArmoryItemCell& cell = *cellRow;
        cell.owned = true;
        cell.iconBGLocked->isVisible = false;
        cell.iconBGAvailable->isVisible = true;
        cell.priceDisplay->isVisible = false;
        cell.equipped = cell.key == equipped;
        cell.iconBGEquipped->isVisible = cell.equipped;
        cell.equippedLabel->isVisible = cell.equipped;
        cell.equip_btn->isVisible = !cell.equipped;
        cell.buy_btn->isVisible = false;
        // updateCells runs after each purchase and equip, and this flag lets a cell add to the
        // counters below only once in its life.
        if (cell.data.counted) continue;
        cell.data.counted = true;
        static const std::pair<const char*, const char*> kTiers[] = {
            {"tier1count", "Rk7"}, {"tier2count", "Rkc"}, {"tier3count", "RkK"}};
        const double thresholds[] = {c.TIER_1_COUNT, c.TIER_2_COUNT, c.TIER_3_COUNT};
        int tier = cell.data.tier;
        // Tier 2 uses "tier2count" and the second threshold; tiers outside 1 to 3 have no counter
        // and must not reach the arrays. A rune counts here and again in runeCount below.
        if (tier >= 1 && tier <= 3) {
            auto [field, achievement] = kTiers[tier - 1];
            int n = player_data::countOneMore(record, field);
            record[field] = n;
            if (n >= thresholds[tier - 1])
                game::achievements::award(services_.shared(), achievement);
        }
        if (cell.data.type == "rune") {
            int n = player_data::countOneMore(record, "runeCount");
            record["runeCount"] = n;
            if (n >= c.NUM_OF_RUNES) game::achievements::award(services_.shared(), "R0r");
        }
    }
}

void ArmoryItemList::cleanUp() {
    for (auto& row : elements) row->cleanUp();
    elements.clear();
    // A bare pointer into the rows just released, so it must not outlive them.
    touch_cell = nullptr;
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    if (touchListener_) removeTouchListener(touchListener_);
    // Zero stands for no listener, so a second cleanUp does not remove them again.
    frameListener_ = touchListener_ = 0;
    removeSelf();
}

}  // namespace ui
