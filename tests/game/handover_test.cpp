// What comes after a level: the next level loaded above the finished one through the hand-over
// intro, the next stage through its cut-scene, the end of the tower, replay, the way back to the
// title and saving the record. Real data, real Box2D bodies, the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/player_data.h"
#include "engine/services/analytics.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

namespace {

using nlohmann::json;

struct StubScene : engine::Scene {};

class HandOverTest : public PhysicsWorldTest {
  protected:
    void SetUp() override {
        PhysicsWorldTest::SetUp();
        engine::analytics().init("test-key");
        for (const char* name : {"cinematic_scene", "title_scene"})
            rt->scenes().registerScene(name, [] { return std::make_unique<StubScene>(); });
    }
    std::vector<game::ObjectPtr> ofGroup(const std::string& id) {
        std::vector<game::ObjectPtr> out;
        for (auto& o : world->objects)
            if (o->groupID == id) out.push_back(o);
        return out;
    }
    // How often the object stands in the update lists, all lists together.
    int listed(const game::ObjectPtr& o) {
        int n = 0;
        for (auto& [entry, list] : world->objectUpdates)
            n += std::count(list.begin(), list.end(), o);
        return n;
    }
    bool logged(const std::string& name, const json& params) {
        auto lines = engine::files::readLines(docs_ / engine::kAnalyticsFile);
        for (const auto& l : lines.value_or(std::vector<std::string>{})) {
            if (l.empty()) continue;
            json e = json::parse(l);
            if (e["event"] == name && e["params"] == params) return true;
        }
        return false;
    }
};

TEST_F(HandOverTest, NextLevelStandsAboveTheSquireAndTheFinishedOneIsGone) {
    startLevel(1, 6);  // stage 1 level 5
    ASSERT_EQ(world->level_id, "01_05");
    auto stageObjects = ofGroup("stg_1-1");
    ASSERT_FALSE(stageObjects.empty());
    std::vector<std::weak_ptr<game::GameObject>> finished;
    for (auto& o : ofGroup("01_05")) finished.push_back(o);
    // Debris a behaviour left behind belongs to the finished level.
    auto debris = world->dynamicLoadObject({{"name", "left_over"}});
    finished.push_back(debris);
    debris.reset();
    auto squire = world->player;
    int squireListed = listed(squire);

    world->checkPointFinish();
    ASSERT_NE(world->cur_script, nullptr);
    double worldYAtLoad = 0;
    while (world->cur_script && rt->now() < 10000) {
        worldYAtLoad = world->world_y;
        frames(1);
    }
    ASSERT_EQ(world->cur_script, nullptr);
    EXPECT_FALSE(world->onScriptComplete);
    EXPECT_EQ(world->cur_level, 7);
    EXPECT_EQ(world->level_id, "01_06");
    for (auto& w : finished) EXPECT_TRUE(w.expired() || w.lock()->dead());
    EXPECT_EQ(ofGroup("01_05").size(), 0u);
    for (auto& o : stageObjects) EXPECT_FALSE(o->dead()) << o->name;
    EXPECT_EQ(world->player, squire);
    EXPECT_EQ(listed(squire), squireListed);

    const json& rec = content::load("data/tower1/levels/01_06");
    // The level's own objects, besides the pieces its checkpoint builds.
    auto next = ofGroup("01_06");
    std::erase_if(next, [](const game::ObjectPtr& o) {
        return o->name.rfind("cp", 0) == 0 || o->name.rfind("checkpointShard", 0) == 0;
    });
    EXPECT_EQ(next.size(), rec["objects"].size());
    for (const json& r : rec["objects"]) {
        std::string name =
            r["name"] == "checkpoint_0" ? "checkpoint" : r["name"].get<std::string>();
        auto o = named(name);
        ASSERT_TRUE(o) << name;
        if (r.contains("start_y")) {
            EXPECT_NEAR(o->y(), worldYAtLoad + r["start_y"].get<double>(), 1e-9) << name;
        }
        EXPECT_LT(o->y(), squire->y()) << name;
        // Started once: a second start would list it twice.
        EXPECT_LE(listed(o), static_cast<int>(o->bhvrs.size())) << name;
    }
    EXPECT_DOUBLE_EQ(world->speedMultiplier, 0.85);
    EXPECT_DOUBLE_EQ(world->levelMultiplier, 1.1);
    EXPECT_TRUE(logged("LEVEL STARTED 1_1_7", {{"location", "In-game continuation"}}));
}

TEST_F(HandOverTest, UnloadingPrunesTheUpdateListsAtOnce) {
    startLevel(1, 2);
    registerTestBehaviors();
    auto r = world->dynamicLoadObject(
        {{"name", "rec"}, {"bhvrs", {{{"type", "test"}, {"key", "recorder"}}}}});
    ASSERT_EQ(listed(r), 1);
    world->unloadObjects("01_01");
    EXPECT_TRUE(r->dead());
    EXPECT_EQ(listed(r), 0);
    EXPECT_FALSE(named("checkpoint"));
    EXPECT_TRUE(named("player"));
}

TEST_F(HandOverTest, TheFinishedLevelIsFreedOverTheFramesAfterTheHandOver) {
    startLevel(1, 2);
    std::vector<std::weak_ptr<game::GameObject>> finished;
    for (auto& o : ofGroup("01_01")) finished.push_back(o);
    ASSERT_FALSE(finished.empty());
    world->checkPointFinish();
    while (world->cur_script && rt->now() < 10000) frames(1);
    ASSERT_EQ(world->level_id, "01_02");
    frames(30);
    for (auto& w : finished) EXPECT_TRUE(w.expired());
    // The new level plays on: its barrier stands, and a replay from it starts cleanly.
    EXPECT_TRUE(named("checkpoint"));
    world->reset();
    EXPECT_EQ(world->level_id, "01_02");
}

// A long climb holds no more records than a short one: a replay needs the level in play and the
// hand-over the next one; the finished levels' records are let go.
TEST_F(HandOverTest, OnlyTheRecordsOfTheLevelInPlayAndTheNextOneStayRead) {
    startLevel(1, 2);
    EXPECT_TRUE(content::held("data/tower1/levels/01_01"));
    EXPECT_TRUE(content::held("data/tower1/levels/01_02"));
    for (const char* next : {"01_02", "01_03"}) {
        world->checkPointFinish();
        while (world->cur_script && rt->now() < 20000) frames(1);
        ASSERT_EQ(world->level_id, next);
    }
    EXPECT_FALSE(content::held("data/tower1/levels/01_01"));
    EXPECT_FALSE(content::held("data/tower1/levels/01_02"));
    EXPECT_TRUE(content::held("data/tower1/levels/01_03"));
    EXPECT_TRUE(content::held("data/tower1/levels/01_04"));
    // A replay of the level in play reads nothing again and plays the same level.
    world->reset();
    EXPECT_EQ(world->level_id, "01_03");
    EXPECT_TRUE(content::held("data/tower1/levels/01_04"));
}

TEST_F(HandOverTest, LastLevelOfAStageGoesThroughTheNextStagesCutScene) {
    startLevel(1, 21);
    world->checkPointFinish();
    frames(20);
    auto& shared = rt->scenes().shared();
    EXPECT_EQ(shared["stage_num"], 2);
    EXPECT_EQ(shared["level_num"], 1);
    EXPECT_EQ(shared["cinematicID"], "t1s2");
    EXPECT_EQ(rt->scenes().currentSceneName(), "cinematic_scene");
    EXPECT_EQ(world->cur_script, nullptr);
}

TEST_F(HandOverTest, EndOfTheTowerPausesAndPlaysTheOutro) {
    startLevel(1, 2);
    world->cur_stage = 5;
    world->cur_level = 20;
    world->checkPointFinish();
    EXPECT_TRUE(world->game_paused);
    frames(20);
    EXPECT_EQ(rt->scenes().shared()["cinematicID"], "outro");
    EXPECT_EQ(rt->scenes().currentSceneName(), "cinematic_scene");
}

TEST_F(HandOverTest, ReplayRebuildsTheSameLevelAsANewRunAtFullSpeed) {
    startLevel(1, 3, true);
    frames(200);
    world->setSpeed(20);
    auto oldSquire = world->player;
    auto oldLayer = world->gamePLayers.front();
    world->dynamicLoadObject(json::object());  // takes a running number
    rt->scenes().shared()["returnState"] = "cinematicComplete";
    world->reset();
    EXPECT_EQ(world->cur_stage, 1);
    EXPECT_EQ(world->cur_level, 3);
    EXPECT_EQ(world->level_id, "01_02");
    EXPECT_NE(world->player, oldSquire);
    EXPECT_NE(world->gamePLayers.front(), oldLayer);
    EXPECT_EQ(world->time_scale, 1);
    EXPECT_DOUBLE_EQ(services->physics->timeStep, 1.0 / 60);
    EXPECT_EQ(world->dynamicLoadObject(json::object())->name, "Object_0");
    // The run starts with its intro again.
    EXPECT_NE(world->cur_script, nullptr);
}

TEST_F(HandOverTest, GoBackTearsDownThenShowsTheTitle) {
    startLevel(1, 2);
    world->goBack();
    EXPECT_TRUE(world->objects.empty());
    EXPECT_FALSE(world->running());
    until(rt->now() + 150);
    EXPECT_NE(rt->scenes().currentSceneName(), "title_scene");
    until(rt->now() + 100);
    EXPECT_EQ(rt->scenes().currentSceneName(), "title_scene");
}

TEST_F(HandOverTest, SavingWritesTheSharedRecordWholeAndNothingWithoutOne) {
    startLevel(1, 2);
    auto path = docs_ / player_data::kFileName;
    world->player_data = nullptr;
    ASSERT_TRUE(player_data::write({{"money", 5}}));
    world->savePlayerData();
    EXPECT_EQ(player_data::read()->at("money"), 5);
    json rec = player_data::newRecord("v");
    rec["money"] = 77;
    world->player_data = &rec;
    world->savePlayerData();
    EXPECT_EQ(*player_data::read(), rec);
    json notARecord = json::array();
    world->player_data = &notARecord;
    world->savePlayerData();
    EXPECT_EQ(*player_data::read(), rec);
    world->player_data = nullptr;
}

}  // namespace

