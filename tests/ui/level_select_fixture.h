#pragma once
// The title scene shown on a saved record, and the level select opened by a tap on its Levels
// button; records built from best distances per level entry.
#include <memory>
#include <vector>

#include "scenes_fixture.h"
#include "ui/levelSelect_screen.h"
#include "ui/title_screen.h"

class LevelSelectTest : public ScenesTest {
  protected:
    std::shared_ptr<ui::TitleScreen> showTitle(const nlohmann::json& record) {
        EXPECT_TRUE(player_data::write(record));
        scenes::showTitle(*services);
        rt->step();
        auto* scene = dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene));
        return scene ? scene->titleScreen : nullptr;
    }
    // The first opening goes through the title scene; later ones make a new title on the
    // record, as the scene does each time it is built.
    std::shared_ptr<ui::LevelSelectScreen> openLevels(const nlohmann::json& record) {
        if (!title_) {
            title_ = showTitle(record);
        } else {
            title_->cleanUp();
            EXPECT_TRUE(player_data::write(record));
            title_ = ui::newTitleScreen(*services, {}, &rt->stage());
            rt->step();
        }
        if (!title_) return nullptr;
        tap(*title_->lvl_btn);
        return title_->levelSelect.lock();
    }
    // Saved entries of one stage: a best distance and the cages saved for each, in entry order.
    struct Saved {
        int best;
        int cages = 0;
    };
    static nlohmann::json record(const std::vector<std::vector<Saved>>& stages) {
        nlohmann::json rec = player_data::newRecord(shared_state::kVersion);
        nlohmann::json t = nlohmann::json::array();
        for (const auto& stage : stages) {
            nlohmann::json levels = nlohmann::json::array();
            for (const auto& s : stage) {
                nlohmann::json cages = nlohmann::json::array();
                for (int c = 1; c <= s.cages; ++c) cages.push_back(c);
                levels.push_back({{"bestScore", s.best}, {"cages", cages}});
            }
            t.push_back(levels);
        }
        rec["progress"] = nlohmann::json::array({t});
        return rec;
    }
    // n saved entries of the same best distance.
    static std::vector<Saved> played(int n, int best = 50, int cages = 0) {
        return std::vector<Saved>(n, Saved{best, cages});
    }
    std::shared_ptr<ui::TitleScreen> title_;
};
