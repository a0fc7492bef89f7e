#pragma once
// The title menu, the hub between runs: it loads the saved record (or makes the default one)
// and puts it on the shared state, draws the tower with the player's progress, starts the next
// level with Play and opens the other screens and the slide-out menu.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/sprite_descriptor.h"
#include "engine/timer.h"
#include "ui/games_wall.h"
#include "ui/level_progress.h"
#include "ui/widgets.h"

namespace game {
struct Services;
}

namespace ui {

class ArmoryScreen;
class LevelSelectScreen;
class OptionsScreen;

// Where the drawing of the tower puts the progress marker: y in title coordinates of its
// left-centre point. Each stage takes 87 points of the tower, shared by its level entries.
double progressMarkerY(int stage, int level, int stageLevels);
// The tower overlay for a progress stage, or "" when the tower is still bare.
std::string towerOverlayImage(int stage, bool gameCompleted);

class TitleScreen : public engine::Group {
  public:
    explicit TitleScreen(game::Services& services) : services_(services) {}
    void init(const std::optional<std::string>& mode);
    void cleanUp();
    void hide();
    void show();
    void onLoadGame(int tower, int stage, int level);

    // Button handlers.
    void onStartResume();
    void onToggleMenu();
    void onLevelSelect();
    void onArmory();
    void onOptions();
    void onAchievements();
    void onLeaderboard();
    void onRateMe();
    void onGamesWall();
    // The armory as the level select opens it: no event of its own.
    void openArmory();
    // The rating alert of the prompt and the Rate button; its "Yes" runs onRateAccepted.
    void showRatingAlert();
    // Closes the menu, records the rating once (with its event) and opens the store's page.
    void onRateAccepted();

    double screenMargin = 20, buttonGap = 10;
    bool menuIsVisible = false, isTweening = false;
    int curTowerIndex = 1, progressStage = 1, progressLevel = 1;
    bool gameCompleted = false, triggerCredits = false;
    const nlohmann::json* tower_data = nullptr;

    engine::DisplayPtr background, towerImgOverlay, progressMarker, little_dragon, smokeSprite;
    engine::DisplayPtr titleImage, loadingText, vnum;
    std::shared_ptr<MenuButton> start_btn, more_btn, more_btn_active, lvl_btn, arm_btn;
    std::shared_ptr<MenuButton> achievements_btn, leaderboard_btn, opt_btn, rateMe_btn, bkwall_btn;
    std::vector<double> targetY;  // of the five menu buttons, in order
    engine::DisplayPtr newItemIcon, newAlertText;
    // The games wall, built closed above the title.
    std::shared_ptr<GamesWall> gamesWall;
    // The settings screen while it is open.
    std::weak_ptr<OptionsScreen> options;
    // The armory while it is open (inside the title's own group).
    std::weak_ptr<ArmoryScreen> arm;
    // The level select while it is open.
    std::weak_ptr<LevelSelectScreen> levelSelect;

  private:
    game::Services& services_;
    nlohmann::json& record();
    void writeIconFile();
    void writeDeviceInfoFile();
    void loadRecord();
    void drawTower();
    void drawControls();
    std::vector<std::shared_ptr<MenuButton>> allButtons() const;
    std::vector<std::shared_ptr<MenuButton>> menuButtons() const;
    void notYet(const std::string& screen);
    // Where the screens that open above the title go: the title's parent, or the stage.
    engine::Group* above();
    void closeMenu();
    // Makes the armory on the shared record in that group, with the title as its parent.
    std::shared_ptr<ArmoryScreen> makeArmory(engine::Group& into);
    // The day's start counter and lastPlayed, written.
    void countStart();

    std::unique_ptr<engine::SpriteFactory> smokeFactory_;
    engine::TimerId indicatorTimer_ = 0, playTimer_ = 0;
    engine::ListenerId frameListener_ = 0;
    bool started_ = false;
    // This visit stepped the rating ladder: the prompt shows.
    bool ratingStepped_ = false;
};

// Makes the title screen; mode "credits" opens the settings on the credits roll at once. Given
// a parent, the title is put into it at the content centre before it is built, so that the
// screens it opens at once (the games wall, the settings in credits mode) go above it.
std::shared_ptr<TitleScreen> newTitleScreen(game::Services& services,
                                            const std::optional<std::string>& mode = {},
                                            engine::Group* parent = nullptr);

// A tall screen moves the title image and the version label up: more than 1000 points of content
// height on more than 1100 device pixels.
bool isTallScreen(double actualContentHeight, int pixelHeight);

}  // namespace ui
