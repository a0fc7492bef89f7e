// The tower registry, the tower record, the stage backdrops and the level files keep the rules
// the world, the menus and the score panel rely on.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>

#include "common/utils.h"
#include "engine/files.h"
#include "game/content.h"

using json = nlohmann::json;

// Sets the resource directory before each test, since the content and image lookups below depend
// on it.
class TowerContentTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES); }
    // A name that yields no path counts as missing, just like a path with no file behind it.
    static bool resourceExists(const std::string& rel) {
        auto p = engine::files::pathFor(rel, engine::files::Base::Resource);
        return p && engine::files::exists(*p);
    }
    // Goes through the registry's first entry instead of a fixed module name, so the tests follow
    // whatever record the registry points to.
    static const json& tower() {
        const json& registry = content::load("data.game_data.towers");
        return content::load(registry[0]["src"].get<std::string>());
    }
};

TEST_F(TowerContentTest, RegistryAndTowerRecord) {
    const json& registry = content::load("data.game_data.towers");
    // Must stop the test on failure, because the lines below and tower() index entry 0.
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0]["name"], "Tower 1");
    const json& t = tower();
    EXPECT_EQ(t["id"], "Tower 1");
    EXPECT_EQ(t["physics"], true);
    // This limit is text, so code reading it can't assume a number.
    EXPECT_EQ(t["tower_min_y"], "infinite");
    std::set<std::string> names;
    for (auto& o : t["objects"]) names.insert(o["name"].get<std::string>());
    // Only these two are required by name; the record may hold other objects, such as the walls
    // checked further down.
    EXPECT_TRUE(names.count("player") && names.count("dragon"));
}

TEST_F(TowerContentTest, StagesEntriesAndCages) {
    const json& stages = tower()["stages"];
    ASSERT_EQ(stages.size(), 5u);
    // With one to three cages a level, some totals fix every level: 21 cages over the 21 levels of
    // stage 1 means one each, and 60 over 20 levels means three each. The sum, 208, is also what
    // the STAGE_n_CAGES constants add up to.
    const int cageTotals[] = {21, 27, 40, 60, 60};
    const char* cinematics[] = {"t1s1", "t1s2", "t1s3", "t1s4", "t1s5"};
    for (size_t s = 0; s < 5; ++s) {
        SCOPED_TRACE(s + 1);
        const json& levels = stages[s]["levels"];
        EXPECT_EQ(levels.size(), s == 0 ? 21u : 20u);
        EXPECT_EQ(levels[0]["cinematic"], cinematics[s]);
        int cages = 0;
        for (size_t l = 0; l < levels.size(); ++l) {
            int c = levels[l]["cages"].get<int>();
            EXPECT_TRUE(c >= 1 && c <= 3);
            cages += c;
            // A cinematic belongs to the first level of a stage only, so the key must be absent
            // from the others, not merely empty.
            if (l > 0) {
                EXPECT_FALSE(levels[l].contains("cinematic"));
            }
        }
        EXPECT_EQ(cages, cageTotals[s]);
    }
}

TEST_F(TowerContentTest, SquireAndDragonRecords) {
    for (auto& o : tower()["objects"]) {
        const json& body = o["physics"]["body"];
        if (o["name"] == "player") {
            EXPECT_EQ(o["physics"]["bodyType"], "dynamic");
            EXPECT_EQ(o["physics"]["isFixedRotation"], true);
            EXPECT_EQ(body["filter"]["categoryBits"], 4);
            std::vector<std::string> order;
            for (auto& b : o["bhvrs"]) order.push_back(b["key"].get<std::string>());
            // Comparing whole vectors pins the order as well as the set: a behaviour added,
            // dropped or moved in the record fails here.
            EXPECT_EQ(order,
                      (std::vector<std::string>{"camera_follow", "wind_rune", "weapon", "ride",
                                                "armor", "general", "mana", "obstacles"}));
            EXPECT_TRUE(o.contains("wind_force"));
        } else if (o["name"] == "dragon") {
            EXPECT_EQ(o["physics"]["bodyType"], "dynamic");
            // Meets the squire (mask 3 holds 2) and no plank (mask 5 lacks 2).
            int cat = body["filter"]["categoryBits"], mask = body["filter"]["maskBits"];
            // A pair collides only if each mask holds the other's category. With category 2 and
            // mask 4, for example, 3 & 2 and 4 & 4 are both non-zero, so the squire is met, while
            // 5 & 2 is 0, so planks are passed.
            EXPECT_TRUE((3 & cat) && (mask & 4));
            EXPECT_FALSE((5 & cat) && (mask & 2));
            EXPECT_TRUE(o.contains("shape") || o.contains("img"));
        } else {
            // The unseen walls along the shaft's faces: they stop the squire and the debris.
            SCOPED_TRACE(o["name"].get<std::string>());
            EXPECT_EQ(o["physics"]["bodyType"], "static");
            EXPECT_EQ(body["filter"]["categoryBits"], 2);
            // Mask 5 holds the squire's category 4 but not 2, the category of the walls
            // themselves.
            EXPECT_EQ(body["filter"]["maskBits"], 5);
            EXPECT_EQ(o["alpha"], 0);
            // start_x is taken as the wall's middle, so half the width leads to its inner face. A
            // left wall 100 wide must stand at -220 (-220 + 50 = -170) and a right one at 850 (850
            // - 50 = 800). The comparison is exact, so even a small gap or overlap fails.
            double x = o["start_x"], half = o["shape"]["width"].get<double>() / 2;
            EXPECT_TRUE(x + half == -170 || x - half == 800) << x;
        }
    }
}

