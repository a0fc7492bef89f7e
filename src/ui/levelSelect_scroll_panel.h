#pragma once
// One stage's column of level rows in the level select: open rows show the level's title,
// stars, cages and best distance, locked rows only their look. The list opens what the saved
// progress allows, scrolls so the latest level is in view, moves with a drag and a fling, and
// turns a tap on an open row into a level start, half a second later.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/timer.h"
#include "ui/widgets.h"
#include "ui_lib/scrolling_list.h"

namespace game {
struct Services;
}

namespace ui {

class LevelSelectScreen;
class LevelSelectScrollPanel;

// Stars the level lists show for a saved best distance: one for each threshold (0, 75 and
// 150 m) strictly passed, none without a saved record.
int listStars(std::optional<double> bestScore);

struct LevelCellData {
    std::string title;
    int tower = 1, stage = 1, level = 1;
    std::optional<int> score;
    bool enabled = false;
    nlohmann::json cageGet = nlohmann::json::array();
    int cages = 1;
};

class LevelCell : public engine::Group {
  public:
    explicit LevelCell(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    void init(const LevelCellData& data);
    void cleanUp();

    static constexpr double levelCellSideMargin = 15, levelCellTopMargin = 20,
                            levelCellBottomMargin = 20, cageStarGap = 60, cageGap = 45;

    LevelCellData data;
    bool enabled = false;
    engine::DisplayPtr bg, bg_locked;
    double collapsedCellHeight = 0;
    engine::DisplayPtr title, best_score;
    engine::DisplayPtr star_1, star_2, star_3;
    std::vector<engine::DisplayPtr> cage;  // cage_1 (nearest the stars) first
    int litStars = 0, litCages = 0;
    LevelSelectScrollPanel* myParent = nullptr;
};

class LevelSelectScrollPanel : public ui_lib::ScrollingList {
  public:
    explicit LevelSelectScrollPanel(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    // The stage's level entries of that tower (both from 1) as the tower catalogue gives them;
    // record: the saved record, only read.
    void init(int tower, int stage, const nlohmann::json& record);
    void autoScrollToIndex();
    bool touch(const engine::TouchEvent& e);
    void enterFrame();
    void cleanUp();
    // The first row's top in the list (0 unscrolled, negative once the rows moved up).
    double scrollTop() const;
    // A tap waits to start its level.
    bool tapPending() const { return tapTimer_ != 0; }

    const nlohmann::json* playerData = nullptr;
    std::string stageName;
    std::vector<std::shared_ptr<LevelCell>> elements;
    std::optional<int> autoScrollIndex;
    bool nextLevelUnlock = false;
    double viewport_height = 0;
    LevelCell* touch_cell = nullptr;
    uint64_t startTime = 0;
    std::optional<double> prev_y;
    bool autoScroll = false;
    double scroll_vel = 0;  // points per ms; positive moves the rows up
    uint64_t scroll_last = 0;
    // Set by the level select.
    std::shared_ptr<MenuButton> selectBtn;
    engine::DisplayPtr activeImage;
    std::string percentComplete;
    LevelSelectScreen* myParent = nullptr;

    // A finger moving farther than this from where it went down lets go of the row.
    static constexpr double kHoldRadius = 12;
    static constexpr double kTapDelayMs = 500;
    // How fast a fling slows: points per ms, per ms.
    static constexpr double kFlingSlowing = 0.01;

  private:
    double rowHeight() const;
    // The step cut so the first row's top stays at or above 0 and the last row's bottom at or
    // below the viewport's bottom (the second wins).
    double limitStep(double step) const;
    void moveRows(double step);
    LevelCell* rowAt(double localX, double localY) const;
    void tapRow(LevelCell& cell);
    // The list's level start: its own flag, or the whole screen's when it has one.
    bool& levelChosen();

    bool ownLevelChosen_ = false;
    engine::TimerId tapTimer_ = 0;
    engine::ListenerId frameListener_ = 0, touchListener_ = 0;
    // The tapped row and the shade laid over it.
    LevelCell* tapped_ = nullptr;
    std::shared_ptr<engine::RectObject> tapShade_;
    bool cleanedUp_ = false;
};

std::shared_ptr<LevelSelectScrollPanel> newLevelSelectScrollPanel(game::Services& services,
                                                                  int tower, int stage,
                                                                  const nlohmann::json& record);

}  // namespace ui
