#pragma once
// The shell's headless runtime with the game's scenes registered, analytics recorded in the
// documents folder, and helpers to tap display objects and read what was logged.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "common/open_screens.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "engine/services/analytics.h"
#include "game/world.h"
#include "scenes/title_scene.h"
#include "ui/games_list.h"

class ScenesTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::analytics().init("test-key");
        shared_state::get()["version"] = shared_state::kVersion;
        // Each test is a new run: no screen open, the games list read afresh.
        open_screens::clear();
        ui::forgetGamesList();
    }
    void TearDown() override {
        game::World& w = *world;
        w.cleanUp();
        w.gameView.reset();
        w.player.reset();
        w.dragon.reset();
        w.player_data = nullptr;
        ShellTest::TearDown();
    }
    // A press and release in the middle of the object, one frame each.
    void tap(const engine::DisplayObject& o) {
        auto b = o.contentBounds();
        double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
        rt->step();
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y);
        rt->step();
    }
    // Every analytics event logged so far: {"event": name, "params": {...}}.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        auto lines = engine::files::readLines(docs_ / engine::kAnalyticsFile);
        for (const auto& l : lines.value_or(std::vector<std::string>{}))
            if (!l.empty()) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    bool logged(const std::string& name, const nlohmann::json& params) const {
        for (const auto& e : events())
            if (e["event"] == name && e["params"] == params) return true;
        return false;
    }
    // A record whose progress has the given number of played entries per stage of tower 1.
    static nlohmann::json recordWithProgress(const std::vector<int>& playedPerStage) {
        nlohmann::json rec = player_data::newRecord(shared_state::kVersion);
        nlohmann::json stages = nlohmann::json::array();
        for (int n : playedPerStage) {
            nlohmann::json levels = nlohmann::json::array();
            for (int i = 0; i < n; ++i)
                levels.push_back({{"bestScore", 50 + i}, {"cages", nlohmann::json::array()}});
            stages.push_back(levels);
        }
        rec["progress"] = nlohmann::json::array({stages});
        return rec;
    }
    std::string current() const { return rt->scenes().currentSceneName(); }
};
