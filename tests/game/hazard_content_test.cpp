// The tower's content against the hazard module: every behaviour the levels name exists, the
// flame reads as recorded in its first two frames, the cannon's effects run as drawn, and a cage's
// look follows the saved run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/files.h"
#include "game/behavior.h"
#include "game/behavior/obstacles.h"
#include "game/timeline.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// With exceptions off, a missing or malformed file gives a discarded value instead of throwing.
// Callers have to check the result, as the is_object() assertion below does, so that the failure
// names the path.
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
    // The message dereferences begin(), which would be invalid on an empty set, but gtest
    // evaluates a streamed message only when the check fails. It names the first entry in sorted
    // order; the others stay unprinted.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

TEST(HazardContent, FlameKeepsItsRecordedFramesAndLoopsAllThirteenBalls) {
    json flame = readJson(fs::path(QUILL_DEFAULT_RESOURCES) / "art/obstacles/flame.json");
    game::Timeline t = game::parseTimeline(flame, "flame");
    // Asserted, not expected, because the loop below indexes t[0] and t[1] directly. The size
    // check inside it guards t[f][i] in the same way.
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
            // The tint is optional, and a part without one reads as 0 here and fails: it has to be
            // present and equal to 1.
            EXPECT_EQ(p.tintRed.value_or(0), 1);
            if (f == 0) {
                // A distance from the origin, not a limit on each axis: (1, 1) is 1.41 away and
                // passes, (1.2, 1.2) is 1.70 away and fails.
                EXPECT_NEAR(std::hypot(p.x, p.y), 0, 1.5);
                EXPECT_EQ(p.rot, -0.08);
                EXPECT_EQ(p.alpha, 1);
            } else {
                // 228 / 256 is 0.890625, which a double holds exactly, so plain equality is
                // enough.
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

// The cannon's explosion and smoke: one part each, from their first pose to their last, fading
// all the way (the explosion fastest at first, the smoke clear in its last two frames).
TEST(HazardContent, CannonExplosionAndSmokeRunFromTheirFirstPoseToTheirLast) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    struct End {
        double x, y, rot, alpha, scale;
    };
    struct Case {
        const char* module;
        const char* part;
        size_t frames;
        // One scale stands for both axes, since the frame loop requires xScale and yScale to be
        // equal.
        End first, last;
    };
    const Case cases[] = {
        {"art/animations/cannon_explosion",
         "cannon_explosion",
         10,
         {0.5, 0.9, 0, 1, 1},
         {-12.35, -11.1, 0, 0, 1.829}},
        {"art/animations/cannon_smoke",
         "Cannon_Smoke",
         30,
         {0, 0, 0, 1, 1},
         {51, -163, 30, 0, 1.698}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        const game::Timeline* t = game::loadTimeline(c.module);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->size(), c.frames);
        // Starting bounds that the first frame meets: its alpha of 1 is below 2 and its scale of 1
        // is above 0. From then on each frame is held against the one before; equal values pass.
        double lastAlpha = 2, lastScale = 0;
        for (const auto& frame : *t) {
            ASSERT_EQ(frame.size(), 1u);
            const auto& p = frame[0];
            EXPECT_EQ(p.name, c.part);
            EXPECT_EQ(p.xScale, p.yScale);
            EXPECT_LE(p.alpha, lastAlpha);
            EXPECT_GE(p.xScale, lastScale);
            // Alpha has to be a whole number of 256ths: 0.5 gives 128 and passes, 0.9 gives 230.4
            // and fails.
            EXPECT_EQ(std::round(p.alpha * 256), p.alpha * 256);
            lastAlpha = p.alpha;
            lastScale = p.xScale;
        }
        // The first element spells out std::pair so that the list's type can be deduced; the
        // second takes its type from it.
        for (const auto& [pose, end] :
             {std::pair{t->front()[0], c.first}, {t->back()[0], c.last}}) {
            EXPECT_NEAR(pose.x, end.x, 1e-9);
            EXPECT_NEAR(pose.y, end.y, 1e-9);
            EXPECT_NEAR(pose.rot, end.rot, 1e-9);
            EXPECT_NEAR(pose.alpha, end.alpha, 1e-9);
            EXPECT_NEAR(pose.xScale, end.scale, 1e-9);
        }
    }
    // The fixed indexes from here on rely on the frame counts asserted in the loop, 10 and 30; a
    // failed assertion there has already left the test.
    const game::Timeline& explosion = *game::loadTimeline("art/animations/cannon_explosion");
    EXPECT_GT(1 - explosion[1][0].alpha, explosion[8][0].alpha - explosion[9][0].alpha);
    const game::Timeline& smoke = *game::loadTimeline("art/animations/cannon_smoke");
    // With 30 frames, 27 is the last visible one. Frame 29 was already found clear as the last
    // pose.
    EXPECT_GT(smoke[27][0].alpha, 0);
    EXPECT_EQ(smoke[28][0].alpha, 0);
}

TEST(HazardContent, CagesShowPrisonersNotYetFreedInTheBestRun) {
    EXPECT_TRUE(game::obstacles::cageShowsPrisoner("1", {}));
    EXPECT_TRUE(game::obstacles::cageShowsPrisoner("2", {"1", "3"}));
    EXPECT_FALSE(game::obstacles::cageShowsPrisoner("3", {"1", "3"}));
}

}  // namespace
