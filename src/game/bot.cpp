#include "game/bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "common/player_data.h"
#include "config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/behavior.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/tutorial.h"
#include "game/bot_steering.h"
#include "game/level/level_end.h"
#include "game/novice_bot.h"
#include "game/scoring.h"
#include "game/world.h"

namespace game {

namespace {

// The weapon holder's centre at the bottom left of the screen.
constexpr double kWeaponX = 83.5, kWeaponY = 960 - 81.5;
// The held finger's place below the squire, pulled toward the shaft's middle.
constexpr double kHoldBelow = 140, kCentreX = 320, kCentring = 0.6;

}  // namespace

Bot::Bot(engine::Runtime& rt, World& w) : rt_(rt), w_(w) {
    // The command line has checked it: a whole number from 1.
    if (auto n = rt_.options().option("levels")) levels_ = std::max(std::atoi(n->c_str()), 0);
    listener_ = rt_.addEnterFrame([this](const engine::FrameEvent&) {
        // Its own thinking is timed apart from the world's, when frames are timed.
        auto* stats = rt_.frameStats();
        if (!stats) return frame();
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = engine::FrameStats::threadCpuMs();
        frame();
        stats->addBot(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count(),
            engine::FrameStats::threadCpuMs() - cpu0);
    });
    if (rt_.options().option("bot") == "novice") novice_ = std::make_unique<Novice>();
    engine::console(novice_ ? "bot: playing as a novice" : "bot: playing");
}

Bot::~Bot() {
    rt_.removeEnterFrame(listener_);
    sayWaiting(true);
}

void Bot::touch(engine::TouchPhase phase, double x, double y) {
    rt_.input().queueTouch(phase, heldId_, std::clamp(x, 0.0, double(config::content().width)),
                           std::clamp(y, 0.0, double(config::content().height)));
}

void Bot::hold(double x, double y) {
    if (!holding_) {
        heldId_ = nextId_++;
        holding_ = true;
        touch(engine::TouchPhase::Began, x, y);
    } else {
        touch(engine::TouchPhase::Moved, x, y);
    }
}

void Bot::release() {
    if (!holding_) return;
    touch(engine::TouchPhase::Ended, 0, 0);
    holding_ = false;
}

std::string Bot::report() const {
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    auto squire = w_.player;
    double height = squire ? (w_.level_start_y - squire->y()) / player::PIXELS_PER_METER : 0;
    int distance = w_.dragon ? dragon::getDistance(*w_.dragon) : 0;
    double mana = squire ? player::squire(*squire).wind_mana : 0;
    line << "bot: " << frames_ / 60 << " s height " << height << " m dragon " << distance
         << " m mana " << mana;
    return line.str();
}

std::string Bot::finishedLine(const std::string& level, int distance, int coins, double seconds) {
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << "bot: level " << level << " finished: distance " << distance << " m, stars "
         << scoring::starsFor(distance) << ", coins " << coins << ", time " << seconds << " s";
    return line.str();
}

std::string Bot::caughtLine(const std::string& level, double metres) {
    return "bot: level " + level + " caught at " + std::to_string(std::lround(metres)) + " m";
}

void Bot::tap(double x, double y) {
    int64_t id = nextId_++;
    rt_.input().queueTouch(engine::TouchPhase::Began, id, x, y);
    rt_.input().queueTouch(engine::TouchPhase::Ended, id, x, y);
}

void Bot::swipeUp(double x, double y) {
    int64_t stroke = nextId_++;
    rt_.input().queueTouch(engine::TouchPhase::Began, stroke, x, y + 260);
    rt_.input().queueTouch(engine::TouchPhase::Moved, stroke, x, y + 140);
    rt_.input().queueTouch(engine::TouchPhase::Ended, stroke, x, y + 20);
}

void Bot::press(const engine::DisplayPtr& button) {
    if (!button || !button->isVisible) return;
    engine::Bounds b = button->contentBounds();
    if (b.empty) return;
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

bool Bot::answerCard() {
    auto card = w_.tutorialPanel;
    if (!card || !w_.running()) {
        cardFrames_ = 0;
        return false;
    }
    // No finger stays down under a card that has just paused the world.
    if (w_.game_paused || w_.pause_soon) release();
    if (!card->listening() || ++cardFrames_ < kReadCardFrames) return true;
    cardFrames_ = 0;
    const double cx = config::content().width / 2.0, cy = config::content().height / 2.0;
    if (card->page() < card->pages()) {
        tap(cx, cy);
        return true;
    }
    const std::string& id = card->tutorialID();
    auto squire = w_.player;
    double sx = squire ? squire->x() + w_.world_x : cx, sy = squire ? squire->y() - w_.world_y : cy;
    if (id == "move" || id == "moveLt" || id == "moveRt") {
        // The finger that closes the card goes on blowing him.
        release();
        hold(sx + (kCentreX - sx) * kCentring, sy + kHoldBelow);
    } else if (id == "swipe") {
        release();
        swipeUp(sx, sy);
    } else if (id == "dragon") {
        tap(kWeaponX, kWeaponY);
    } else {
        tap(cx, cy);
    }
    return true;
}

void Bot::followLevel() {
    if (!w_.running()) return;
    if (w_.level_id != levelId_) {
        levelId_ = w_.level_id;
        tries_ = 0;
    }
    // A new sensor is a new level, or the same one again after a replay.
    auto sensor = w_.findObject("cpSensor");
    if (sensor && sensor != sensor_.lock()) {
        sensor_ = sensor;
        levelStart_ = 0;  // the clock starts when he is first in play
        reported_ = continued_ = false;
    }
    if (sensor) {
        auto& st = sensor->state<sensors::SensorState>();
        if (st.cp_collide == 1 && !reported_) {
            reported_ = true;
            ++finished_;
            // "finished" is said once the run's record is on disk, as the score panel does; the
            // frame goes on meanwhile (the disk may take a tenth of a second).
            unsaid_.push_back(finishedLine(levelId_, st.cp_dist_val, st.coins,
                                           static_cast<double>(frames_ - levelStart_) / 60));
            sayWaiting(false);
        }
        if (reported_ && st.scoreDisplay && st.state == "FADEOUT" && st.cume > kReadPanelMs &&
            st.cume <= 4000 && !continued_) {
            continued_ = true;
            press(st.scoreDisplay->continueBtn);
        }
        // Done once the level has handed over to what comes next.
        if (reported_ && !st.cp_update && levels_ > 0 && finished_ >= levels_) {
            say("bot: " + std::to_string(finished_) +
                    (finished_ == 1 ? " level finished" : " levels finished"),
                true);
            rt_.quit(0);
            return;
        }
    }
    auto panel = w_.dragon ? dragon::state(*w_.dragon).def_panel : nullptr;
    if (panel && panel.get() != defeatSeen_) {
        defeatSeen_ = panel.get();
        auto squire = w_.player;
        double metres = squire ? (w_.level_start_y - squire->y()) / player::PIXELS_PER_METER : 0;
        say(caughtLine(levelId_, metres));
        if (++tries_ >= kTries && levels_ > 0) {
            say("bot: level " + levelId_ + " not finished in " + std::to_string(kTries) + " tries",
                true);
            rt_.quit(1);
            return;
        }
    }
    if (panel) press(panel->replayBtn);
}

void Bot::sayWaiting(bool wait) {
    if (unsaid_.empty()) return;
    if (wait)
        player_data::waitUntilWritten();
    else if (!player_data::isWritten())
        return;
    for (const auto& line : unsaid_) engine::console(line);
    unsaid_.clear();
}

void Bot::say(const std::string& line, bool wait) {
    if (unsaid_.empty()) {
        engine::console(line);
        return;
    }
    unsaid_.push_back(line);
    sayWaiting(wait);
}

void Bot::frame() {
    ++frames_;
    sayWaiting(false);
    if (frames_ % 60 == 0 && w_.running()) say(report());
    followLevel();
    if (answerCard()) return;
    auto squire = w_.player;
    bool playable =
        w_.running() && squire && !w_.game_paused && !w_.pause_soon && !squire->running_script;
    if (!playable) {
        release();
        swipeStep_ = -1;
        if (novice_) novice_->rest();
        return;
    }
    ++playing_;
    if (!levelStart_) levelStart_ = frames_;
    if (novice_) return novice_->play(*this, w_, *squire, playing_);
    // His place on the screen (the wind control turns a touch into the world by the inverse).
    double sx = squire->x() + w_.world_x, sy = squire->y() - w_.world_y;

    if (swipeStep_ >= 0) {
        // A quick stroke over three frames, from below him along the launch.
        ++swipeStep_;
        double along = swipeStep_ == 1 ? 120 : 240;
        touch(engine::TouchPhase::Moved, swipeX_ + swipeDX_ * along, swipeY_ + swipeDY_ * along);
        if (swipeStep_ >= 2) {
            touch(engine::TouchPhase::Ended, swipeX_ + swipeDX_ * along,
                  swipeY_ + swipeDY_ * along);
            holding_ = false;
            swipeStep_ = -1;
        }
        return;
    }

    auto& s = player::squire(*squire);
    const double swipeCost = 0.2 * s.wind_mana_start;
    const bool canSwipe = s.wind_mana >= swipeCost && !s.wr_boosting;
    if (!holding_ || playing_ % kLookEvery == 0) plan_ = steering_.look(w_, *squire, canSwipe);
    if (canSwipe && playing_ - lastSwipe_ > kSwipeGap && wantsBoost(s)) {
        lastSwipe_ = playing_;
        release();
        // Up, leaning a little toward the wood ahead, and against his own sideways speed: a
        // boost carries him a long way along the line he then flies.
        double ax = 0, ay = -1;
        if (plan_.woodAhead >= 0) {
            ax = plan_.woodX - squire->x(), ay = std::min(plan_.woodY - squire->y(), -1.0);
            double lean = std::tan(kMostWoodLean * std::numbers::pi / 180);
            ax = std::clamp(ax, ay * lean, -ay * lean);
            double len = std::hypot(ax, ay);
            ax /= len, ay /= len;
        }
        auto v = squire->body ? squire->body->linearVelocity() : engine::Point{};
        ax = ax * kBoostSpeed - v.x, ay *= kBoostSpeed;
        double most = std::tan(kMostBoostTilt * std::numbers::pi / 180);
        ax = std::clamp(ax, ay * most, -ay * most);
        double len = std::hypot(ax, ay);
        swipeDX_ = ax / len, swipeDY_ = ay / len;
        swipeX_ = sx - swipeDX_ * 260;
        swipeY_ = sy - swipeDY_ * 260;
        heldId_ = nextId_++;
        holding_ = true;
        touch(engine::TouchPhase::Began, swipeX_, swipeY_);
        swipeStep_ = 0;
        return;
    }

    bool armed = behaviors().find("equip", "weapon") != nullptr;
    if (armed && w_.dragon && dragon::getDistance(*w_.dragon) <= kStrikeDistance &&
        playing_ - lastStrike_ > 60) {
        lastStrike_ = playing_;
        int64_t id = nextId_++;
        rt_.input().queueTouch(engine::TouchPhase::Began, id, kWeaponX, kWeaponY);
        rt_.input().queueTouch(engine::TouchPhase::Ended, id, kWeaponX, kWeaponY);
    }
    if (s.rune_ready && w_.dragon && dragon::getDistance(*w_.dragon) <= kRuneDistance)
        press(player::hud(*squire).runep_ui);
    // The finger follows him every few frames, as a hand would, below him on the far side of
    // the way he should go.
    if (!holding_ || playing_ % kFollowEvery == 0)
        hold(sx - plan_.pushX * kHoldBelow, sy - plan_.pushY * kHoldBelow);
}

bool Bot::wantsBoost(const player::Squire& s) const {
    const double swipeCost = 0.2 * s.wind_mana_start;
    // Wood on the way up close ahead: the boost breaks it.
    if (plan_.woodAhead >= 0 && plan_.woodAhead <= kWoodSwipeAhead) return true;
    // Hurt and slowed while the dragon comes: a boost shakes it off.
    int distance = w_.dragon ? dragon::getDistance(*w_.dragon) : 100;
    if (plan_.hurt && distance <= kRuneDistance) return true;
    // Spare mana and a long clear way: the boost only gains height, keeping a swipe for the
    // wood of every stretch of the climb still ahead. Not in the tutorial, whose cards come at
    // a learner's pace.
    double left = 0;
    if (auto sensor = sensor_.lock(); sensor && w_.player) left = w_.player->y() - sensor->y();
    double reserve = std::clamp(std::ceil(left / kReserveStretch), 1.0, 3.0);
    if (w_.tut_mode || s.wind_mana < swipeCost * (1 + reserve) || plan_.clearUp < kClearForBoost)
        return false;
    // Only when he is flying upright under the open column.
    auto v = w_.player->body ? w_.player->body->linearVelocity() : engine::Point{};
    return std::abs(plan_.targetX - w_.player->x()) <= kUprightSlack &&
           std::abs(v.x) <= kUprightSlack * 4;
}

std::unique_ptr<Bot> startBotIfAsked(engine::Runtime& rt, World& w) {
    if (!rt.options().option("bot")) return nullptr;
    return std::make_unique<Bot>(rt, w);
}

}  // namespace game
