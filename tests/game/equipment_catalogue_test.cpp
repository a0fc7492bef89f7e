// The armory's four catalogues as shipped: every entry keeps the catalogue rules, names come from
// the text table in the player's language, and a broken entry is left out with a console line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/translations.h"
#include "engine/files.h"
#include "engine/log.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/equipment.h"
#include "game/ports.h"

namespace {

using equipment::Category;
namespace fs = std::filesystem;

// Each test starts and ends with the shipped resource directory and cleared content and equipment,
// so one that switches language or directory leaves nothing behind for the next.
class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        content::clear();
        equipment::clear();
    }
    // Runs even when an ASSERT has ended the test early, so the temporary resource directory of
    // the broken-entries test never outlives it.
    void TearDown() override {
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        content::clear();
        equipment::clear();
    }
    // The table is static, so the lambda needs no capture and stays valid after this call returns.
    // All translators made here share that one table, and the last language set applies to them
    // all. Equipment is cleared last so that the next look-up builds its names in the new
    // language; don't keep an item pointer from before the call.
    void useLanguage(const std::string& language) {
        static translations::Table table;
        table.load();
        table.setLanguage(language);
        translate = [](const std::string& key) { return table.text(key); };
        equipment::clear();
    }
    const equipment::Catalogue& catalogue(Category c) { return equipment::catalogue(c, translate); }
    const equipment::EquipmentItem* find(Category c, const std::string& key) {
        return equipment::find(c, key, translate);
    }
    // The text table the catalogues' names come from; none (the keys themselves) until a test
    // picks a language.
    game::Translator translate;
};

TEST_F(CatalogueTest, ShippedCataloguesKeepTheirRules) {
    // Exact counts of the shipped entries. Since a broken entry is left out of its catalogue, a
    // drop here can mean a rejected record as well as a deleted one.
    const std::pair<Category, size_t> sizes[] = {
        {Category::Weapon, 11}, {Category::Ride, 8}, {Category::Rune, 7}, {Category::Armor, 5}};
    for (auto [cat, n] : sizes) {
        const auto& items = catalogue(cat);
        EXPECT_EQ(items.size(), n) << equipment::modulePath(cat);
        for (const auto& [key, it] : items) {
            EXPECT_EQ(it.key, key);
            EXPECT_EQ(it.type, equipment::typeName(cat)) << key;
            // Runes have no free tier, so theirs start at 1; the other categories start at 0.
            EXPECT_GE(it.tier, cat == Category::Rune ? 1 : 0) << key;
            EXPECT_TRUE(it.icon.starts_with("art/") && it.icon.ends_with(".png")) << key;
            if (cat == Category::Weapon) {
                // Comparing the two has_value() flags for inequality demands exactly one effect:
                // both set or both missing fails.
                EXPECT_NE(it.knock.has_value(), it.stun.has_value()) << key;
                // A weapon without a use count reads as 0 and fails too.
                EXPECT_GT(it.uses.value_or(0), 0) << key;
            }
        }
    }
    // The free starting gear of every category but runes is its tier 0 item.
    const auto& c = constants::get();
    EXPECT_EQ(find(Category::Weapon, c.DEFAULT_WEAPON)->tier, 0);
    EXPECT_EQ(find(Category::Ride, c.DEFAULT_RIDE)->tier, 0);
    EXPECT_EQ(find(Category::Armor, c.DEFAULT_ARMOR)->tier, 0);
    EXPECT_EQ(find(Category::Weapon, "spear"), nullptr);  // a rig image only

    auto* claymore = find(Category::Weapon, "claymore");
    EXPECT_DOUBLE_EQ(claymore->stun.value(), 1.5);
    EXPECT_FALSE(claymore->knock);
    EXPECT_DOUBLE_EQ(find(Category::Armor, "obsidian")->speedAdj.value(), -0.2);
    auto *boost = find(Category::Rune, "boost"), *blast = find(Category::Rune, "blast");
    // These two runes share both tier and cost, so neither value can tell them apart or order
    // them.
    EXPECT_EQ(boost->tier, blast->tier);
    EXPECT_EQ(boost->cost, blast->cost);
    EXPECT_EQ(find(Category::Ride, "fruit_bowl")->icon, "art/player/shields/icon_fruit_shield.png");
}

