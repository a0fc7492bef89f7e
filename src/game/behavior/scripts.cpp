/*
 * Plays the two intros as small state machines: a script's init names the first state, and each
 * update runs one branch of its step and then looks for a pause, so a change of state takes effect
 * on the next frame. Both scripts share one ScriptState kept on the world, and the same helpers
 * for the snap and for handing things back. The last state clears itself and cur_script before it
 * calls the world's completion. A script that lacks its squire or its dragon calls the completion
 * at once and moves nothing.
 */
#include "game/behavior/scripts.h"

#include <cmath>
#include <numbers>

#include "config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/behavior/player.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/world_of.h"
#include "game/game_object.h"

namespace game::scripts {

namespace {}  // namespace

// The scripts test each hook before they call it, so a world that leaves one empty just skips that
// effect.
SquireHooks gameHooks() {
    SquireHooks h;
    h.hudOffScreen = [](GameObject& squire) { player::hudPlaceOut(squire); };
    h.hudSlideIn = [](GameObject& squire) { player::hudSlideIn(squire); };
    h.refill = [](GameObject& squire) {
        // Only the weapon is refilled here; a held rune is asked for separately, through
        // rune_restore in level_start_script's BEGIN.
        auto& ws = equip::weaponState(squire);
        ws.uses = ws.uses_full;
    };
    return h;
}

namespace {

// The pointer form of any_cast gives null when script_state is empty or holds another type, and a
// default state is then put in. The returned reference holds until script_state is assigned again.
ScriptState& stateOf(World& w) {
    if (!std::any_cast<ScriptState>(&w.script_state)) w.script_state = ScriptState{};
    return *std::any_cast<ScriptState>(&w.script_state);
}

const SquireHooks& hooks(GameObject& squire) {
    return worldOf(squire).services.squireHooks;
}

double contentWidth() {
    return config::content().width;
}
double contentHeight() {
    return config::content().height;
}

// The completion clears itself, so it is called from a copy.
void complete(World& w) {
    auto done = w.onScriptComplete;
    if (done) done(w);
}

void setActive(GameObject& obj, bool on) {
    if (obj.body) obj.body->setBodyActive(on);
}

void setVelocity(GameObject& obj, double vx, double vy) {
    if (obj.body) obj.body->setLinearVelocity(vx, vy);
}

// Takes an object out of the player's and the physics' hands. The controls go off first:
// that does nothing once running_script is set.
void takeOver(GameObject& obj) {
    obj.disableControl();
    obj.running_script = true;
    setActive(obj, false);
}

// Reverses takeOver. The flag is cleared first, so that the controls come back to an object no
// script claims any longer.
void handBack(GameObject& obj) {
    obj.running_script = false;
    obj.enableControl();
    setActive(obj, true);
}

// The dragon snaps once per intro; the head goes back to idle by itself after one cycle.
void snap(World& w, GameObject& dragon) {
    ScriptState& st = stateOf(w);
    // This flag is what limits the snap to one: the distance stays under the callers' threshold
    // for many frames, and they test the flag before calling.
    st.dragon_chomp = true;
    dragon::changeMode(dragon, dragon::chomp);
    dragon::listenToAttack(dragon);
}

// What both intros end with: the HUD back in, the tints a rune left at rest and the per-level
// counters at 0.
void restoreSquire(GameObject& squire) {
    if (auto& h = hooks(squire); h.hudSlideIn) h.hudSlideIn(squire);
    player::restTints(squire);
    auto& s = player::squire(squire);
    s.mana_collected = 0;
    s.webbed = 0;
    squire.state<controls::WindState>().taps = 0;
}

// The pause awareness of both scripts: a pause parks the state, the resume brings it back.
void followPause(World& w, std::string& state) {
    // Runs after the step, so the frame that first sees the pause has still moved. From then on
    // the state is "PAUSED", which matches no branch of either step, and everything stands still
    // until the saved state is put back.
    ScriptState& st = stateOf(w);
    if (w.game_paused && state != "PAUSED") {
        st.current_state = state;
        state = "PAUSED";
    }
    if (w.game_unpaused.value_or(false) && state == "PAUSED") {
        state = st.current_state;
        // The resume is used up here. Left set, it would undo the next pause in the same call that
        // parked the state.
        w.game_unpaused = false;
    }
}

// --- game_start_script ---

// The dragon's distance in metres along the approach-and-retreat curve.
double approach(World& w) {
    // With es_time 2500 this gives 15 at 0 ms, 2 at 1250 ms and 15 again at 2500 ms: half a sine
    // wave, whose low point is the retreat's threshold.
    ScriptState& st = stateOf(w);
    return 15 - 13 * std::sin(std::numbers::pi * st.catchup_cume / st.es_time);
}

// All staging waits for BEGIN, so init needs neither the squire nor the dragon.
void gameStartInit(World& w) {
    ScriptState& st = stateOf(w);
    st.es_state = "BEGIN";
    st.es_time = 2500;
}

void gameStartStep(World& w, GameObject& squire, GameObject& dragon, double dt) {
    ScriptState& st = stateOf(w);
    std::string& state = st.es_state;
    if (state == "BEGIN") {
        if (auto& h = hooks(squire); h.hudOffScreen) h.hudOffScreen(squire);
        takeOver(squire);
        takeOver(dragon);
        st.dragon_chomp = false;
        squire.setX(contentWidth() / 2);
        squire.setY(contentHeight() * 0.7);
        // Points per millisecond, upwards: 0.1 * 2500 ms lifts the squire 250 points over the
        // whole curve. It equals the 100 points per second he is given at CLEANUP, so he does not
        // jerk when physics takes over.
        st.vel_y = -0.1;
        dragon::setDistance(dragon, 15);
        state = "CATCHUP";
        st.catchup_cume = 0;
    } else if (state == "CATCHUP") {
        st.catchup_cume += dt;
        squire.setY(squire.y() + st.vel_y * dt);
        dragon::setDistance(dragon, approach(w));
        int g = dragon::getDistance(dragon);
        if (g <= 2) {
            state = "RETREAT";
            st.dragon_chomp = false;
        } else if (g <= 12 && !st.dragon_chomp) {
            snap(w, dragon);
        }
    } else if (state == "RETREAT") {
        squire.setY(squire.y() + st.vel_y * dt);
        st.catchup_cume += dt;
        dragon::setDistance(dragon, approach(w));
        if (dragon::getDistance(dragon) >= 15) {
            state = "CLEANUP";
            // The last frame can overshoot: past 2500 ms the sine turns negative, and 2600 ms
            // would give about 16.6 metres. The chase must begin at exactly 15.
            dragon::setDistance(dragon, 15);
        }
    } else if (state == "CLEANUP") {
        restoreSquire(squire);
        handBack(dragon);
        handBack(squire);
        engine::console("Resetting player linear vel.");
        setVelocity(squire, 0, -100);
        // State and cur_script are cleared before the completion runs; done afterwards, this would
        // wipe out a script that the completion had started.
        state.clear();
        w.cur_script = nullptr;
        complete(w);
    }
}

void gameStartUpdate(World& w, double dt) {
    ScriptState& st = stateOf(w);
    if (!w.dragon || !w.player) {
        complete(w);
        return;
    }
    // Held for the step: a completion may start the next run's objects.
    ObjectPtr squire = w.player, dragon = w.dragon;
    gameStartStep(w, *squire, *dragon, dt);
    followPause(w, st.es_state);
}

// --- level_start_script ---

ScriptMotion& motion(GameObject& obj) {
    return obj.state<ScriptMotion>();
}

// Moves an object by its script speed; its body is held still so that gravity does not drift it
// while the script places it.
void glide(GameObject& obj, double seconds) {
    setVelocity(obj, 0, 0);
    // An unset speed counts as 0. At -100 points per second a 16 ms frame moves the object up 1.6
    // points.
    obj.setY(obj.y() + motion(obj).ls_vy.value_or(0) * seconds);
}

// Looks both objects up once by id and holds them until FINISHED. An empty id or a failed lookup
// leaves a null pointer, which makes the update complete without staging.
void levelStartInit(World& w) {
    ScriptState& st = stateOf(w);
    st.ls_state = "BEGIN";
    st.player_obj = w.player_id.empty() ? nullptr : w.findObject(w.player_id);
    st.dragon_obj = w.dragon_id.empty() ? nullptr : w.findObject(w.dragon_id);
}

// Unlike the opening, this script leaves the bodies active and moves the dragon by speed rather
// than along a curve; the distance is only read, to decide when to snap, turn back and stop.
void levelStartStep(World& w, GameObject& squire, GameObject& dragon, double dt) {
    ScriptState& st = stateOf(w);
    double seconds = dt / 1000;
    std::string& state = st.ls_state;
    if (state == "BEGIN") {
        auto& s = player::squire(squire);
        s.wind_mana = s.wind_mana_start;
        if (s.held_rune) player::hud(squire).rune_restore = true;
        dragon.disableControl();
        dragon.running_script = true;
        setVelocity(dragon, 0, 0);
        squire.running_script = true;
        setVelocity(squire, 0, 0);
        // From 200 points below the bottom edge of the screen.
        dragon.setY(w.world_y + contentHeight() + 200);
        motion(squire).ls_vy = -100;
        // Four times the squire's speed, so the gap closes by 300 points per second, which is 15
        // metres per second at 20 points to the metre.
        motion(dragon).ls_vy = 4 * -100;
        state = "DRAGON_ATTACK";
    } else if (state == "DRAGON_ATTACK") {
        glide(squire, seconds);
        glide(dragon, seconds);
        int g = dragon::getDistance(dragon);
        if (g <= 3) {
            state = "DRAGON_RETREAT";
            // Half the squire's speed and downwards: -100 * -0.5 = 50. With the squire still
            // rising, the gap opens by 150 points per second, so going from 3 to 15 metres takes
            // about 1.6 seconds.
            motion(dragon).ls_vy = motion(squire).ls_vy.value_or(0) * -0.5;
            st.dragon_chomp = false;
        } else if (g <= 10 && !st.dragon_chomp) {
            snap(w, dragon);
        }
    } else if (state == "DRAGON_RETREAT") {
        glide(squire, seconds);
        glide(dragon, seconds);
        if (dragon::getDistance(dragon) >= 15) {
            state = "FINISHED";
            dragon::setDistance(dragon, 15);
        }
    } else if (state == "FINISHED") {
        restoreSquire(squire);
        squire.running_script = false;
        squire.enableControl();
        squire.unpauseBhvr();
        setActive(squire, true);
        engine::console("Resetting player linear vel.");
        setVelocity(squire, 0, motion(squire).ls_vy.value_or(-100));
        // Present only if a scale was saved beforehand. It is used once and then emptied, so a
        // later intro cannot apply an old value.
        if (auto& grav = motion(squire).prevGravScale) {
            if (squire.body) squire.body->setGravityScale(*grav);
            grav.reset();
        }
        handBack(dragon);
        // Cleared only now, because the squire's speed on leaving the script was read from it
        // above.
        motion(squire).ls_vy.reset();
        motion(dragon).ls_vy.reset();
        st.dragon_obj = nullptr;
        st.player_obj = nullptr;
        state.clear();
        w.cur_script = nullptr;
        if (auto& h = hooks(squire); h.refill) h.refill(squire);
        complete(w);
    }
}

void levelStartUpdate(World& w, double dt) {
    ScriptState& st = stateOf(w);
    if (!st.player_obj || !st.dragon_obj) {
        complete(w);
        return;
    }
    // Local copies keep both objects alive for the whole step: FINISHED empties the pointers in
    // the state while it still works on the squire.
    ObjectPtr squire = st.player_obj, dragon = st.dragon_obj;
    levelStartStep(w, *squire, *dragon, dt);
    followPause(w, st.ls_state);
}

}  // namespace

ScriptState& state(World& w) {
    return stateOf(w);
}

const WorldScript game_start_script{.init = gameStartInit, .update = gameStartUpdate};
const WorldScript level_start_script{.init = levelStartInit, .update = levelStartUpdate};

void registerScripts(std::map<std::string, const WorldScript*>& table) {
    // The table takes addresses only; both scripts are constants that live as long as the program.
    // A script already listed under the same name is replaced.
    table["game_start_script"] = &game_start_script;
    table["level_start_script"] = &level_start_script;
}

}  // namespace game::scripts
