// The tower's content against the hazard module: every behaviour the levels name exists, the
// flame reads as recorded in its first two frames, and a cage's look follows the saved run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/behavior.h"
#include "game/behavior/obstacles.h"
#include "game/timeline.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

TEST(HazardContent, EveryBehaviourTheLevelsNameExists) {
    std::set<std::string> missing;
    for (const auto& e :
         fs::directory_iterator(fs::path(QUILL_DEFAULT_RESOURCES) / "data/tower1/levels")) {
        json level = readJson(e.path());
        ASSERT_TRUE(level.is_object()) << e.path();
        for (const json& o : level.value("objects", json::array()))
            for (const json& b : o.value("bhvrs", json::array())) {
                std::string type = b.value("type", ""), key = b.value("key", "");
                if (!game::behaviors().find(type, key))
                    missing.insert(e.path().filename().string() + ": " + type + "/" + key);
            }
    }
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

TEST(HazardContent, FlameKeepsItsRecordedFramesAndLoopsAllThirteenBalls) {
    json flame = readJson(fs::path(QUILL_DEFAULT_RESOURCES) / "art/obstacles/flame.json");
    game::Timeline t = game::parseTimeline(flame, "flame");
    ASSERT_GE(t.size(), 3u);
    const std::vector<std::string> five = {"fire_Ball", "fire_Ball_5", "fire_Ball_7", "fire_Ball_9",
                                           "fire_Ball_12"};
    for (int f = 0; f < 2; ++f) {
        ASSERT_EQ(t[f].size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const auto& p = t[f][i];
            EXPECT_EQ(p.name, five[i]);
            EXPECT_EQ(p.xScale, 1);
            EXPECT_EQ(p.yScale, 1);
            EXPECT_EQ(p.tintRed.value_or(0), 1);
            if (f == 0) {
                EXPECT_NEAR(std::hypot(p.x, p.y), 0, 1.5);
                EXPECT_EQ(p.rot, -0.08);
                EXPECT_EQ(p.alpha, 1);
            } else {
                EXPECT_EQ(p.alpha, 228.0 / 256);
                EXPECT_GE(p.rot, -0.8);
                EXPECT_LE(p.rot, 1.8);
            }
        }
    }
    EXPECT_EQ(t[1][4].x, -0.65);
    EXPECT_EQ(t[1][4].y, -1.8);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(t[1][i].x <= -6.5 && t[1][i].x >= -8.6);
    // Every ball flies at some point, and no frame poses a ball twice.
    std::set<std::string> seen;
    for (const auto& frame : t) {
        std::set<std::string> here;
        for (const auto& p : frame) EXPECT_TRUE(here.insert(p.name).second);
        seen.insert(here.begin(), here.end());
    }
    EXPECT_EQ(seen.size(), 13u);
}

TEST(HazardContent, CagesShowPrisonersNotYetFreedInTheBestRun) {
    EXPECT_TRUE(game::obstacles::cageShowsPrisoner("1", {}));
    EXPECT_TRUE(game::obstacles::cageShowsPrisoner("2", {"1", "3"}));
    EXPECT_FALSE(game::obstacles::cageShowsPrisoner("3", {"1", "3"}));
}

}  // namespace
