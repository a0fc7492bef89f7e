/*
 * Turns touches into pushes on the squire's body. One finger at a time drives: its touch gives a
 * first impulse, windUpdate repeats stronger ones while it is held, and a quick upward swipe on
 * release spends mana on a boost. The touch handlers and windUpdate share WindState, where the
 * optional fields tell whether a finger drives and whether hold impulses are due, while speeds,
 * forces and mana lie in the squire's state. Pausing and disabling both drop the driving finger,
 * and init must run before touches arrive.
 */
#include "game/behavior/controls.h"

#include <cmath>
#include <numbers>

#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/device.h"
#include "engine/sprite_descriptor.h"
#include "game/behavior/player.h"
#include "game/constants.h"
#include "game/game_object.h"
#include "game/world.h"

namespace game::controls {

namespace {

constexpr const char* kWindSound = "sound/sfx/air_push.mp3";
// The times are in ms. The swipe length is kept squared, 22500, so that it can be compared with
// magSq without a square root.
constexpr double kHoldInterval = 100, kSwipeWindow = 350, kSwipeLengthSq = 150 * 150;

// The indicator's sheet, shared by every squire (there is one a run). Kept for the life of the
// process: destroyed at exit it would outlive the descriptor cache it points into.
std::unique_ptr<engine::SpriteFactory>& pushFactory() {
    static auto* f = new std::unique_ptr<engine::SpriteFactory>();
    return *f;
}

double tapMultiplier(const player::Squire& s) {
    return s.player_tapForce_multiplier.value_or(1);
}

void impulse(GameObject& obj, const math::Vec2& v) {
    if (obj.body) obj.body->applyLinearImpulse(v.x, v.y);
}

void windSoundOn(GameObject& obj, const WindState& w) {
    if (!obj.soundMgr) return;
    if (w.is_Apple) {
        obj.soundMgr->playEffect("windPush");
    } else {
        obj.soundMgr->playSingle(kWindSound, true);
        obj.soundMgr->setSingleVolume(w.sfx_volume);
    }
}

void windSoundOff(GameObject& obj, const WindState& w) {
    if (!obj.soundMgr) return;
    if (w.is_Apple)
        obj.soundMgr->stopEffect("windPush");
    else
        obj.soundMgr->stopSingle();
}

// Turns and places the indicator to point along the push.
void aimIndicator(WindState& w, const math::Vec2& dir) {
    if (!w.push) return;
    double a = std::atan2(dir.y, dir.x);
    w.push->isVisible = true;
    // An angle of 0 points right, so the 90 degrees suit a picture that points up when not turned.
    // The position takes the opposite angle, behind the push: for a push straight up, (0, -1), the
    // rotation is 0 and the indicator sits kFocalRadius below the focal point.
    w.push->rotation = a * 180 / std::numbers::pi + 90;
    w.push->x = kFocalX + kFocalRadius * std::cos(a + std::numbers::pi);
    w.push->y = kFocalY + kFocalRadius * std::sin(a + std::numbers::pi);
}

void hideIndicator(WindState& w) {
    if (w.push) w.push->isVisible = false;
}

// The unit vector from the finger's world position to the squire, when they differ.
std::optional<math::Vec2> awayFromFinger(const GameObject& obj, const WindState& w) {
    return math::Vec2{obj.x() - w.currentTouchX, obj.y() - w.currentTouchY}.normal();
}

void newTouch(GameObject& obj, const engine::TouchEvent& e) {
    WindState& w = obj.state<WindState>();
    player::Squire& s = player::squire(obj);
    ++w.taps;
    windSoundOn(obj, w);
    // A second finger counts as a tap but never takes over the push.
    if (w.wr_touch_evt_id) return;
    // The finger is claimed before its direction is known. One that lands right on the squire
    // therefore still drives, and the hold impulses begin once the two are apart.
    w.wr_touch_evt_id = e.id;
    w.wr_touch_dt = 0;
    math::Vec2 p = convertXY(obj, e.x, e.y);
    w.currentTouchX = p.x;
    w.currentTouchY = p.y;
    w.lastImpulse_dt = 0;
    auto dir = awayFromFinger(obj, w);
    if (!dir) return;  // the finger right on the squire pushes nowhere
    w.windVec = *dir;
    // The first impulse is a third of a hold impulse: with a wind_force of 30 and a multiplier of
    // 1, the touch gives 10 and each later impulse 30.
    impulse(obj, *dir * (s.wind_force / 3 * tapMultiplier(s)));
    aimIndicator(w, *dir);
}

// Drops the driving touch; true when it was the event's.
bool releaseDriving(WindState& w, int64_t id) {
    if (!w.wr_touch_evt_id || *w.wr_touch_evt_id != id) return false;
    // wr_touch_dt is left alone on purpose: trySwipe runs after this and needs it to tell how long
    // the touch lasted.
    w.wr_touch_evt_id.reset();
    w.lastImpulse_dt.reset();
    w.windVec.reset();
    hideIndicator(w);
    return true;
}

void trySwipe(GameObject& obj, const engine::TouchEvent& e) {
    WindState& w = obj.state<WindState>();
    player::Squire& s = player::squire(obj);
    World* world = obj.game;
    if (!(w.wr_touch_dt.value_or(0) < kSwipeWindow) || (world && world->tut_cant_boost)) return;
    // A swipe costs a fifth of the starting mana. From a start of 100 that is 20, so a squire with
    // 19 gets nothing and one with 20 ends at 0.
    double cost = 0.2 * s.wind_mana_start;
    if (s.wind_mana < cost) return;
    double vy = obj.body ? obj.body->linearVelocity().y : 0;
    // Upward speeds are negative, so this refuses a squire already rising faster than the limit:
    // with a limit of -900, a speed of -950 gets no boost.
    if (s.max_overdrive_speed && vy < *s.max_overdrive_speed) return;
    math::Vec2 swipe{e.x - e.xStart, e.y - e.yStart};
    // The swipe is measured in screen coordinates from where the touch began. Downward ones are
    // refused, level ones pass, and the shortest length counts: (90, -120) is exactly 150 long and
    // is accepted.
    if (swipe.magSq() < kSwipeLengthSq || swipe.y > 0) return;
    auto dir = swipe.normal();
    if (!dir) return;
    s.wind_mana -= cost;
    impulse(obj, *dir * (s.wind_force * 10 * tapMultiplier(s)));
    player::startBoosting(obj);
}

void touchholdGlobalTouch(GameObject& obj, const engine::TouchEvent& e) {
    WindState& w = obj.state<WindState>();
    switch (e.phase) {
        case engine::TouchPhase::Began:
            newTouch(obj, e);
            break;
        case engine::TouchPhase::Moved:
            // A finger still down after a pause, or after the driving finger was lifted, takes
            // over the push when it next moves. It is treated as a new touch, so it counts as a
            // tap and gives a first impulse.
            if (!w.wr_touch_evt_id) newTouch(obj, e);
            if (w.wr_touch_evt_id && *w.wr_touch_evt_id == e.id) {
                // Only the position is stored here, in world coordinates; the next hold impulse in
                // windUpdate turns it into a push.
                math::Vec2 p = convertXY(obj, e.x, e.y);
                w.currentTouchX = p.x;
                w.currentTouchY = p.y;
            }
            break;
        case engine::TouchPhase::Ended:
            if (!w.wr_touch_dt) break;
            windSoundOff(obj, w);
            // Only the finger that drove the push can swipe. The push is ended first, so no hold
            // impulse follows the boost.
            if (releaseDriving(w, e.id)) trySwipe(obj, e);
            break;
        case engine::TouchPhase::Cancelled:
            // The system took the finger away: the push ends as on a release, but a
            // cancelled touch is no swipe.
            if (!w.wr_touch_dt) break;
            windSoundOff(obj, w);
            releaseDriving(w, e.id);
            break;
    }
}

void windInit(GameObject& obj) {
    WindState& w = obj.state<WindState>();
    // A fresh state forgets the touch, the taps and a disabled flag left from an earlier use of
    // the object.
    w = WindState{};
    // The overdrive limit holds from the start, not only once the equipment sets the speed.
    player::squire(obj).max_overdrive_speed = constants::get().PLAYER_MAX_MAGIC_SPEED;
    World* world = obj.game;
    if (world && world->gameHUD) {
        // The factory is made when first needed, as windCleanUp lets it go. Without a HUD push
        // stays null, and the indicator's helpers then do nothing.
        if (!pushFactory())
            pushFactory() = std::make_unique<engine::SpriteFactory>("art.player.push");
        w.push = engine::newGroup(world->gameHUD.get());
        auto sprite = pushFactory()->newSprite(w.push.get());
        sprite->play("Push_V10");
        w.push->xScale = w.push->yScale = 2;
        w.push->isVisible = false;
    }
    // Searching backwards from position 0 tests the start of the name only, so it matches "iPhone"
    // and "iPad" but not a name with these letters further on.
    w.is_Apple = engine::device::model().rfind("iP", 0) == 0 && !engine::device::isSimulator();
    if (!w.is_Apple && obj.soundMgr) {
        // Ready for the first touch.
        obj.soundMgr->playSingle(kWindSound, false);
        obj.soundMgr->stopSingle();
    }
    if (world && world->player_data && world->player_data->is_object())
        w.sfx_volume = utils::num(*world->player_data, "sfx_volume", 1);
    w.taps = 0;
}

void windUpdate(GameObject& obj, double dt) {
    WindState& w = obj.state<WindState>();
    player::Squire& s = player::squire(obj);
    World* world = obj.game;
    // A pause drops the driving touch.
    if (world && world->pause_soon == 1) {
        // Returning here also holds the boost and touch times still for this frame. The finger's
        // id must go, or a finger lifted unseen during the pause would block later ones.
        hideIndicator(w);
        w.lastImpulse_dt.reset();
        w.wr_touch_evt_id.reset();
        return;
    }
    if (w.wr_disabled) return;

    if (!s.wr_boosting) {
        if (obj.body) {
            engine::Point v = obj.body->linearVelocity();
            double sq = v.x * v.x + v.y * v.y, cap = s.wind_max_speed;
            // Outside a boost the speed is capped by shrinking both parts alike, which keeps the
            // direction: (300, 400) with a cap of 250 gives k = 0.5 and (150, 200). Comparing
            // squares saves the root when the speed is within the cap.
            if (sq > cap * cap) {
                double k = cap / std::sqrt(sq);
                obj.body->setLinearVelocity(v.x * k, v.y * k);
            }
        }
    } else {
        // The cap is lifted while boosting. The time must go back to 0 at the end, or the next
        // boost would begin with the old time already used.
        s.wr_boost_dt += dt;
        if (s.wr_boost_dt > s.wr_boost_dur) {
            player::stopBoosting(obj);
            s.wr_boost_dt = 0;
        }
    }

    if (w.wr_touch_dt) *w.wr_touch_dt += dt;
    if (w.lastImpulse_dt) {
        *w.lastImpulse_dt += dt;
        if (*w.lastImpulse_dt > kHoldInterval) {
            // Starts again from 0 instead of keeping the remainder, so an update gives at most one
            // impulse. With frames of 16 ms it comes on the seventh, at 112 ms.
            w.lastImpulse_dt = 0;
            if (auto dir = awayFromFinger(obj, w)) {
                w.windVec = *dir;
                impulse(obj, *dir * (s.wind_force * tapMultiplier(s)));
                aimIndicator(w, *dir);
            }
        }
    }
}

void windGlobalTouch(GameObject& obj, const engine::TouchEvent& e) {
    if (obj.state<WindState>().wr_disabled) return;
    touchholdGlobalTouch(obj, e);
}

void windEnable(GameObject& obj) {
    obj.state<WindState>().wr_disabled = false;
}

void windDisable(GameObject& obj) {
    WindState& w = obj.state<WindState>();
    // A second disable changes nothing, so stopBoosting is not called again.
    if (w.wr_disabled) return;
    // While disabled, windGlobalTouch ignores events, even the end of this touch. An id left here
    // would make later fingers count as second ones that never push.
    w.wr_touch_evt_id.reset();
    w.wr_disabled = true;
    w.lastImpulse_dt.reset();
    hideIndicator(w);
    if (player::squire(obj).wr_boosting) player::stopBoosting(obj);
    w.windVec.reset();
}

void windCleanUp(GameObject& obj) {
    WindState& w = obj.state<WindState>();
    w.wr_disabled = false;
    // The indicator leaves the display before the factory that made its sprite is released.
    if (w.push) w.push->removeSelf();
    w.push.reset();
    if (pushFactory()) pushFactory().reset();
}

}  // namespace

math::Vec2 convertXY(const GameObject& obj, double x, double y) {
    const World* w = obj.game;
    // The two axes differ in sign: with world_x -100 and world_y -500, the screen point (160, 240)
    // becomes (260, -260). Without a world the point is returned unchanged.
    return w ? math::Vec2{x - w->world_x, w->world_y + y} : math::Vec2{x, y};
}

void updateSpeed(GameObject& obj, double multiplier) {
    player::Squire& s = player::squire(obj);
    const auto& c = constants::get();
    // Worked out from the constant each time rather than from the current speed, so repeated calls
    // do not pile up multipliers.
    s.wind_max_speed = c.PLAYER_MAX_SPEED * multiplier * s.player_speed_multiplier;
    s.max_overdrive_speed = c.PLAYER_MAX_MAGIC_SPEED;
    engine::console("player max " + utils::numberText(s.wind_max_speed));
}

void boostTutorial(GameObject& obj, double tut_dx, double tut_dy, double tut_mag) {
    player::Squire& s = player::squire(obj);
    // Charges the same fifth as trySwipe but applies none of its tests, so the caller decides when
    // a boost is due.
    s.wind_mana -= 0.2 * s.wind_mana_start;
    // tut_mag is the length of (tut_dx, tut_dy): (3, -4) with 5 gives the direction (0.6, -0.8). A
    // zero length would divide by zero, so the impulse is left out, though the boost still starts.
    if (tut_mag != 0) {
        double k = s.wind_force * 10 * s.player_effect_multiplier * s.player_speed_multiplier;
        impulse(obj, math::Vec2{tut_dx / tut_mag, tut_dy / tut_mag} * k);
    }
    player::startBoosting(obj);
}

namespace {
void windNextLevel(GameObject& obj) {
    if (obj.game) updateSpeed(obj, obj.game->levelMultiplier);
}
}  // namespace

const Behavior wind_rune{.init = windInit,
                         .update = windUpdate,
                         .cleanUp = windCleanUp,
                         .enable = windEnable,
                         .disable = windDisable,
                         .globalTouch = windGlobalTouch,
                         .nextLevel = windNextLevel,
                         .isControl = true};

void registerEntries(BehaviorTable& table) {
    table.add("controls", "wind_rune", &wind_rune);
}

}  // namespace game::controls