// Whoever listens to the world hears each level's start and end: the hand-over ends one level
// and starts the next, a replay ends and starts the same one, and the end of the run ends it.
// Listeners are told in the order they were added; one taken out is not told again, also when
// it takes itself out while it is told.
TEST_F(HandOverTest, LevelListenersHearEveryStartAndEnd) {
    std::vector<std::string> heard;
    auto told = [&](const char* who, const char* what) {
        return [&heard, who, what](game::World& w) {
            heard.push_back(std::string(who) + " " + what + " " + w.level_id);
        };
    };
    auto first =
        world->addLevelListener({.started = told("a", "start"), .ended = told("a", "end")});
    game::LevelListenerId once = 0;
    once = world->addLevelListener({.started = [&](game::World& w) {
        heard.push_back("b start " + w.level_id);
        world->removeLevelListener(once);
    }});
    startLevel(1, 6);  // stage 1 level 5
    EXPECT_EQ(heard, (std::vector<std::string>{"a start 01_05", "b start 01_05"}));

    heard.clear();
    world->checkPointFinish();
    while (world->cur_script && rt->now() < 10000) frames(1);
    ASSERT_EQ(world->level_id, "01_06");
    EXPECT_EQ(heard, (std::vector<std::string>{"a end 01_05", "a start 01_06"}));

    heard.clear();
    rt->scenes().shared()["returnState"] = "cinematicComplete";
    world->reset();
    EXPECT_EQ(heard, (std::vector<std::string>{"a end 01_06", "a start 01_06"}));

    heard.clear();
    world->removeLevelListener(first);
    world->cleanUp();
    EXPECT_TRUE(heard.empty());
}
