/*
 * Checks the translation table built from the game's shipped JSON, and how texts are looked up in
 * it. The tests load their own table from the resource folder, then either ask for an entry, which
 * is null for an unknown key, or choose a language and ask for the text. The first test also reads
 * the raw JSON beside the table, to show that loading lost nothing. The last one adds a small
 * hand-made table for entries that the loader must reject.
 */
#include <gtest/gtest.h>

#include "common/json_file.h"
#include "common/translations.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

// The resource folder is set before load, which reads the shipped file from it. The table is
// returned by value, so a test can change its language without touching the shared
// translations::table().
translations::Table shippedTable() {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    translations::Table t;
    t.load();
    return t;
}

}  // namespace

// The texts whose Chinese wording is fixed, and every other key the screens look up.
TEST(Translations, TableHoldsEveryKeyTheGameLooksUp) {
    auto t = shippedTable();
    // Both sides are compared exactly, spaces included: "Level ", " Level" and " Level " are three
    // keys, and the Chinese for the last begins with three spaces.
    const std::pair<const char*, const char*> fixed[] = {
        {"QUILLMOOR GAME SETTINGS", "QUILLMOOR 游戏设置"},
        {"Music Volume", "音乐音量"},
        {"Effects Volume", "效果音量"},
        {"Vibration", "振动"},
        {"Feedback", "反馈"},
        {"Stage 1: Dungeon", "第1阶段：地牢"},
        {"Stage 2: Royal Hall", "阶段2：皇家音乐厅"},
        {"Stage 3: Library", "第3阶段：图书馆"},
        {"Stage 4: Overgrown Greenhouse", "第4阶段：长满温室"},
        {"Stage 5: Dilapidated Observatory", "第5阶段：破旧的天文台"},
        {"Stage 1 Score:", "第1阶段分数："},
        {"Stage 2 Score:", "第2阶段分数："},
        {"Stage 3 Score:", "第3阶段分数："},
        {"Stage 4 Score:", "第4阶段分数："},
        {"Stage 5 Score:", "第5阶段分数："},
        {"Tutorial", "教程"},
        {"Level ", "水平"},
        {"Stage ", "阶段："},
        {" Level ", "   水平："},
        {"Cages Collected:", "笼收集："},
        {"Distance from Dragon:", "距离龙："},
        {"Previous Best:", "以前最好："},
        {"Net Gain:", "收益净额："},
        {"Multiplier:", "乘数："},
        {" Coin", "钱币"},
        {" Coins", "钱币"},
        {" Level", "水平"},
        {" Unlocked!", "解锁！"},
        {"Weapon", "武器"},
        {"Ride", "骑"},
        {"Rune", "符文"},
        {"Armor", "盔甲"},
    };
    for (const auto& [key, zh] : fixed) {
        const auto* e = t.entry(key);
        // Fatal, because the entry is dereferenced on the next line. A wrong wording is not fatal,
        // so one run reports all of those up to the first missing key.
        ASSERT_NE(e, nullptr) << '"' << key << '"';
        EXPECT_EQ(e->zh, zh) << key;
    }
    // For these only a real translation is required, so their Chinese can be reworded without a
    // change here. The long thank-you text is two adjacent literals that the compiler joins into
    // one key.
    const char* further[] = {
        "Lil' Knife",
        "Short Sword",
        "Spikey Ball from the Swamp",
        "Righteous Hammer",
        "Staff of Apocalyptic Core",
        "Death's Own Scythe",
        "Big 'Ole Slab 'O Axe",
        "Haunted Halberd of Oxdorf",
        "The Generously Sized Sword",
        "Wand of Blessed Tragedy",
        "Wand of Malevolent Eminence",
        "Leather",
        "Chain",
        "Scaled",
        "Plate",
        "Obsidian",
        "The Boss's Destroyed Shield",
        "Square Shield",
        "Heater Shield",
        "Buckler",
        "Dragon Scale",
        "Magma Coffin",
        "Magnificent Carpet",
        "Valhallan Fruit Bowl of Lore",
        "Acceleration Rune",
        "Overdrive Rune",
        "Boost Rune",
        "Blast Rune",
        "Slow Time Rune",
        "Teleport Rune",
        "Breakboost Rune",
        "Acceleration",
        "Blast",
        "Bounce",
        "Knock",
        "Range",
        "Speed",
        "Stun",
        "Uses",
        "Magic Boost",
        "Magic Regen.",
        "One use per level.",
        " Stars Collected",
        "Boss's Gear",
        "Beta Testers",
        "Executive Producer",
        "Level Design",
        "Quality Assurance",
        "Art",
        "Design",
        "Development",
        "Music",
        "Producer",
        "Thank you to all the beta testers and Brisklake employees for your time and support "
        "during the beta testing process of Quillmoor!",
        "No dragons were harmed in the making of this game.",
        " pts",
        "Best Distance from Dragon:",
        "Current Distance from Dragon:",
        "Checkpoint",
        "You are about to quit the game. Are you sure?",
        "This checkpoint's progress will be lost.",
        "YOU WERE EATEN!!",
        "Complete",
        "Loading...",
        "Rate Quillmoor",
        "Looks like you're enjoying the game - would you like to rate Quillmoor?",
        "Yes",
        "Not Now",
    };
    for (const char* key : further) {
        const auto* e = t.entry(key);
        ASSERT_NE(e, nullptr) << '"' << key << '"';
        EXPECT_FALSE(e->zh.empty()) << key;
        // Chinese text equal to the key means that the English was copied over.
        EXPECT_NE(e->zh, key) << "untranslated: " << key;
    }
    // Every entry's English text is its key, as the look-up by English wording needs.
    auto raw = json_file::readResource("data/translations/translations.json");
    ASSERT_TRUE(raw && raw->is_object());
    // Loading skips malformed entries without failing, so equal sizes are what shows that none of
    // the shipped ones was dropped.
    EXPECT_EQ(t.size(), raw->size());
    // A missing "en" reads as an empty string, so it fails here just as a differing text does.
    for (const auto& [key, value] : raw->items()) EXPECT_EQ(value.value("en", ""), key);
}

