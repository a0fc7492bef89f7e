#pragma once
// The armory: where the coins earned in play are spent on weapons, rides, runes and armor, and
// where the squire's equipment for the next level is chosen. A header with the wallet and two
// share buttons, four category tabs with their item lists, and a bottom bar with Close. It counts
// the player's stars for the tier gates, shows "new" badges for tiers the last completions
// opened, and clears those notices tab by tab as the player looks at them. It is modal: nothing
// behind it hears a touch while it is open.
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/input.h"
#include "ui/armory_scroll_panel.h"
#include "ui/widgets.h"

namespace game {
struct Services;
}

namespace ui {

class TitleScreen;

// The category keys of the four tabs, in tab order.
inline constexpr std::array<const char*, 4> kArmoryTabs = {"weapon", "ride", "rune", "armor"};

// The "new" badge counts of the record's unlock notices, by tab: for each notice the items of its
// category's catalogue in its tier (two equal notices count twice; other categories are
// ignored).
std::array<int, 4> armoryBadgeCounts(const nlohmann::json& record,
                                     const game::Translator& translate);

class ArmoryScreen : public engine::Group {
  public:
    explicit ArmoryScreen(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    // record: the shared record (the title's), changed and written here.
    void init(nlohmann::json& record);
    void onSelect(int panelIndex);
    void updatePanel();
    void updateNewItemStatus();
    void onBack();
    bool key(const engine::KeyEvent& e);
    void enterFrame();
    void onFacebook();
    void onTwitter();
    void cleanUp();
    bool active() const { return !cleanedUp_; }

    nlohmann::json* player = nullptr;
    TitleScreen* myParent = nullptr;
    int curPanel = 1;
    std::array<std::shared_ptr<ArmoryItemList>, 4> panels;
    std::array<std::shared_ptr<MenuButton>, 4> tabs;
    std::array<engine::DisplayPtr, 4> badges;  // null where a tab has none
    engine::DisplayPtr walletText;
    double prev_money = 0;
    bool is_Apple = false;
    std::shared_ptr<MenuButton> facebook_btn, twitter_btn, close_btn;
    engine::DisplayPtr header, navBar, bottomBar;

  private:
    void build();
    void describe();
    std::function<void()> call(void (ArmoryScreen::*fn)());
    engine::ListenerId frameListener_ = 0, keyListener_ = 0;
    bool cleanedUp_ = false;
};

std::shared_ptr<ArmoryScreen> newArmoryScreen(game::Services& services, nlohmann::json& record);

}  // namespace ui
