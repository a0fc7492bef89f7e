/*
 * Builds the lesson card and runs it as a small state machine, moved on by the frame listener that
 * init registers: "start", "tweenScrollIn", "idle", "tweenScrollOut", "out". Touches arrive
 * separately and are ignored until the slide-in has finished. A handler that accepts the closing
 * gesture only changes the state, and the following frames hide the page, unpause the world and
 * tear the panel down. Titles, hint groups and hints are parallel lists, indexed by the one-based
 * page number less one.
 */
#include "ui/tutorial_panel.h"

#include <cmath>

#include "common/open_screens.h"
#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/behavior/basic.h"
#include "game/behavior/controls.h"
#include "game/behavior/equip.h"
#include "game/behavior/player_hud.h"
#include "game/services.h"
#include "game/world.h"

namespace ui {

namespace {

using json = nlohmann::json;

// The shortest swipe that closes the swipe card, squared (100 points).
constexpr double kSwipeMin2 = 100 * 100;

}  // namespace

void TutorialPanel::init(game::World& w, const json& card) {
    game_ = &w;
    tutorialData = card;
    tutorialID_ = utils::str(card, "tutorialID");
    const engine::Runtime& r = services_.runtime;

    // Invisible, but it takes every touch on the screen, margins included.
    double ox = r.screenOriginX(), oy = r.screenOriginY();
    double aw = r.actualContentWidth(), ah = r.actualContentHeight();
    blocker = engine::newRect(this, ox, oy, aw, ah);
    blocker->setFillColor(engine::Color::rgb(0, 0, 0));
    blocker->alpha = 1.0 / 255;

    // Only the dragon card gets this second rectangle. It is made after the blocker, so it lies in
    // front of it and is offered the touch first.
    if (tutorialID_ == "dragon") {
        engine::GroupPtr holder = w.player ? game::player::hud(*w.player).weapon_ui : nullptr;
        if (holder) {
            engine::Bounds b = holder->contentBounds();
            miniBlocker = engine::newRect(this, b.xMin, b.yMin, b.xMax - b.xMin, b.yMax - b.yMin);
            miniBlocker->setFillColor(engine::Color::rgb(255, 0, 0));
            miniBlocker->alpha = 1.0 / 255;
            miniBlocker->addTouchListener(
                [this](const engine::TouchEvent& e) { return onWeaponHolder(e); });
        } else {
            engine::console("tutorial panel: the squire has no weapon holder");
        }
    }

    contentGroup = engine::newGroup(this);
    const json& titleList = card.contains("titles") ? card["titles"] : json::array();
    const json& spriteList = card.contains("sprite") ? card["sprite"] : json::array();
    for (size_t i = 0; i < titleList.size(); ++i) {
        auto title = engine::newImage(contentGroup.get(), utils::str(titleList[i], "src"));
        title->x = 320;
        title->y = utils::num(titleList[i], "y", 0);
        titles.push_back(title);
    }
    // Every page's hint is made now, each into a group of its own.
    for (size_t i = 0; i < titles.size(); ++i) {
        auto grp = engine::newGroup(this);
        std::string name = i < spriteList.size() && spriteList[i].is_string()
                               ? spriteList[i].get<std::string>()
                               : std::string();
        auto overlay = game::tutorials::newOverlay(name);
        if (overlay) {
            overlay->init(&w, w.player.get(), *grp);
        } else {
            engine::console("tutorial panel: no hint named \"" + name + "\"");
        }
        // A page without a hint still gets its group and a null entry, so the three lists keep the
        // same indices.
        spriteGrps.push_back(grp);
        sprites.push_back(std::move(overlay));
    }
    if (titles.empty()) engine::console("tutorial panel: the card " + tutorialID_ + " has no page");
    for (int i = 1; i <= pages(); ++i) showPage(i, i == 1);

    tutorialIdx = 1;
    open_screens::opened("tutorial");
    describePage();
    // Starting from the present time keeps the first frame's dt down to the time since opening,
    // instead of the whole clock value.
    prevTime = r.now();
    curState = "start";
    frameListener_ =
        services_.runtime.addEnterFrame([this](const engine::FrameEvent&) { enterFrame(); });
}

// Pages count from 1. Numbers outside the card are ignored, so a card without pages can pass
// through here.
void TutorialPanel::showPage(int idx, bool on) {
    if (idx < 1 || idx > pages()) return;
    titles[idx - 1]->isVisible = on;
    spriteGrps[idx - 1]->isVisible = on;
}

void TutorialPanel::update() {
    if (lastPage()) return;
    showPage(tutorialIdx, false);
    ++tutorialIdx;
    showPage(tutorialIdx, true);
    describePage();
}

void TutorialPanel::describePage() {
    open_screens::describe("tutorial",
                           {{"card", tutorialID_}, {"page", tutorialIdx}, {"pages", pages()}});
}

// Runs when the slide-in completes, which may be after cleanUp, hence the first test. The second
// keeps the blocker from getting two listeners, which would handle each touch twice.
void TutorialPanel::listenOnBlocker() {
    if (cleanedUp_ || blockerListener_) return;
    blockerListens_ = true;
    blockerListener_ =
        blocker->addTouchListener([this](const engine::TouchEvent& e) { return onBlocker(e); });
}

// Clearing the flag makes both touch handlers refuse further touches at once, so a gesture cannot
// be accepted twice before the next frame acts on the new state.
void TutorialPanel::dismiss() {
    blockerListens_ = false;
    curState = "tweenScrollOut";
}

// True consumes the touch, false lets it go on to what lies below. Starts are kept by touch id, so
// each finger is measured from its own beginning, and the start is copied out before the entry is
// erased.
bool TutorialPanel::onBlocker(const engine::TouchEvent& e) {
    if (!blockerListens_) return false;
    if (e.phase == engine::TouchPhase::Began) {
        startTouch = true;
        startBlockerTouch[e.id] = {e.x, e.y};
    }
    bool ended = e.phase == engine::TouchPhase::Ended;
    bool beganHere = startBlockerTouch.count(e.id) > 0;
    engine::Point start = beganHere ? startBlockerTouch[e.id] : engine::Point{e.x, e.y};
    if (ended || e.phase == engine::TouchPhase::Cancelled) startBlockerTouch.erase(e.id);

    // A release turns one page and is consumed here, so the release that brings up the last page
    // cannot also count as that page's closing gesture.
    if (!lastPage()) {
        if (ended && startTouch) update();
        return true;
    }
    if (tutorialID_ == "move" || tutorialID_ == "moveLt" || tutorialID_ == "moveRt") {
        if (e.phase != engine::TouchPhase::Began) return false;
        // The same touch goes on to the world, which is already playing again: it blows.
        dismiss();
        if (game_) game_->unpause();
        return false;
    }
    if (tutorialID_ == "swipe") {
        if (!ended || !beganHere) return true;
        double dx = e.x - start.x, dy = e.y - start.y, mag2 = dx * dx + dy * dy;
        // Squared lengths are compared, so the root is taken only for an accepted swipe. A move of
        // (60, -80) gives 3600 + 6400 = 10000 and passes with mag 100, while (60, -79) gives 9841
        // and leaves the card open. A level swipe, with dy 0, passes too.
        if (mag2 < kSwipeMin2) return false;
        if (dy > 0) return true;  // downward
        game::World& w = *game_;
        w.tut_cant_boost = false;
        if (auto squire = w.player) {
            double mag = std::sqrt(mag2);
            // The boost is queued as an event on the squire, not run inside the touch handler. The
            // numbers are captured by value because the handler's locals are gone once it returns.
            w.addObjectEvent(squire, [dx, dy, mag](game::GameObject& s) {
                game::controls::boostTutorial(s, dx, dy, mag);
            });
        }
        dismiss();
        return true;
    }
    if (tutorialID_ == "dragon") return false;
    if (ended && beganHere) dismiss();
    return true;
}

// The gesture is tied to page 3 by number, not to the last page. From there on, later phases of a
// touch are consumed as well, and only its beginning closes the card.
bool TutorialPanel::onWeaponHolder(const engine::TouchEvent& e) {
    // Before the last page the touch falls through to the blocker, which turns the page.
    if (tutorialIdx != 3 || cleanedUp_ || curState != "idle" || !blockerListens_) return false;
    if (e.phase != engine::TouchPhase::Began) return true;
    game::World& w = *game_;
    if (w.player) game::equip::weaponState(*w.player).start_swipe = true;
    if (auto d = w.dragon) {
        d->running_script = false;
        d->enableControl();
        if (d->body) d->body->setBodyActive(true);
        d->state<game::basic::MoveState>().sim_mov_disabled = false;
    }
    dismiss();
    return true;
}

// At most one state is handled per frame, so the unpausing and the teardown fall on separate
// frames.
void TutorialPanel::enterFrame() {
    auto* r = &services_.runtime;
    uint64_t now = r->now();
    double dt = static_cast<double>(now - prevTime);
    prevTime = now;
    if (curState == "start") {
        toFront();
        if (tutorialID_ == "dragon" && game_ && game_->player) {
            if (auto flame = game::player::hud(*game_->player).weaponIndicatorSprite) {
                flame->setTimeScale(1);
                flame->play();
            }
        }
        curState = "tweenScrollIn";
    } else if (curState == "tweenScrollIn") {
        // The transition can outlive the panel, so its callback holds a weak pointer and does
        // nothing once the panel is gone.
        std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
        r->transitionTo(contentGroup, {{engine::Prop::Y, 0}},
                        {.time = stateDuration / 2,
                         .easing = engine::Easing::OutQuad,
                         .onComplete = [weak](engine::DisplayObject&) {
                             auto self = weak.lock();
                             if (self) static_cast<TutorialPanel&>(*self).listenOnBlocker();
                         }});
        // Set while the slide is still running, so the hint already animates during it. Idle alone
        // therefore does not mean that touches are accepted, and listening() checks the flag as
        // well.
        curState = "idle";
    } else if (curState == "idle") {
        auto& hint = sprites[static_cast<size_t>(tutorialIdx - 1)];
        if (tutorialIdx <= pages() && hint) hint->update(dt);
    } else if (curState == "tweenScrollOut") {
        showPage(tutorialIdx, false);
        if (game_) game_->unpause();
        curState = "out";
    } else if (curState == "out") {
        cleanUp();
    }
}

void TutorialPanel::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    blockerListens_ = false;
    open_screens::closed("tutorial");
    // Removing the panel from its group and resetting the world's pointer may drop the last
    // owners, so this reference keeps the object alive to the end of the function.
    auto self = std::static_pointer_cast<TutorialPanel>(shared_from_this());
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    frameListener_ = 0;
    // The hints forget the world, the squire and the dragon.
    for (auto& hint : sprites)
        if (hint) hint->cleanUp();
    sprites.clear();
    if (blocker) blocker->removeSelf();
    if (miniBlocker) miniBlocker->removeSelf();
    if (contentGroup) contentGroup->removeSelf();
    removeSelf();
    // The world's pointer is cleared only if it still names this panel, so another one put there
    // meanwhile stays.
    if (game_ && game_->tutorialPanel.get() == this) game_->tutorialPanel.reset();
    game_ = nullptr;
}

// The panel must be owned by a shared pointer before its frames run, since the slide-in and
// cleanUp both obtain pointers to it from itself.
std::shared_ptr<TutorialPanel> newTutorialPanel(game::World& w, const json& card) {
    auto p = std::make_shared<TutorialPanel>(w.services);
    w.services.runtime.stage().insert(p);
    p->init(w, card);
    return p;
}

void installTutorialPanel(game::Services& services) {
    services.tutorialPanel = [](game::World& w, const json& card) {
        auto panel = newTutorialPanel(w, card);
        panel->setReferencePoint(engine::ReferencePoint::Center);
        return std::shared_ptr<game::tutorial::Panel>(panel);
    };
}

}  // namespace ui
