// The armory, opened from the title's Armory button: buying through the confirmation (with just
// enough coins, one coin short, and confirmed twice), equipping, tier gates by stars, the list's
// order, the new-item badges and the clearing of their notices, the owned-items achievements,
// the stat bars, and dragging, flinging and opening cells.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/native.h"
#include "game/equipment.h"
#include "scenes_fixture.h"
#include "ui/armory_screen.h"
#include "ui/levelSelect_screen.h"
#include "ui/title_screen.h"

using nlohmann::json;

namespace {

// A saved record with that many coins and a progress worth that many stars: three-star entries
// (150 m) and one-star entries (0 m).
json recordWith(double money, int stars) {
    // Everything but the coins and the progress stays as a new record has it; the tests rely on
    // that for the knife, which is owned from the start.
    json rec = player_data::newRecord(shared_state::kVersion);
    rec["money"] = money;
    json levels = json::array();
    // While the count left divides by three, one entry takes three stars, otherwise one entry
    // takes a single star. With stars = 8 that gives two entries at 0 m (8 to 7 to 6), then two at
    // 150 m (6 to 3 to 0). With 0 the loop never runs and the level list stays an empty array.
    for (int s = stars; s > 0; s -= s % 3 == 0 ? 3 : 1)
        levels.push_back({{"bestScore", s % 3 == 0 ? 150 : 0}, {"cages", json::array()}});
    // The two outer arrays put the levels in the first list of the first group, the place the game
    // reads as progress[0][0].
    rec["progress"] = json::array({json::array({levels})});
    return rec;
}

}  // namespace

// Drives the armory as a player would, by taps on the real title scene. openArmory has to come
// first in a test: it saves the record, shows the title and fills the title member, which reopen
// and the tests then use. Results are checked both on the screen objects and in the saved record.
class ArmoryTest : public ScenesTest {
  protected:
    // The record is written before the title is shown, so that the screens start from it. The
    // result is null when the title did not come up or its button opened nothing, so each test
    // asserts the pointer before using it.
    std::shared_ptr<ui::ArmoryScreen> openArmory(const json& rec) {
        EXPECT_TRUE(player_data::write(rec));
        scenes::showTitle(*services);
        rt->step();
        auto* scene = dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene));
        title = scene ? scene->titleScreen : nullptr;
        if (!title) return nullptr;
        return reopen();
    }
    // Needs title to be set. The title holds its armory only weakly, so the pointer returned here
    // is what lets a test question the screen after it has closed.
    std::shared_ptr<ui::ArmoryScreen> reopen() {
        tap(*title->arm_btn);
        return title->arm.lock();
    }
    // Taps Buy on the cell and answers the confirmation with the button of that number.
    void buy(ui::ArmoryItemCell& cell, int answer) {
        tap(*cell.buy_btn);
        // An ASSERT in a helper leaves only the helper: the calling test goes on and meets its own
        // checks.
        ASSERT_TRUE(engine::native().currentAlert());
        EXPECT_EQ(engine::native().currentAlert()->title, "Confirm Upgrade");
        EXPECT_EQ(engine::native().currentAlert()->buttons,
                  (std::vector<std::string>{"Cancel", "Yes"}));
        // Buttons are counted from 1: 1 is Cancel, 2 is Yes.
        engine::native().answerAlert(answer);
        rt->step();
        rt->step();
    }
    // The list's rows top to bottom: separators by their title, cells by their key.
    static std::vector<std::string> rows(const ui::ArmoryItemList& list) {
        std::vector<std::string> out;
        // A row that is no separator is taken to be a cell without a check, so a new kind of row
        // in the list needs a branch of its own here.
        for (const auto& r : list.elements) {
            if (auto* s = dynamic_cast<ui::ArmoryTierSeparator*>(r.get()))
                out.push_back("[" + s->titleText + "]");
            else
                out.push_back(static_cast<ui::ArmoryItemCell*>(r.get())->key);
        }
        return out;
    }
    // Reads the record afresh on each call, so a copy taken earlier does not follow later changes.
    // With nothing to read it is an empty object, whose missing keys compare unequal to the
    // expected values.
    static json saved() { return player_data::read().value_or(json::object()); }
    std::shared_ptr<ui::TitleScreen> title;
};

