#pragma once
// The defeat panel, over a darkened screen once the dragon has eaten the squire: "YOU WERE
// EATEN!!", how far through the level he got, the stage and level, Replay (the same level,
// without its cut-scene) and Close (back to the title). It counts the deaths: every fourth of
// the program's run shows a full-screen ad and holds the buttons back for 3.5 s behind a hint to
// visit the armory; every death adds one to the saved lifetime count, which is written at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "ui/widgets.h"

namespace game {
struct Services;
}

namespace ui {

// The share of the level done, from 0 to 100: the squire's climb from the level's start over the
// level's length up to its checkpoint. 0 without a checkpoint, for a level of no length, or for
// a squire more than 100 points below the world's zero line.
double completion(double levelStartY, std::optional<double> checkpointY, double squireY);
// The whole part and "%", as the panel shows it.
std::string completionText(double percent);

inline constexpr double kHintHoldMs = 3500;
inline constexpr int kDeathAchievementFrom = 30;

class DefeatPanel : public engine::Group {
  public:
    explicit DefeatPanel(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    void init();
    void onReplay();
    void onClose();
    // Removes the buttons, the frame listener and the panel; runs once whoever calls it.
    void cleanUp();
    void enterFrame();
    bool active() const { return !cleanedUp_; }
    // Whether this death holds the buttons back behind the armory hint.
    bool holding() const { return !hint.empty(); }

    std::shared_ptr<MenuButton> replay, menu;
    engine::DisplayPtr title, percent, complete, levelLabel;
    std::vector<engine::DisplayPtr> hint;

  private:
    void build();
    void countDeath();
    void releaseButtons();
    std::function<void()> call(void (DefeatPanel::*fn)());
    bool cleanedUp_ = false;
    engine::ListenerId frameListener_ = 0;
};

// Makes the panel on top of the display; the caller centres it.
std::shared_ptr<DefeatPanel> newDefeatPanel(game::Services& services);
// Lets the dragon's catch open this panel: its maker goes into the services.
void installDefeatPanel(game::Services& services);

}  // namespace ui
