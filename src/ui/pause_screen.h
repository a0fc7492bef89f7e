#pragma once
// The pause overlay over a paused level: stage and level, the equipped items, the wallet, the
// current and best distance from the dragon, and Resume, Replay and Close (with a quit
// confirmation). It changes nothing in the saved record.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "ui/widgets.h"

namespace engine {
class Scene;
}
namespace game {
class World;
}

namespace game {
struct Services;
}

namespace ui {

// "Stage 2 Level 5" in the current language; stage 1's first entry is the tutorial, so its
// level numbers are one less than the entry.
std::string levelTitle(int stage, int level);

struct EquipmentRow {
    std::string category, icon, name;
    double iconScale = 1;
};
// The rows for the record's equip, in the order weapon, ride, rune, armor; a category without
// an equipped item, or whose item the catalogue lacks, gives no row.
std::vector<EquipmentRow> equipmentRows(const nlohmann::json& record);

// The best distance saved for that level entry in the record read from the file, or current
// when there is none.
double bestDistance(const std::optional<nlohmann::json>& saved, int tower, int stage, int level,
                    double current);

// The squire's distance from the dragon in whole metres, 0 without both of them.
double dragonDistance(const game::World& w);

class PauseScreen : public engine::Group {
  public:
    explicit PauseScreen(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    void init();
    void onResume();
    void onReplay();
    void onMainMenu();
    void onQuit();
    void cleanUp();
    bool active() const { return !cleanedUp_; }

    engine::Scene* myParent = nullptr;
    engine::GroupPtr pause_menu, exit_popup;
    std::shared_ptr<MenuButton> pause_replay_btn, pause_resume_btn, pause_mm_btn, exit_confirm_btn,
        exit_deny_btn;
    engine::DisplayPtr title, wallet, current_dist, best_dist;
    std::vector<engine::DisplayPtr> rowNames;

  private:
    std::string levelAddress() const;
    // A button handler that does nothing once the overlay is gone.
    std::function<void()> call(void (PauseScreen::*fn)());
    // The parchment; returns the y just below the header.
    double buildBacking();
    void buildRows(double top);
    void buildButtons();
    void buildPopup();
    bool cleanedUp_ = false;
};

std::shared_ptr<PauseScreen> newPauseScreen(game::Services& services);

}  // namespace ui
