#include "game/bot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/behavior.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/world.h"

namespace game {

namespace {

// The weapon holder's centre at the bottom left of the screen.
constexpr double kWeaponX = 83.5, kWeaponY = 960 - 81.5;
// The held finger's place below the squire, pulled toward the shaft's middle.
constexpr double kHoldBelow = 140, kCentreX = 320, kCentring = 0.6;

}  // namespace

Bot::Bot(engine::Runtime& rt, World& w) : rt_(rt), w_(w) {
    listener_ = rt_.addEnterFrame([this](const engine::FrameEvent&) { frame(); });
    engine::console("bot: playing");
}

Bot::~Bot() {
    if (engine::Runtime::current() == &rt_) rt_.removeEnterFrame(listener_);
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

void Bot::frame() {
    ++frames_;
    if (frames_ % 60 == 0 && w_.running()) engine::console(report());
    auto squire = w_.player;
    bool playable =
        w_.running() && squire && !w_.game_paused && !w_.pause_soon && !squire->running_script;
    if (!playable) {
        release();
        swipeStep_ = -1;
        return;
    }
    ++playing_;
    double sx = squire->x() - w_.world_x, sy = squire->y() - w_.world_y;

    if (swipeStep_ >= 0) {
        // A quick upward stroke under the squire over three frames.
        ++swipeStep_;
        if (swipeStep_ == 1) {
            touch(engine::TouchPhase::Moved, swipeX_, swipeY_ - 120);
        } else {
            touch(engine::TouchPhase::Ended, swipeX_, swipeY_ - 240);
            holding_ = false;
            swipeStep_ = -1;
        }
        return;
    }

    auto& s = player::squire(*squire);
    if (playing_ % kSwipeEvery == 0 && s.wind_mana >= kSwipeMana) {
        release();
        swipeX_ = sx;
        swipeY_ = sy + 260;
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
    // The finger follows him every few frames, as a hand would.
    if (!holding_ || playing_ % 6 == 0) hold(sx + (kCentreX - sx) * kCentring, sy + kHoldBelow);
}

std::unique_ptr<Bot> startBotIfAsked(engine::Runtime& rt) {
    if (!rt.options().option("bot")) return nullptr;
    return std::make_unique<Bot>(rt, world());
}

}  // namespace game
