#include "game/novice_bot.h"

#include <cmath>

#include "game/behavior.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/world.h"

namespace game {

namespace {

// The weapon holder's centre at the bottom left of the screen, as the bot taps it.
constexpr double kWeaponX = 83.5, kWeaponY = 960 - 81.5;
// The middle of the shaft in the level, and how far off it he is off to one side.
constexpr double kShaftMiddle = 320, kOffToOneSide = 200;

}  // namespace

void Novice::rest() {
    sweptLast_ = false;
    seen_.clear();
    heights_.clear();
    slide_ = 0;
}

void Novice::play(Hand& hand, World& w, GameObject& squire, uint64_t frame) {
    auto& s = player::squire(squire);
    seen_.push_back({squire.x() + w.world_x, squire.y() - w.world_y, squire.x(), squire.y(),
                     w.dragon ? dragon::getDistance(*w.dragon) : 100, s.wind_mana,
                     s.wind_mana_start, s.wr_boosting});
    // Nothing is answered before his eyes have caught up with the screen.
    if (seen_.size() <= kReactionFrames) return;
    const Seen now = seen_.front();
    seen_.pop_front();

    heights_.push_back(now.worldY);
    bool stuck = false;
    if (heights_.size() > kStuckFrames) {
        heights_.pop_front();
        stuck = heights_.front() - heights_.back() < kStuckClimb;
    }

    if (w.dragon && now.dragon <= kStrikeDistance && frame - lastStrike_ > kStrikeGap &&
        behaviors().find("equip", "weapon")) {
        lastStrike_ = frame;
        hand.tap(kWeaponX, kWeaponY);
    }

    // A swipe straight up now and then, keeping some mana back; and one at once when he is
    // stuck, to break through what holds him.
    const double cost = 0.2 * now.manaFull;
    const bool spare =
                   now.mana >= cost + kKeepMana * now.manaFull && frame - lastSwipe_ > kSwipeGap,
               unstick = stuck && slide_ == 0 && now.mana >= cost && !sweptLast_;
    if (!now.boosting && (spare || unstick) && !w.tut_mode) {
        lastSwipe_ = frame;
        if (unstick) {
            sweptLast_ = true;
            heights_.clear();
        }
        hand.release();
        hand.swipeUp(now.sx, now.sy);
        return;
    }

    if (stuck && slide_ == 0) {
        slide_ = kSlideFrames;
        sweptLast_ = false;
        // Toward the middle of the shaft when he is off to one side, else the other way from
        // last time.
        if (std::abs(now.x - kShaftMiddle) > kOffToOneSide)
            slideSide_ = now.x < kShaftMiddle ? 1 : -1;
        else
            slideSide_ = -slideSide_;
        heights_.clear();
    }
    const bool sliding = slide_ > 0;
    if (sliding) --slide_;
    if (hand.holding() && frame % kFollowEvery != 0) return;
    if (sliding) {
        hand.hold(now.sx - slideSide_ * kSlideReach, now.sy + kSlideBelow);
        return;
    }
    // The middle of the shaft where the screen showed it.
    const double mid = now.sx - now.x + kShaftMiddle;
    hand.hold(now.sx + (mid - now.sx) * kCentring, now.sy + kHoldBelow);
}

}  // namespace game