TEST(Translations, SpacesMakeDistinctKeysAndCoinsShareOneWord) {
    auto t = shippedTable();
    t.setLanguage("zh");
    // In Chinese " Level " has its own wording with a colon, while the other two are plain "水平". A
    // look-up that trimmed its key could not tell them apart, and these two checks would fail.
    EXPECT_NE(t.text(" Level "), t.text(" Level"));
    EXPECT_NE(t.text(" Level "), t.text("Level "));
    EXPECT_EQ(t.text(" Coin"), t.text(" Coins"));
    t.setLanguage("en");
    // English gives back the key's own text, with the spaces at either end kept.
    EXPECT_EQ(t.text(" Level "), " Level ");
    EXPECT_EQ(t.text(" Coins"), " Coins");
}

TEST(Translations, MissingKeyGivesTheKeyWithOneConsoleLine) {
    auto t = shippedTable();
    t.setLanguage("zh");
    // Lines printed earlier may already be in the count, so only the difference is checked. Two
    // look-ups of the same missing key must add one line, not two, while both still return the
    // key.
    int before = engine::consoleLineCount();
    EXPECT_EQ(t.text("Not a key of the table"), "Not a key of the table");
    EXPECT_EQ(t.text("Not a key of the table"), "Not a key of the table");
    EXPECT_EQ(engine::consoleLineCount(), before + 1);

    // A malformed entry is skipped, not taken with a half-empty text.
    translations::Table bad;
    // "Yes" has no Chinese text and "No" is a string instead of an object, so both are left out;
    // "OK" has both languages and is the one entry counted.
    bad.loadFrom({{"Yes", {{"en", "Yes"}}}, {"No", "nope"}, {"OK", {{"en", "OK"}, {"zh", "好"}}}});
    EXPECT_EQ(bad.size(), 1u);
}
