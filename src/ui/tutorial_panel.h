#pragma once
// The tutorial panel: one lesson card over the paused world, page by page (a title image and a
// hint animation each), waiting for the gesture the card teaches. A touch turns the pages; on
// the last page the card's own gesture closes it: the start of any touch for the move cards (the
// same touch goes on to blow the squire), an upward swipe of 100 points or more for the swipe
// card (boosting is allowed from then on and the swipe boosts), a touch on the weapon holder
// for the dragon card (the squire strikes and the chase resumes), a tap for the others. The
// world is unpaused on the frame after the dismissal and the panel is gone on the next.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "game/behavior/tutorial.h"
#include "game/tutorials/tutorial_overlay.h"

namespace game {
class World;
struct Services;
}  // namespace game

namespace ui {

class TutorialPanel : public engine::Group, public game::tutorial::Panel {
  public:
    explicit TutorialPanel(game::Services& services) : services_(services) {}
    // What the panel was given by the world that opened it.
    game::Services& services_;

    void init(game::World& w, const nlohmann::json& card);
    // The next page; only while there is one.
    void update();
    void cleanUp() override;
    void enterFrame();

    const std::string& tutorialID() const override { return tutorialID_; }
    int page() const override { return tutorialIdx; }
    int pages() const override { return static_cast<int>(titles.size()); }
    bool listening() const override { return blockerListens_ && curState == "idle"; }
    bool active() const { return !cleanedUp_; }

    nlohmann::json tutorialData;
    std::string curState;
    double stateDuration = 250;
    std::shared_ptr<engine::RectObject> blocker, miniBlocker;
    engine::GroupPtr contentGroup;
    std::vector<engine::DisplayPtr> titles;
    std::vector<std::unique_ptr<game::tutorials::TutorialOverlay>> sprites;
    std::vector<engine::GroupPtr> spriteGrps;
    int tutorialIdx = 1;
    uint64_t prevTime = 0;
    bool startTouch = false;

  private:
    bool onBlocker(const engine::TouchEvent& e);
    bool onWeaponHolder(const engine::TouchEvent& e);
    void listenOnBlocker();
    void dismiss();
    void showPage(int idx, bool on);
    bool lastPage() const { return tutorialIdx >= pages(); }
    // What the state dump says of the card on screen.
    void describePage();

    game::World* game_ = nullptr;
    std::string tutorialID_;
    // Where each touch that began on the blocker began.
    std::map<int64_t, engine::Point> startBlockerTouch;
    bool blockerListens_ = false, cleanedUp_ = false;
    engine::ListenerId frameListener_ = 0, blockerListener_ = 0;
};

// Makes the panel on top of the display for a card that carries its tutorialID.
std::shared_ptr<TutorialPanel> newTutorialPanel(game::World& w, const nlohmann::json& card);
// Lets the tutorial's zones open this panel.
void installTutorialPanel(game::Services& services);

}  // namespace ui