TEST_F(ArmoryTest, ExactlyThePriceBuysAndEquipsAndTheWalletShowsZero) {
    auto arm = openArmory(recordWith(560, 9));
    ASSERT_TRUE(arm);
    EXPECT_TRUE(logged("ARMORY SCREEN ENTERED", json::object()));
    EXPECT_EQ(open_screens::front(), "armory");
    EXPECT_FALSE(title->start_btn->isVisible);
    auto& weapons = *arm->panels[0];
    auto* sword = weapons.cell("short_sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->data.cost, 560);  // 280 in the catalogue, times 2
    EXPECT_FALSE(sword->data.cellIsBlocked);
    // Rows 0 and 1 are the free tier's separator and the knife, so row 2 is the separator of tier
    // 1.
    auto* tier1 = static_cast<ui::ArmoryTierSeparator*>(weapons.elements[2].get());
    EXPECT_EQ(tier1->statusText, "9/9 Stars Collected");

    buy(*sword, 2);
    json rec = saved();
    EXPECT_EQ(rec["money"], 0);
    EXPECT_EQ(rec["equip"]["weapon"], "short_sword");
    // The knife comes from the new record; a purchase adds to the list and leaves the earlier
    // items owned.
    EXPECT_EQ(rec["unlock"]["weapon"], json({"lil_knife", "short_sword"}));
    EXPECT_EQ(rec["num_equipPurchases"], 1);
    EXPECT_TRUE(logged("ITEM PURCHASED short_sword", json::object()));
    EXPECT_EQ(ui::labelText(arm->walletText), "0");
    // The wallet is checked twice, as the label drawn and as the figure the screen reports about
    // itself.
    EXPECT_EQ(open_screens::details()["armory"]["wallet"], 0);
    // The bought item shows its quality's equipped holder; the old weapon offers Equip.
    EXPECT_TRUE(sword->equipped && sword->iconBGEquipped->isVisible &&
                sword->equippedLabel->isVisible);
    // The or inside EXPECT_FALSE demands that both are hidden.
    EXPECT_FALSE(sword->buy_btn->isVisible || sword->priceDisplay->isVisible);
    auto* knife = weapons.cell("lil_knife");
    EXPECT_TRUE(knife->equip_btn->isVisible);
    EXPECT_FALSE(knife->equipped);

    // Equipping the knife again costs nothing and counts no purchase.
    tap(*knife->equip_btn);
    // Read again, because rec still holds the state after the purchase.
    rec = saved();
    EXPECT_EQ(rec["equip"]["weapon"], "lil_knife");
    EXPECT_EQ(rec["money"], 0);
    EXPECT_EQ(rec["num_equipPurchases"], 1);
    EXPECT_TRUE(logged("ITEM EQUIPPED lil_knife", json::object()));
    EXPECT_TRUE(sword->equip_btn->isVisible);

    // Close: the title's controls come back.
    tap(*arm->close_btn);
    EXPECT_FALSE(arm->active());
    EXPECT_TRUE(title->start_btn->isVisible);
    EXPECT_EQ(open_screens::list(), std::vector<std::string>{"title"});
}

TEST_F(ArmoryTest, OneCoinShortSaysOhNoAndCancelChangesNothing) {
    auto arm = openArmory(recordWith(559, 9));
    ASSERT_TRUE(arm);
    auto* sword = arm->panels[0]->cell("short_sword");
    // The whole record is kept for comparison, so that a change to the wallet, the unlocked items
    // or the purchase count would show at the end.
    json before = saved();
    buy(*sword, 1);  // Cancel
    EXPECT_FALSE(engine::native().currentAlert());
    buy(*sword, 2);
    // The refusal comes with a delay: it is not there two frames after Yes, but it is within the
    // 520 ms waited next.
    EXPECT_FALSE(engine::native().currentAlert());
    until(rt->now() + 520);
    ASSERT_TRUE(engine::native().currentAlert());
    EXPECT_EQ(engine::native().currentAlert()->title, "Oh no!");
    EXPECT_EQ(engine::native().currentAlert()->message, "You cannot afford this item yet!");
    engine::native().answerAlert(1);
    rt->step();
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(sword->owned);
}

// The coins would pay for the sword twice over, so only the check for an item already owned can
// stop a second charge: 2000 - 560 = 1440 must remain, not 880.
TEST_F(ArmoryTest, ASecondConfirmationChargesNothing) {
    auto arm = openArmory(recordWith(2000, 9));
    ASSERT_TRUE(arm);
    auto* sword = arm->panels[0]->cell("short_sword");
    buy(*sword, 2);
    // The confirmation's action run again, as a second "Yes" would.
    sword->confirmPurchase();
    json rec = saved();
    EXPECT_EQ(rec["money"], 2000 - 560);
    EXPECT_EQ(rec["unlock"]["weapon"], json({"lil_knife", "short_sword"}));
    EXPECT_EQ(rec["num_equipPurchases"], 1);
}

// With 2000 coins the price is no obstacle; the one missing star alone keeps the tier closed, for
// buying as well as for opening the cell.
TEST_F(ArmoryTest, AClosedTierCannotBeBoughtNorOpened) {
    auto arm = openArmory(recordWith(2000, 8));
    ASSERT_TRUE(arm);
    auto& weapons = *arm->panels[0];
    auto* sword = weapons.cell("short_sword");
    EXPECT_TRUE(sword->data.cellIsBlocked);
    EXPECT_TRUE(sword->scrim);
    EXPECT_EQ(static_cast<ui::ArmoryTierSeparator*>(weapons.elements[2].get())->statusText,
              "8/9 Stars Collected");
    tap(*sword->buy_btn);
    EXPECT_FALSE(engine::native().currentAlert());
    tap(*sword->icon);
    EXPECT_FALSE(sword->isOpen);
    EXPECT_EQ(saved()["money"], 2000);
    // The knife's tier is always open.
    EXPECT_FALSE(weapons.cell("lil_knife")->data.cellIsBlocked);
}

// The order is checked by key, so a changed price or tier in the catalogue can move rows and call
// for new lists here.
TEST_F(ArmoryTest, ListsGoByTierThenPriceThenKey) {
    auto arm = openArmory(recordWith(0, 0));
    ASSERT_TRUE(arm);
    EXPECT_EQ(rows(*arm->panels[0]),
              (std::vector<std::string>{"[Boss's Gear]", "lil_knife", "[Level 1]", "short_sword",
                                        "mace", "[Level 2]", "battleaxe", "warhammer", "halberd",
                                        "[Level 3]", "enchanted_staff", "night_wand", "[Level 4]",
                                        "claymore", "power_wand", "scythe"}));
    // Runes have no free tier; blast and boost share tier 3 and their price.
    EXPECT_EQ(rows(*arm->panels[2]),
              (std::vector<std::string>{"[Level 1]", "accel", "[Level 2]", "overdrive", "[Level 3]",
                                        "blast", "boost", "[Level 4]", "slowmo", "[Level 5]",
                                        "teleport", "[Level 6]", "breakboost"}));
    // Without progress every tier from 1 on is closed and says so.
    auto* sep = static_cast<ui::ArmoryTierSeparator*>(arm->panels[2]->elements[0].get());
    // Star thresholds belong to the category: the first rune tier asks for 18 stars, the first
    // weapon tier for 9.
    EXPECT_EQ(sep->statusText, "0/18 Stars Collected");
}

TEST_F(ArmoryTest, NoticesGiveBadgesOnceAndAreClearedTabByTab) {
    json rec = recordWith(0, 9);
    // A notice is a pair of category and tier, not of a single item; one notice marks all the
    // items of that tier as new.
    rec["newArmorySwag"] = json::array({{"weapon", 2}, {"rune", 3}, {"armor", 9}});
    auto arm = openArmory(rec);
    ASSERT_TRUE(arm);
    EXPECT_TRUE(title->newItemIcon);
    // Weapon tier 2 has the battleaxe, warhammer and halberd, hence 3; rune tier 3 has blast and
    // boost, hence 2. The count is taken from rec as it was written, because opening has already
    // removed the weapon notice from the saved record.
    EXPECT_EQ(ui::armoryBadgeCounts(rec, services->translator), (std::array<int, 4>{3, 0, 2, 0}));
    EXPECT_EQ(ui::labelText(arm->badges[0]), "3");
    EXPECT_EQ(ui::labelText(arm->badges[2]), "2");
    EXPECT_FALSE(arm->badges[1] || arm->badges[3]);  // armor has no tier 9
    // The banner goes by tier: the battleaxe is in the noticed tier 2, the mace in tier 1.
    EXPECT_TRUE(arm->panels[0]->cell("battleaxe")->newBanner);
    EXPECT_FALSE(arm->panels[0]->cell("mace")->newBanner);
    // Tab 1's notices go at opening; the others wait for their tab.
    EXPECT_EQ(saved()["newArmorySwag"], json::array({{"rune", 3}, {"armor", 9}}));

    // Tabs are indexed from 0 but logged from 1, so tabs[2] is reported as 3.
    tap(*arm->tabs[2]);
    EXPECT_TRUE(logged("ARMORY CATEGORY VIEWED 3", json::object()));
    EXPECT_EQ(saved()["newArmorySwag"], json::array({{"armor", 9}}));
    EXPECT_TRUE(arm->panels[2]->isVisible);
    // The chosen tab's own button is hidden while its panel shows.
    EXPECT_FALSE(arm->panels[0]->isVisible || arm->tabs[2]->isVisible);
    EXPECT_EQ(open_screens::details()["armory"]["tab"], "rune");
    // The armor notice matched no item and gave no badge, yet viewing the tab still clears it, so
    // it cannot linger in the record.
    tap(*arm->tabs[3]);
    EXPECT_EQ(saved()["newArmorySwag"], json::array());
    EXPECT_TRUE(arm->badges[2]);  // badges stay until the armory closes

    // The back key closes it; with no notice left the title drops its badge, and the next
    // opening shows none.
    rt->input().queueKey("back", "down");
    rt->step();
    EXPECT_FALSE(arm->active());
    EXPECT_FALSE(title->newItemIcon);
    arm = reopen();
    ASSERT_TRUE(arm);
    EXPECT_TRUE(std::none_of(arm->badges.begin(), arm->badges.end(),
                             [](const auto& b) { return bool(b); }));
}

// Awards are queued again at each opening, while the counts behind them are worked out anew.
TEST_F(ArmoryTest, OwningWholeTiersAndEveryRuneAwardsAtEachOpening) {
    json rec = recordWith(0, 0);
    rec["unlock"]["weapon"] = {"lil_knife", "short_sword", "mace"};
    rec["unlock"]["ride"] = {"boss_shield", "heater_shield"};
    rec["unlock"]["armor"] = {"leather", "chainmail"};
    rec["unlock"]["rune"] = {"accel",  "overdrive", "blast",     "boost",
                             "slowmo", "teleport",  "breakboost"};
    auto arm = openArmory(rec);
    ASSERT_TRUE(arm);
    // Counts a key in the shared state's queue, not in the saved record; 0 while the queue is not
    // yet an array.
    auto count = [](const std::string& key) {
        const json& q = shared_state::get()["achievements"];
        return q.is_array() ? std::count(q.begin(), q.end(), json(key)) : 0;
    };
    // Five tier-1 items (the accel rune among them) and seven runes.
    EXPECT_EQ(count("Rk7"), 1);
    EXPECT_EQ(count("R0r"), 1);
    EXPECT_EQ(count("Rkc"), 0);
    // Two from the weapons (the knife is in the free tier), one from the accel rune and two from
    // the shields and armor together.
    EXPECT_EQ(shared_state::get()["player_data"]["tier1count"], 5);
    EXPECT_EQ(shared_state::get()["player_data"]["runeCount"], 7);
    arm->onBack();
    arm = reopen();
    EXPECT_EQ(count("Rk7"), 2);
    // Still 5 after the second opening: the count is set, not added to, though the award is queued
    // a second time.
    EXPECT_EQ(shared_state::get()["player_data"]["tier1count"], 5);
}

// A plain TEST, since the width is pure arithmetic and needs no scenes.
TEST(ArmoryStats, BarsStayInsideTheirTrack) {
    struct Case {
        const char* what;
        double value, max, width;
    };
    // The width is 325 * value / max - 10, held between 0 and 315. Leather's 40 of 60 gives about
    // 206.67; 0.5 of 60 gives about 2.71 - 10, below zero, so 0; 120 of 60 stops at the full 325 -
    // 10 = 315. A maximum of 0 gives 0 instead of a division.
    const Case cases[] = {
        {"empty stat", 0, 60, 0},
        {"leather's speed, 40 of 60", 40, 60, 325 * 40.0 / 60 - 10},
        {"a sliver would be negative", 0.5, 60, 0},
        {"below zero", -20, 60, 0},
        {"past the maximum", 120, 60, 315},
        {"no maximum", 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(ui::statBarWidth(c.value, c.max), c.width);
    }
}

TEST_F(ArmoryTest, StatRowsFollowTheItemsStats) {
    // Copies the catalogue's stats into the row data by hand, so the rows are tested without
    // building a cell. Each row becomes its label and its rounded value, such as "Speed 40". A key
    // not in the catalogue gives an empty list.
    auto labels = [this](equipment::Category c, const std::string& key) {
        std::vector<std::string> out;
        ui::ArmoryRowData d;
        const auto* it = equipment::find(c, key, services->translator);
        if (!it) return out;
        d.type = it->type;
        // An item without uses keeps the field empty, which is different from having 0 uses.
        d.uses = it->uses ? std::optional<double>(*it->uses) : std::nullopt;
        d.range = it->range, d.knock = it->knock, d.stun = it->stun, d.blast = it->blast;
        d.speedAdj = it->speedAdj, d.forceAdj = it->forceAdj, d.effectAdj = it->effectAdj;
        d.bounceAdj = it->bounceAdj, d.regenAdj = it->regenAdj;
        for (const auto& r : ui::statRows(d))
            out.push_back(r.label + " " + std::to_string(static_cast<int>(std::lround(r.value))));
        return out;
    };
    using equipment::Category;
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(labels(Category::Armor, "obsidian").size(), 3u);
    // A stat of 0 still has its row; it is not dropped.
    EXPECT_EQ(labels(Category::Armor, "obsidian")[0], "Speed 0");
    EXPECT_EQ(labels(Category::Armor, "leather")[0], "Speed 40");
    EXPECT_EQ(labels(Category::Ride, "boss_shield").size(), 3u);
    auto sword = labels(Category::Weapon, "short_sword");
    ASSERT_EQ(sword.size(), 3u);
    EXPECT_TRUE(sword[2].starts_with("Knock") || sword[2].starts_with("Stun"));
    EXPECT_TRUE(labels(Category::Rune, "accel").empty());
}

TEST_F(ArmoryTest, DragsAndFlingsStayInsideTheListAndTapsOpenCells) {
    auto arm = openArmory(recordWith(0, 9));
    ASSERT_TRUE(arm);
    auto& list = *arm->panels[0];
    auto first = [&] { return double(list.elements.front()->y); };
    // The bottom edge of the last row, by its shown height, since a cell's height changes when it
    // opens.
    auto end = [&] {
        auto& last = *list.elements.back();
        return last.y + last.shownHeight();
    };
    // A drag of 200 points up, over a few frames, then a release: a fling carries it on.
    double x = 320, y = 700;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
    rt->step();
    // One move of 50 points per frame, so the list sees a moving finger and has a speed to carry
    // on at the release. The rows follow one to one: 4 * 50 = 200 points up puts the first row at
    // -200.
    for (int k = 1; k <= 4; ++k) {
        rt->input().queueTouch(engine::TouchPhase::Moved, 1, x, y - 50 * k);
        rt->step();
    }
    EXPECT_DOUBLE_EQ(first(), -200);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y - 200);
    rt->step();
    EXPECT_TRUE(list.autoScroll);
    // The speed is positive for an upward fling, although the rows' y goes down.
    EXPECT_GT(list.scroll_vel, 0);
    until(rt->now() + 2000);
    EXPECT_FALSE(list.autoScroll);
    EXPECT_LT(first(), -200);
    // The last row's bottom may not rise above the viewport's bottom edge; the tiny margin allows
    // for rounding.
    EXPECT_GE(end(), list.viewport_height - 1e-9);
    // Dragging far down stops the first row at the top.
    rt->input().queueTouch(engine::TouchPhase::Began, 1, x, 300);
    rt->step();
    rt->input().queueTouch(engine::TouchPhase::Moved, 1, x, 900);
    rt->step();
    // The touch ends as cancelled here, so that way out of a drag is covered as well as the normal
    // release.
    rt->input().queueTouch(engine::TouchPhase::Cancelled, 1, x, 900);
    rt->step();
    // The place is checked once the list has had time to settle, not while the finger holds it.
    until(rt->now() + 2000);
    EXPECT_DOUBLE_EQ(first(), 0);

    // A tap opens the knife's cell with a tween; a tap on another cell meanwhile does nothing;
    // afterwards it opens that one and closes the first.
    auto* knife = list.cell("lil_knife");
    auto* sword = list.cell("short_sword");
    double swordY = sword->y;
    tap(*knife->icon);
    EXPECT_TRUE(knife->isOpen);
    // While this flag is set, taps on cells are ignored; that keeps two height tweens from running
    // at once.
    EXPECT_TRUE(list.isOpening);
    tap(*sword->icon);
    EXPECT_FALSE(sword->isOpen);
    until(rt->now() + 350);
    EXPECT_FALSE(list.isOpening);
    // The sword lies below the knife, so it moves down by exactly what the knife's cell grew.
    EXPECT_DOUBLE_EQ(sword->y, swordY + knife->expandedCellHeight - knife->collapsedCellHeight);
    tap(*sword->icon);
    EXPECT_FALSE(knife->isOpen);
    EXPECT_TRUE(sword->isOpen);
    EXPECT_EQ(list.selectedIndex, sword->data.index);
}

TEST_F(ArmoryTest, OffAnAppleDeviceTheShareOpensTheWebPostingAddress) {
    std::vector<std::string> opened;
    // The recording opener stands in for the desktop's, so no browser starts; returning true
    // reports the address as opened.
    engine::native().setUrlOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    auto arm = openArmory(recordWith(0, 0));
    ASSERT_TRUE(arm);
    EXPECT_FALSE(arm->facebook_btn->isVisible);  // the desktop is no "iP" device
    EXPECT_TRUE(arm->twitter_btn->isVisible);
    tap(*arm->twitter_btn);
    // Put back before the ASSERT below, which could leave the test early: the recorder refers to a
    // local list that ends with the test.
    engine::native().setUrlOpener(engine::openWithDesktop);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://twitter.com/intent/tweet?hashtags=Quillmoor%2C&"));
    EXPECT_NE(opened[0].find("&tw_p=tweetbutton&"), std::string::npos);
    EXPECT_TRUE(logged("TWEET SENT", json::object()));
    // Sharing pays no coins.
    EXPECT_EQ(saved()["money"], 0);
}

TEST_F(ArmoryTest, FromTheLevelSelectItOpensAboveTheTitleAndClosesBackToIt) {
    auto arm = openArmory(recordWith(0, 0));
    ASSERT_TRUE(arm);
    // The armory was opened only to bring up the title; it is closed so that the next opening
    // comes from the level select.
    arm->onBack();
    tap(*title->lvl_btn);
    auto levels = title->levelSelect.lock();
    ASSERT_TRUE(levels);
    tap(*levels->Armory_btn);
    // The level select's button opens the title's armory, so it is found through the title.
    arm = title->arm.lock();
    ASSERT_TRUE(arm && arm->active());
    // Sharing the title's parent, it is a sibling of the title and not a child of the level
    // select, which has closed by now.
    EXPECT_EQ(arm->parent(), title->parent());
    EXPECT_DOUBLE_EQ(arm->x, rt->contentCenterX());
    EXPECT_EQ(open_screens::front(), "armory");
    EXPECT_FALSE(open_screens::isOpen("level_select"));
    tap(*arm->close_btn);
    EXPECT_FALSE(arm->active());
    EXPECT_TRUE(title->start_btn->isVisible && title->arm_btn->isVisible);
    // Closing leads to the title alone; the level select does not come back.
    EXPECT_EQ(open_screens::list(), std::vector<std::string>{"title"});
}
