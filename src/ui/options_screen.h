#pragma once
// The settings screen: music and effects volumes (heard at once, saved), vibration on or off,
// feedback by mail with the device facts, and the credits roll. In credits mode it opens on the
// roll, and closing the roll returns straight to the title.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "engine/input.h"
#include "ui/credits_roll.h"
#include "ui/widgets.h"
#include "ui_lib/scroll_bar.h"

namespace game {
struct Services;
}

namespace ui {

class TitleScreen;

class OptionsScreen : public engine::Group {
  public:
    explicit OptionsScreen(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    // playerData: the title's record (the shared state's), changed and written here.
    void init(nlohmann::json& playerData, const std::optional<std::string>& mode);
    void cleanUp();

    void onMusicVolume(double fraction);
    void onEffectVolume(double fraction);
    void onVib();
    void onFeedback();
    void onCredits();
    void onBack();
    bool key(const engine::KeyEvent& e);
    void enterFrame();
    void writePlayerData();
    bool active() const { return !cleanedUp_; }

    nlohmann::json* playerData = nullptr;
    TitleScreen* myParent = nullptr;
    std::shared_ptr<ui_lib::ScrollBar> music_bar, sfx_bar;
    engine::DisplayPtr music_enabled, sfx_enabled;
    std::shared_ptr<MenuButton> vib_btn, vib_btn_off, fback_btn, credits_btn, back_btn;
    engine::GroupPtr contentsGroup;
    engine::DisplayPtr titleBand, heading, bottomBand, wallet;
    bool closeToMainMenu = false, showCredits = false;
    // The roll and the black layer under it, while the roll shows.
    std::shared_ptr<CreditsRoll> credits;
    std::shared_ptr<engine::RectObject> blocker;

  private:
    void build();
    // Row k's label and the cell its control sits in; returns the cell's centre y.
    double addRow(const std::string& key, double top, double bannerWidth);
    // The height of a row (its heading strip and its cell) and the number of rows made.
    double rowHeight_ = 0;
    int rows_ = 0;
    std::shared_ptr<ui_lib::ScrollBar> addSlider(double y, double fraction,
                                                 void (OptionsScreen::*fn)(double),
                                                 engine::DisplayPtr& fill);
    void closeCredits();
    void makeRoomForBanner();
    std::function<void()> call(void (OptionsScreen::*fn)());

    // A volume moved since the record was last written.
    bool dirty_ = false;
    engine::ListenerId frameListener_ = 0, keyListener_ = 0;
    bool cleanedUp_ = false;
};

std::shared_ptr<OptionsScreen> newOptionsScreen(game::Services& services,
                                                nlohmann::json& playerData,
                                                const std::optional<std::string>& mode = {});

// The address the feedback mail goes to (the "SUPPORT_EMAIL" setting).
std::string supportAddress();

}  // namespace ui