TEST_F(CatalogueTest, NamesComeFromTheTextTableInThePlayersLanguage) {
    useLanguage("en");
    EXPECT_EQ(find(Category::Armor, "chainmail")->name, "Chain");
    EXPECT_EQ(find(Category::Armor, "dragon")->name, "Scaled");
    useLanguage("zh");
    EXPECT_EQ(find(Category::Armor, "chainmail")->name, "锁子甲");
    EXPECT_EQ(find(Category::Weapon, "scythe")->name, "死神镰刀");
    // Every name has both texts: the look-up falls back to the key only for a missing one.
    translations::Table table;
    table.load();
    // Reads the raw records instead of the built catalogues, where a missing text would be hidden
    // behind its key.
    for (Category cat : {Category::Weapon, Category::Ride, Category::Rune, Category::Armor}) {
        const auto& raw = content::load(equipment::modulePath(cat));
        for (auto it = raw.begin(); it != raw.end(); ++it)
            EXPECT_NE(table.entry(it.value()["name"]), nullptr) << it.key();
    }
    // The rune descriptions stay English.
    EXPECT_EQ(find(Category::Rune, "accel")->desc, "Increase your wind force twofold.");
}

TEST_F(CatalogueTest, BrokenEntriesAreLeftOutAndTheRestLoads) {
    fs::path dir = fs::temp_directory_path() / "quill-catalogue-test";
    // The directory name is fixed, so leftovers of an interrupted run must go first.
    fs::remove_all(dir);
    fs::create_directories(dir / "data/game_data");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything loads it. Apart from "good", each entry breaks one rule: both effects, no
    // effect, a foreign type, an unknown quality, a fractional use count, and a value that is no
    // object.
    std::ofstream(dir / "data/game_data/weapons.json") << R"({
      "good": {"name": "Short Sword", "tier": 1, "cost": 5, "icon": "art/a.png", "type": "weapon",
               "quality": "low", "uses": 2, "range": 30, "stun": 2},
      "both": {"name": "x", "tier": 1, "cost": 5, "icon": "art/a.png", "type": "weapon",
               "quality": "low", "uses": 2, "range": 30, "stun": 2, "knock": 3},
      "neither": {"name": "x", "tier": 1, "cost": 5, "icon": "art/a.png", "type": "weapon",
                  "quality": "low", "uses": 2, "range": 30},
      "armor": {"name": "x", "tier": 1, "cost": 5, "icon": "art/a.png", "type": "armor",
                "quality": "low", "uses": 2, "range": 30, "knock": 3},
      "fancy": {"name": "x", "tier": 1, "cost": 5, "icon": "art/a.png", "type": "weapon",
                "quality": "epic", "uses": 2, "range": 30, "knock": 3},
      "halfuse": {"name": "x", "tier": 1, "cost": 5, "icon": "art/a.png", "type": "weapon",
                  "quality": "low", "uses": 2.5, "range": 30, "knock": 3},
      "text": "not a record"
    })";
    // Valid but for its tier, which is below the runes' minimum of 1.
    std::ofstream(dir / "data/game_data/rune.json") << R"({
      "free": {"name": "x", "tier": 0, "cost": 0, "icon": "art/a.png", "type": "rune",
               "quality": "high", "desc": "d"}
    })";
    engine::files::setResourceDir(dir);
    content::clear();
    // The console count keeps running, so only the difference from this point counts. Take it
    // before the first look-up, because loading is what writes the lines.
    int lines = engine::consoleLineCount();
    const auto& weapons = catalogue(Category::Weapon);
    EXPECT_TRUE(catalogue(Category::Rune).empty());
    EXPECT_TRUE(catalogue(Category::Armor).empty());  // no file: reported, empty
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons.begin()->first, "good");
    // 6 + 1 + 1 = 8. Rides have no file here either, but that catalogue isn't asked for and so
    // adds no line.
    EXPECT_EQ(engine::consoleLineCount() - lines,
              8);  // six weapons, the tier 0 rune, the missing armor file
    fs::remove_all(dir);
}

}  // namespace