TEST_F(TowerContentTest, BackdropsNameImagesThatExist) {
    for (int s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        const json& rec = content::load("data.tower1.stages.stg_1-" + std::to_string(s));
        EXPECT_EQ(rec["id"], "stg_1-" + std::to_string(s));
        // Guards the fixed indices 0, 1 and 3 below; the order of the objects in the record is
        // part of the rule.
        ASSERT_EQ(rec["objects"].size(), 4u);
        EXPECT_EQ(rec["objects"][0]["name"], "wall_1a");
        EXPECT_EQ(rec["objects"][1]["xScale"], -1);
        EXPECT_FALSE(rec["objects"][3].contains("tile_specials"));
        for (auto& o : rec["objects"]) {
            EXPECT_TRUE(resourceExists(o["tile_img"]));
            // The empty array as default lets an object without this list pass with no rounds of
            // the loop.
            for (auto& sp : o.value("tile_specials", json::array()))
                EXPECT_TRUE(resourceExists(sp));
            for (auto& d : o.value("tile_decorations", json::array())) {
                EXPECT_TRUE(resourceExists(d["src"]));
                EXPECT_LE(d["w"].get<double>(), 512);
            }
        }
    }
}

TEST_F(TowerContentTest, EveryLevelFileKeepsTheRules) {
    const json& stages = tower()["stages"];
    int checked = 0;
    for (size_t s = 0; s < stages.size(); ++s) {
        for (const json& entry : stages[s]["levels"]) {
            std::string src = entry["src"];
            // Takes the text after the last dot: "data.tower1.levels.lvl_1-2-2" gives "lvl_1-2-2".
            // Without a dot, rfind returns npos, npos + 1 wraps to 0 and the whole string is kept.
            std::string id = src.substr(src.rfind('.') + 1);
            SCOPED_TRACE(src);
            // Ends the test before content::load is asked for a file that isn't there.
            ASSERT_TRUE(resourceExists(content::fileFor(src)));
            const json& rec = content::load(src);
            ++checked;
            // The four fields are id, dragonSpeed, levelMultiplier and objects, so a fifth
            // top-level field needs a change here too.
            EXPECT_EQ(rec.size(), 4u);
            EXPECT_EQ(rec["id"], id == "tutorial" ? "tutorial_01" : id);
            EXPECT_TRUE(rec["dragonSpeed"].is_number() && rec["levelMultiplier"].is_number());
            int checkpoints = 0, cages = 0;
            double checkpointY = 0, highestPlank = 0;
            std::set<std::string> names;
            std::set<char> cageIds;
            for (const json& o : rec["objects"]) {
                std::string name = o["name"];
                // insert reports false for a name already in the set, which is how a duplicate
                // within one level shows up.
                EXPECT_TRUE(names.insert(name).second) << name;
                ASSERT_FALSE(o["bhvrs"].empty()) << name;
                // Scroll factors must be whole tenths from 0.1 to 1, with 1 standing in when the
                // field is absent. A factor of 0.25 gives 2.5 and fails; the tolerance only
                // absorbs floating-point rounding.
                double sf10 = utils::num(o, "scroll_factor", 1) * 10;
                EXPECT_TRUE(std::abs(sf10 - std::round(sf10)) < 1e-9 && sf10 >= 1 && sf10 <= 10);
                // The first behaviour alone decides what kind of object this is, so a checkpoint
                // or cage whose key comes later in the list would go uncounted.
                std::string firstKey = o["bhvrs"][0]["key"];
                if (firstKey == "checkpoint") {
                    ++checkpoints;
                    checkpointY = o["start_y"];
                } else if (firstKey == "bonusObject") {
                    ++cages;
                    // Only the first digit of the name identifies the cage, so names with 1 and 12
                    // would clash. The assertion after the search has to come before the iterator
                    // is dereferenced.
                    auto digit = std::find_if(name.begin(), name.end(), ::isdigit);
                    ASSERT_NE(digit, name.end());
                    EXPECT_TRUE(cageIds.insert(*digit).second);
                    EXPECT_EQ(o["physics"]["body"]["filter"]["maskBits"], 4);
                } else if (firstKey == "conditional_breaker" && name.starts_with("wood")) {
                    EXPECT_EQ(o["img"], "art/platforms/wood_1.png");
                    EXPECT_EQ(o["con_break_mat"], 1);
                    EXPECT_EQ(o["physics"]["body"]["filter"]["maskBits"], 5);
                    // Screen y grows downwards, so the smallest start_y is the highest plank. The
                    // search starts from 0, which stays the result when a level has no wood
                    // planks.
                    highestPlank = std::min(highestPlank, o["start_y"].get<double>());
                }
                if (o.contains("img")) {
                    EXPECT_TRUE(resourceExists(o["img"]));
                }
            }
            // Also gives the height check below its meaning, since checkpointY would stay 0
            // without a checkpoint and keep just the last of several.
            EXPECT_EQ(checkpoints, 1);
            EXPECT_EQ(cages, entry["cages"].get<int>());
            // The checkpoint has to be more than 50 points above the highest plank: with that
            // plank at -1000, -1051 passes and -1050 fails.
            EXPECT_LT(checkpointY, highestPlank - 50);
        }
    }
    // 21 levels in stage 1 plus 4 * 20 in the others. The count proves that the loops really
    // visited them all.
    EXPECT_EQ(checked, 101);
}

