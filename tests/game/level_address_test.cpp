// A level's address: what comes after each level of the tower, how --start spells one, how the
// game scene is handed one, and what the tower catalogue finds for it (or says it cannot).
#include <gtest/gtest.h>

#include <optional>

#include "common/utils.h"
#include "game/level/level_address.h"
#include "game/level/tower_catalogue.h"
#include "scenes/game_scene.h"
#include "world_fixture.h"

using json = nlohmann::json;
using level::LevelAddress;
using level::NextLevel;
using Step = NextLevel::Step;

namespace {

// Runs fn and returns what it wrote to stdout. gtest allows one stdout capture at a time, so fn
// must not start its own.
std::string consoleOf(const std::function<void()>& fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

// Only the tests that need a world, scenes or the tower's data use this fixture; the text and JSON
// conversions at the end are plain tests.
class LevelAddressTest : public WorldTest {
  protected:
    // The reference outlives the temporary catalogue, so the record must not be owned by that
    // object. ASSERT_NE cannot be used in a function that returns a value, hence the expectation
    // and the static null fallback, which keeps the reference valid when the lookup fails.
    const json& tower() {
        const json* t = level::TowerCatalogue().tower(1);
        EXPECT_NE(t, nullptr);
        static const json none;
        return t ? *t : none;
    }
};

TEST_F(LevelAddressTest, NextLevelClimbsTheStageThenTheNextStageThenEndsTheGame) {
    // Addresses read tower, stage, level, each counted from 1. Stage 1 has 21 entries and stage 2
    // has 20, so level 20 leads to level 21 in the first but to the next stage in the second. At
    // the end of the game the wanted address is the finished one, unchanged.
    const struct {
        const char* what;
        LevelAddress finished;
        NextLevel want;
    } cases[] = {
        {"the tutorial", {1, 1, 1}, {Step::Level, {1, 1, 2}}},
        {"within stage 1", {1, 1, 20}, {Step::Level, {1, 1, 21}}},
        {"the end of stage 1 (21 entries)", {1, 1, 21}, {Step::Stage, {1, 2, 1}}},
        {"the end of stage 2 (20 entries)", {1, 2, 20}, {Step::Stage, {1, 3, 1}}},
        {"the end of stage 4", {1, 4, 20}, {Step::Stage, {1, 5, 1}}},
        {"within the last stage", {1, 5, 19}, {Step::Level, {1, 5, 20}}},
        // The tower's last level is the game's: there is no tower after it to climb.
        {"the end of the tower", {1, 5, 20}, {Step::EndOfGame, {1, 5, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(level::nextLevel(tower(), c.finished), c.want);
    }
    // A tower with no stages has nothing after any level.
    EXPECT_EQ(level::nextLevel(json::object(), {1, 1, 1}), (NextLevel{Step::EndOfGame, {1, 1, 1}}));
}

TEST_F(LevelAddressTest, TheHandOverFollowsTheNextLevel) {
    // The last entry of stage 1: the world goes to stage 2's cut-scene and keeps its first level
    // for the game scene that the cut-scene's end makes anew.
    startLevel(1, 21);
    // Finishing the level does the whole hand-over: it writes both the next address and the
    // cut-scene's id to the shared table.
    world->checkPointFinish();
    auto& shared = rt->scenes().shared();
    EXPECT_EQ(level::fromShared(shared), (LevelAddress{1, 2, 1}));
    EXPECT_EQ(shared["cinematicID"], "t1s2");
    // The last level of the game: the outro, and the address stays.
    world->cleanUp();
    startLevel(5, 20);
    // Cleared so that the id checked below can only come from this second finish.
    shared.erase("cinematicID");
    world->checkPointFinish();
    EXPECT_EQ(shared["cinematicID"], "outro");
    EXPECT_TRUE(world->game_paused);
    // Still stage 2 level 1, as the first finish left it, not the 5-20 just played: the end of the
    // game writes no new address.
    EXPECT_EQ(level::fromShared(shared), (LevelAddress{1, 2, 1}));
}

TEST_F(LevelAddressTest, TheCatalogueResolvesAnAddressToItsRecords) {
    level::TowerCatalogue towers;
    EXPECT_EQ(towers.towerCount(), 1);
    level::LevelRecords found = towers.resolve({1, 2, 14});
    ASSERT_TRUE(found.tower && found.stage && found.level);
    EXPECT_EQ((*found.tower)["id"], "Tower 1");
    EXPECT_EQ(utils::str(*found.stage, "src"), "data.tower1.stages.stg_1-2");
    EXPECT_EQ(utils::str(*found.level, "src"), "data.tower1.levels.02_14");
    // Compares pointers: both lookups must give the very same record, not two equal copies.
    EXPECT_EQ(found.level, level::levelEntry(*found.tower, 2, 14));
    EXPECT_EQ(level::levelCount(*found.tower, 1), 21);
    EXPECT_EQ(level::levelCount(*found.tower, 5), 20);
    EXPECT_EQ(level::stageCount(*found.tower), 5);
    // An empty text means that nothing is missing.
    EXPECT_EQ(towers.missing({1, 2, 14}), "");

    // Resolving stops at the first part that fails and keeps what it found before it. Tower 2
    // gives no records, stage 6 gives the tower alone, and level 22 gives tower and stage. Level
    // 21 exists in stage 1 but is one past the end of stage 2, so the limit is each stage's own
    // count.
    const struct {
        LevelAddress address;
        bool tower, stage;
        const char* line;
    } outside[] = {
        {{2, 1, 1}, false, false, "tower 2 is not in the tower registry"},
        {{0, 1, 1}, false, false, "tower 0 is not in the tower registry"},
        {{1, 6, 1}, true, false, "stage 6 level 1 is not in the tower"},
        {{1, 0, 1}, true, false, "stage 0 level 1 is not in the tower"},
        {{1, 1, 22}, true, true, "stage 1 level 22 is not in the tower"},
        {{1, 2, 21}, true, true, "stage 2 level 21 is not in the tower"},
    };
    for (const auto& c : outside) {
        SCOPED_TRACE(c.line);
        level::LevelRecords r = towers.resolve(c.address);
        EXPECT_EQ(r.tower != nullptr, c.tower);
        EXPECT_EQ(r.stage != nullptr, c.stage);
        EXPECT_EQ(r.level, nullptr);
        EXPECT_EQ(towers.missing(c.address), c.line);
    }
}

TEST_F(LevelAddressTest, AGameSceneAskedForALevelOutsideTheTowerSaysSoAndStartsNothing) {
    rt->scenes().shared()["returnState"] = "cinematicComplete";
    for (LevelAddress address : {LevelAddress{1, 1, 22}, LevelAddress{3, 1, 1}}) {
        // The request and the step are captured together, so the line is found whichever of them
        // prints it.
        std::string out = consoleOf([&] {
            scenes::startLevel(*services, address);
            rt->step();
        });
        // The expected text comes from the catalogue, so the scene has to report in the same
        // words; other output around it is allowed.
        const std::string line = level::TowerCatalogue().missing(address);
        EXPECT_NE(out.find(line), std::string::npos) << out;
        EXPECT_FALSE(world->running());
        EXPECT_TRUE(world->objects.empty());
        // Moves to an empty scene before purging the game scene, so the scene purged is not the
        // one in use and the second address does not meet the first one's scene.
        rt->scenes().registerScene("stub", [] { return std::make_unique<engine::Scene>(); });
        rt->scenes().gotoScene("stub");
        rt->scenes().purgeScene(scenes::kGameScene);
    }
}

TEST(LevelAddressText, StartOptionSpellsTowerStageAndLevel) {
    // Accepted text is exactly three numbers parted by colons, each at least 1, with no sign,
    // space or trailing letter. The long number does not fit a 32-bit int and has to be refused,
    // not wrapped round.
    const std::pair<const char*, std::optional<LevelAddress>> addresses[] = {
        {"1:2:3", LevelAddress{1, 2, 3}},
        {"1:1:21", LevelAddress{1, 1, 21}},
        {"1:2", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"0:1:1", std::nullopt},
        {"1:-2:3", std::nullopt},
        {"1: 2:3", std::nullopt},
        {"1:2:3x", std::nullopt},
        {"99999999999:1:1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, want] : addresses)
        EXPECT_EQ(level::parseLevelAddress(text), want) << text;
}

TEST(LevelAddressText, SceneParamsAndTheSharedTable) {
    const LevelAddress a{1, 4, 17};
    EXPECT_EQ(level::fromSceneParams(level::sceneParams(a)), a);
    // A change that names no level (the return from a cut-scene) gives none.
    EXPECT_EQ(level::fromSceneParams(json::object()), std::nullopt);
    // A null value is tested apart from an empty object because nlohmann's value() throws on null.
    EXPECT_EQ(level::fromSceneParams(json()), std::nullopt);
    json shared = json::object();
    EXPECT_EQ(level::fromShared(shared), (LevelAddress{1, 1, 1})) << "each 1 when unset";
    level::keepOnShared(shared, a);
    // The keys are checked by name, since the round trip below would also pass if writer and
    // reader agreed on different ones.
    EXPECT_EQ(shared["tower_num"], 1);
    EXPECT_EQ(shared["stage_num"], 4);
    EXPECT_EQ(shared["level_num"], 17);
    EXPECT_EQ(level::fromShared(shared), a);
}
