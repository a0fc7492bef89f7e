/*
 * Runs the fired runes, each as a controller object with its own RuneState. An init calls fire for
 * the shared arming and reads its own strength and duration; the update asks effectRuns whether
 * its step may run, applies the effect and at the end calls its own cancel. Each cancel passes
 * through endRune, which lets only the first call count, and then undoes what the rune changed on
 * the squire or the world. The squire's tap force is shared between runes, so each takes back just
 * its own share.
 */
#include "game/behavior/runes.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "game/behavior/player.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/world_of.h"
#include "game/constants.h"
#include "game/game_object.h"
#include "game/world.h"
#include "objects/blastwave.h"

namespace game::runes {

namespace {

using player::Squire;

const engine::Color kManaOverdrive = engine::Color::rgb(255, 100, 100);
const engine::Color kManaAfterOverdrive = engine::Color::rgb(255, 127, 0);

GameObject* squireOf(GameObject& c) {
    auto p = c.player.lock();
    // A dead squire counts as none, so callers neither apply an effect to him nor undo one.
    return p && !p->dead() ? p.get() : nullptr;
}

engine::Color runeColor(GameObject& squire) {
    return player::rig(squire).rune_color.value_or(engine::Color::rgb(0, 0, 0));
}

double& tapForce(Squire& s) {
    // Unset means a factor of 1; it is filled in here so that callers can change it in place
    // through the reference.
    if (!s.player_tapForce_multiplier) s.player_tapForce_multiplier = 1;
    return *s.player_tapForce_multiplier;
}

void kickUp(GameObject& squire, double strength) {
    // Up is negative y, hence the sign.
    if (squire.body) squire.body->applyLinearImpulse(0, -strength);
}

// What every rune does when fired: the sound a moment later, then 500 ms of arming. The rune's
// own fields are set here at once, so that its first update already has them.
RuneState& fire(GameObject& c) {
    RuneState& r = runeState(c);
    r = RuneState{};
    // The multiplier is read once, when the rune is fired, and the inits scale by this copy.
    if (GameObject* sq = squireOf(c)) r.effect = player::squire(*sq).player_effect_multiplier;
    r.delay = true;
    r.delay_dt = 0;
    r.delay_dur = 500;
    {
        // The timer can outlast the controller, so it holds a weak pointer and plays nothing once
        // the object is gone, dead or cancelled.
        std::weak_ptr<GameObject> weak = c.weak_from_this();
        r.soundTimer = runtimeOf(c).performWithDelay(100, [weak](const engine::TimerEvent&) {
            auto o = weak.lock();
            if (!o || o->dead() || runeState(*o).cancelled) return;
            // A timer that has fired is forgotten, so endRune does not try to cancel it.
            runeState(*o).soundTimer = 0;
            if (o->soundMgr) o->soundMgr->playEffect("runeUse");
        });
    }
    return r;
}

// The arming step and the freeze while the squire is being eaten: true when the rune's own
// step runs this frame.
bool effectRuns(GameObject& c, RuneState& r, double dt, GameObject*& squire) {
    // Set before the early returns, so the caller's pointer is filled in either way; it is null
    // only when the result is false.
    squire = squireOf(c);
    if (r.cancelled || !squire) return false;
    if (r.delay) {
        r.delay_dt += dt;
        // The frame that completes the arming still returns false. With 16 ms frames the delay
        // reaches 512 on frame 32, and the rune's own step first runs on frame 33.
        r.delay = r.delay_dt < r.delay_dur;
        return false;
    }
    // While he is being eaten the rune's own clock stands still, as the updates add to it only
    // after this check.
    return player::squire(*squire).beingEaten == player::Eaten::No;
}

// The one way a rune ends. Only the first call does anything; the controller leaves the
// running list, its sound is dropped, and it goes at the end of the frame.
bool endRune(GameObject& c, bool restTints = true) {
    RuneState& r = runeState(c);
    if (r.cancelled) return false;
    // Set before the rest, so that a second cancel returns at once and no effect is undone twice.
    r.cancelled = true;
    World& w = worldOf(c);
    // Holds the controller while it leaves the list, which may have owned it. The erase changes
    // currentRunes, so a loop over that list must not keep iterators across a call that can end a
    // rune.
    auto self = c.shared_from_this();
    auto& list = w.currentRunes;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    if (r.soundTimer) w.services.runtime.timers().cancel(r.soundTimer);
    r.soundTimer = 0;
    if (restTints)
        if (GameObject* sq = squireOf(c)) player::restTints(*sq);
    w.delayKillObject(self);
    return true;
}

// --- breakboost ---

void breakboostInit(GameObject& c) {
    RuneState& r = fire(c);
    const auto& k = constants::get();
    // Unlike the other timed runes, this duration is not scaled by the effect multiplier; the kick
    // below is.
    r.rune_breakboost_dur = k.RUNE_BB_DUR;
    r.rune_breakboost_speed_increase = k.RUNE_BB_SPEED_INCREASE;
}

void breakboostUpdate(GameObject& c, double dt) {
    RuneState& r = runeState(c);
    GameObject* sq = nullptr;
    if (!effectRuns(c, r, dt, sq)) return;
    Squire& s = player::squire(*sq);
    if (!r.started) {
        r.started = true;
        // The start happens once, on the first frame after arming, and that frame already counts
        // towards the duration.
        player::startBoosting(*sq, 2, r.rune_breakboost_dur);
        tapForce(s) += r.rune_breakboost_speed_increase;
        kickUp(*sq, s.wind_force * 10 * s.player_effect_multiplier);
    } else if (r.rune_breakboost_dt >= r.rune_breakboost_dur) {
        breakboost.cancel(c);
        return;
    }
    r.rune_breakboost_dt += dt;
}

void breakboostCancel(GameObject& c) {
    RuneState& r = runeState(c);
    // A rune cancelled while arming has added nothing, so only a started one takes its share off
    // again. endRune comes first in the test and therefore runs in both cases.
    bool started = r.started;
    if (!endRune(c) || !started) return;
    if (GameObject* sq = squireOf(c))
        tapForce(player::squire(*sq)) -= r.rune_breakboost_speed_increase;
}

// --- boost ---

void boostInit(GameObject& c) {
    RuneState& r = fire(c);
    const auto& k = constants::get();
    r.rune_boost_dur = k.RUNE_B_DUR * r.effect;
    r.rune_boost_speed_increase = k.RUNE_B_SPEED_INCREASE;
}

void boostUpdate(GameObject& c, double dt) {
    RuneState& r = runeState(c);
    GameObject* sq = nullptr;
    if (!effectRuns(c, r, dt, sq)) return;
    Squire& s = player::squire(*sq);
    if (!r.started) {
        r.started = true;
        player::startBoosting(*sq, 0, r.rune_boost_dur);
        // The squire's own handler is attached for the length of the boost. He may have none, so
        // the id is kept and the cancel removes the listener only if there is one.
        if (s.preCollision)
            r.boostPreCollision = sq->addObjectEventListener("preCollision", s.preCollision);
        // Raised before the kick, which is multiplied by it: a force of 1 and an increase of 0.5
        // give a kick 1.5 times as strong. Breakboost leaves this factor out of its kick.
        tapForce(s) += r.rune_boost_speed_increase;
        kickUp(*sq, s.wind_force * 10 * s.player_effect_multiplier * tapForce(s));
    } else if (r.rune_boost_dt >= r.rune_boost_dur) {
        boost.cancel(c);
        return;
    }
    r.rune_boost_dt += dt;
}

void boostCancel(GameObject& c) {
    RuneState& r = runeState(c);
    bool started = r.started;
    if (!endRune(c) || !started) return;
    GameObject* sq = squireOf(c);
    if (!sq) return;
    if (r.boostPreCollision) sq->removeObjectEventListener("preCollision", *r.boostPreCollision);
    r.boostPreCollision.reset();
    tapForce(player::squire(*sq)) -= r.rune_boost_speed_increase;
}

// --- accel ---

void accelInit(GameObject& c) {
    RuneState& r = fire(c);
    r.rune_accel_dur = constants::get().RUNE_ACCEL_DUR * r.effect;
    // Doubled as soon as the rune is fired, before the arming ends. That is why accelCancel halves
    // it without asking whether the rune had started.
    if (GameObject* sq = squireOf(c)) tapForce(player::squire(*sq)) *= 2;
}

void accelUpdate(GameObject& c, double dt) {
    RuneState& r = runeState(c);
    // Stands before effectRuns, so the rune's colour is laid on each frame, during arming and
    // while he is being eaten too.
    if (GameObject* sq = squireOf(c); sq && !r.cancelled) player::tintGlows(*sq, runeColor(*sq));
    GameObject* sq = nullptr;
    if (!effectRuns(c, r, dt, sq)) return;
    r.rune_accel_dt += dt;
    if (r.rune_accel_dt > r.rune_accel_dur) accel.cancel(c);
}

void accelCancel(GameObject& c) {
    if (!endRune(c)) return;
    if (GameObject* sq = squireOf(c)) tapForce(player::squire(*sq)) /= 2;
}

// --- overdrive ---

void overdriveInit(GameObject& c) {
    RuneState& r = fire(c);
    r.rune_od_dur = constants::get().RUNE_OD_DUR * r.effect;
}

void overdriveUpdate(GameObject& c, double dt) {
    RuneState& r = runeState(c);
    GameObject* sq = nullptr;
    if (!effectRuns(c, r, dt, sq)) return;
    r.rune_od_dt += dt;
    // Checked before the refill, so the frame that ends the rune no longer fills the mana.
    if (r.rune_od_dt >= r.rune_od_dur) {
        overdrive.cancel(c);
        return;
    }
    Squire& s = player::squire(*sq);
    s.wind_mana = s.wind_mana_start;
    if (s.wind_tint) s.wind_tint->setFillColor(kManaOverdrive);
    // Repeated each frame, because the rune trigger effect tints the glows partway through its run
    // and would otherwise leave its colour on them.
    player::restTints(*sq);
}

void overdriveCancel(GameObject& c) {
    if (!endRune(c)) return;
    // The bar takes this colour after a cancel during arming as well.
    if (GameObject* sq = squireOf(c))
        if (auto& tint = player::squire(*sq).wind_tint) tint->setFillColor(kManaAfterOverdrive);
}

// --- teleport ---

void teleportInit(GameObject& c) {
    RuneState& r = fire(c);
    r.teleport_distance = constants::get().RUNE_TELEPORT_DIST * r.effect;
}

void teleportUpdate(GameObject& c, double dt) {
    RuneState& r = runeState(c);
    GameObject* sq = nullptr;
    if (!effectRuns(c, r, dt, sq) || r.teleported) return;
    double y = sq->y() - r.teleport_distance * player::PIXELS_PER_METER;
    // Never past the level's end; a level without one still jumps the whole way.
    if (auto cp = worldOf(c).findObject("checkpoint"))
        y = std::max(y, cp->y());
    else
        engine::console("teleport: the level has no checkpoint");
    sq->setY(y);
    player::startBoosting(*sq, 2);
    teleport.cancel(c);
}

void teleportCancel(GameObject& c) {
    runeState(c).teleported = true;
    // The tints are left as they stand at the jump instead of being put back to rest.
    endRune(c, false);
}

// --- slowmo ---

void slowmoInit(GameObject& c) {
    RuneState& r = fire(c);
    r.rune_slowmo_dur = constants::get().RUNE_SLOWMO_DUR * r.effect;
    World& w = worldOf(c);
    if (w.gameHUD) {
        const engine::Runtime& rt = w.services.runtime;
        double ox = rt.screenOriginX(), oy = rt.screenOriginY();
        // The origin is subtracted twice to cover the strips above and below the content area:
        // with a height of 480 and an origin of -44 the rectangle is 568 high and reaches from -44
        // to 524.
        r.timeEffect =
            std::make_shared<engine::RectObject>(rt.contentWidth(), rt.contentHeight() - 2 * oy);
        w.gameHUD->insert(r.timeEffect);
        r.timeEffect->setReferencePoint(engine::ReferencePoint::TopLeft);
        r.timeEffect->x = ox;
        r.timeEffect->y = oy;
        r.timeEffect->setFillColor(engine::Color::rgb(0, 0, 0, 64));
        r.timeEffect->isVisible = false;
        // Behind the other HUD pieces, so that it does not darken them. It is built hidden and
        // shown when the slowdown starts.
        r.timeEffect->toBack();
    }
    // Set when the rune is fired, ahead of the slowdown itself, so slowmoCancel clears it whether
    // or not the rune had started.
    if (GameObject* sq = squireOf(c)) player::squire(*sq).isSlow = true;
}

void slowmoUpdate(GameObject& c, double dt) {
    RuneState& r = runeState(c);
    if (GameObject* sq = squireOf(c); sq && !r.cancelled) player::tintGlows(*sq, runeColor(*sq));
    GameObject* sq = nullptr;
    if (!effectRuns(c, r, dt, sq)) return;
    if (!r.started) {
        r.started = true;
        worldOf(c).setSpeed(50);
        if (r.timeEffect) r.timeEffect->isVisible = true;
    } else if (r.rune_slowmo_dt > r.rune_slowmo_dur) {
        slowmo.cancel(c);
        return;
    }
    r.rune_slowmo_dt += dt;
}

void slowmoCancel(GameObject& c) {
    RuneState& r = runeState(c);
    if (!endRune(c)) return;
    if (r.timeEffect) r.timeEffect->isVisible = false;
    // Puts back a fixed 100 rather than a remembered speed, also when the rune is cancelled while
    // arming.
    worldOf(c).setSpeed(100);
    if (GameObject* sq = squireOf(c)) player::squire(*sq).isSlow = false;
}

void slowmoCleanUp(GameObject& c) {
    RuneState& r = runeState(c);
    // The rectangle belongs to the HUD group, not to the controller, so it has to be removed here;
    // the cancel only hides it.
    if (r.timeEffect) r.timeEffect->removeSelf();
    r.timeEffect.reset();
}

// --- blast ---

void blastInit(GameObject& c) {
    RuneState& r = fire(c);
    r.blast = constants::get().RUNE_BLAST_DIST * r.effect;
}

void blastUpdate(GameObject& c, double dt) {
    RuneState& r = runeState(c);
    GameObject* sq = nullptr;
    if (!effectRuns(c, r, dt, sq)) return;
    if (!r.started) {
        r.started = true;
        json rec = objects::blastwave::newBlastWave();
        rec["start_x"] = sq->x();
        // The wave starts 20 above the squire's position, and rec carries the reach worked out at
        // init.
        rec["start_y"] = sq->y() - 20;
        rec["blast"] = r.blast;
        if (auto wave = worldOf(c).dynamicLoadObject(rec); wave && wave->body) {
            double vy = sq->body ? sq->body->linearVelocity().y : 0;
            // The squire's vertical speed is added so that the wave keeps its lead: if he rises at
            // -300 it flies at -1500.
            wave->body->setLinearVelocity(0, -1200 + vy);
        }
        r.blast_dt += dt;
        return;
    }
    r.blast_dt += dt;
    // The wave is an object of its own; this clock only keeps the controller among the running
    // runes for about 500 ms.
    if (r.blast_dt >= 500) blast.cancel(c);
}

void blastCancel(GameObject& c) {
    endRune(c);
}

void blastCleanUp(GameObject&) {}

}  // namespace

RuneState& runeState(GameObject& controller) {
    // One RuneState type serves all seven runes, each controller using the shared fields and those
    // of its own rune.
    return controller.state<RuneState>();
}

const Behavior breakboost{
    .init = breakboostInit, .update = breakboostUpdate, .cancel = breakboostCancel};
const Behavior boost{.init = boostInit, .update = boostUpdate, .cancel = boostCancel};
const Behavior accel{.init = accelInit, .update = accelUpdate, .cancel = accelCancel};
const Behavior overdrive{
    .init = overdriveInit, .update = overdriveUpdate, .cancel = overdriveCancel};
const Behavior teleport{.init = teleportInit, .update = teleportUpdate, .cancel = teleportCancel};
const Behavior slowmo{
    .init = slowmoInit, .update = slowmoUpdate, .cleanUp = slowmoCleanUp, .cancel = slowmoCancel};
const Behavior blast{
    .init = blastInit, .update = blastUpdate, .cleanUp = blastCleanUp, .cancel = blastCancel};

// The table gets pointers to the constants above, which last as long as the program. The names are
// the keys they are looked up by, so a renamed one no longer matches the records that use it.
void registerEntries(BehaviorTable& table) {
    table.add("runes", "breakboost", &breakboost);
    table.add("runes", "boost", &boost);
    table.add("runes", "accel", &accel);
    table.add("runes", "overdrive", &overdrive);
    table.add("runes", "teleport", &teleport);
    table.add("runes", "slowmo", &slowmo);
    table.add("runes", "blast", &blast);
}

}  // namespace game::runes