// The tutorial's zones stand on whole points, written as whole numbers, and its potion names
// the mana sheet without a first sequence (the sheet starts on the full bottle).
TEST_F(TowerContentTest, TheTutorialsZonesStandOnWholeNumbersAndItsPotionNamesOnlyItsSheet) {
    const json& rec = content::load("data.tower1.levels.tutorial");
    int zones = 0, potions = 0;
    for (const json& o : rec["objects"]) {
        std::string name = o["name"];
        SCOPED_TRACE(name);
        for (const char* field : {"start_x", "start_y", "rotation"}) {
            if (o.contains(field)) {
                // is_number_integer looks at how the value is stored, so 315.0 in the file fails
                // although it is whole.
                EXPECT_TRUE(o[field].is_number_integer()) << field;
            }
        }
        if (o["bhvrs"][0]["type"] == "tutorial") {
            ++zones;
            EXPECT_EQ(o["start_x"], 315);  // the middle of the shaft, -170 to 800
        }
        if (name == "magic_refill_0") {
            ++potions;
            EXPECT_EQ(o["sprite"], "art/obstacles/Mana_Sprite_Sheet");
            EXPECT_FALSE(o.contains("default_anim"));
        }
    }
    // The checks inside the loop run only for matching objects, so these counts keep the test from
    // passing when none is found.
    EXPECT_EQ(zones, 9);
    EXPECT_EQ(potions, 1);
}

// The earlier tower record and the editor tables stay readable as content.
TEST_F(TowerContentTest, EarlierTowerRecordAndEditorTables) {
    // The names here are written with slashes, where the registry and level names use dots;
    // content::load has to take both forms.
    const json& early = content::load("data/tower1/towerData_proximity");
    EXPECT_EQ(early["id"], "Tower 1a");
    EXPECT_EQ(early["tower_min_x"], tower()["tower_min_x"]);
    ASSERT_EQ(early["stages"].size(), 2u);
    EXPECT_EQ(early["stages"][1]["levels"][1]["src"], "data.tower1.levels.lvl_1-2-2");
    EXPECT_EQ(early["objects"][0]["weapon_name"], "claymore");
    EXPECT_EQ(early["objects"][1]["physics"]["bodyType"], "static");

    const json& art = content::load("data/common/art_assets");
    ASSERT_EQ(art.size(), 6u);
    // Compares the whole entry, so an additional field fails as well as a changed value.
    EXPECT_EQ(art[5], json({{"dir", "art/backgrounds/"},
                            {"file", "bg_4.png"},
                            {"width", 1024},
                            {"height", 1024}}));
    const json& classes = content::load("data/common/classes");
    ASSERT_EQ(classes.size(), 5u);
    EXPECT_EQ(classes[4]["name"], "Water Droplet");
    EXPECT_EQ(content::load("data/common/scenes")["resource_data"], json({"level_data"}));
    EXPECT_EQ(content::load("data/game_config")["bhvr"]["types"].size(), 5u);
}
