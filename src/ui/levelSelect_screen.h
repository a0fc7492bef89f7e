#pragma once
// The level select: a full-screen panel over the title with the wallet and the stage's score
// total, five stage tabs, the stage's name and completion, the stage's level list, and Armory and
// Close. Each opening awards the cage and completion achievements the saved progress has earned;
// a tap on an open level starts it through the title.
#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/input.h"
#include "ui/levelSelect_scroll_panel.h"
#include "ui/progress_totals.h"
#include "ui/widgets.h"

namespace game {
struct Services;
}

namespace ui {

class TitleScreen;

// How far a stage is through: the stars (strictly passed thresholds) and saved cages of its
// saved entries over three stars and every cage of each of its level entries, in whole per cent.
int completionPercent(const nlohmann::json& record, const nlohmann::json& towerRecord, int stage);
// Cages saved in a stage: the lengths of its saved entries' cage lists (the tutorial's too).
int cagesSaved(const nlohmann::json& record, int stage);
// The stage the level select opens on: the last stage with saved progress, or the next one once
// that stage's last entry is saved (never past the last stage); stage 1 without progress.
int openingStage(const nlohmann::json& record, const nlohmann::json& towerRecord);

class LevelSelectScreen : public engine::Group {
  public:
    explicit LevelSelectScreen(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    // playerData: the title's record (only read); parent: the title, or null.
    void init(const nlohmann::json& playerData, TitleScreen* parent);
    void onStageSelect(int panelIndex);
    void updatePanel();
    void onLevelSelect(const LevelCellData& cell);
    void onArmory();
    void onBack();
    bool key(const engine::KeyEvent& e);
    void cleanUp();
    bool active() const { return !cleanedUp_; }

    const nlohmann::json* playerData = nullptr;
    TitleScreen* myParent = nullptr;
    int curStage = 1, curPanel = 1;
    std::array<std::shared_ptr<LevelSelectScrollPanel>, kStages> panels;
    StageTotals stagePoints{};
    std::array<int, kStages> percents{};
    engine::DisplayPtr walletText, totalScore, totalScoreNum;
    engine::DisplayPtr stageNameText, stageCompletionText;
    std::array<std::shared_ptr<MenuButton>, kStages> stage_btn;
    std::array<engine::DisplayPtr, kStages> stage_active;
    std::shared_ptr<MenuButton> Armory_btn, back_btn;
    // A level was tapped on one of the lists: no second one starts.
    bool levelChosen = false;

  private:
    void build();
    void award();
    void setScoreLabel();
    // Draws the stage name smaller when it would run into the percentage beside it.
    void fitStageName();
    void describe();
    std::function<void()> call(void (LevelSelectScreen::*fn)());

    engine::DisplayPtr header_, navBar_, stageBanner_, bottomBar_, adStrip_;
    std::shared_ptr<engine::RectObject> background_;
    const nlohmann::json* tower_ = nullptr;
    engine::ListenerId keyListener_ = 0;
    bool cleanedUp_ = false;
};

std::shared_ptr<LevelSelectScreen> newLevelSelectScreen(game::Services& services,
                                                        const nlohmann::json& playerData,
                                                        TitleScreen* parent);

}  // namespace ui
