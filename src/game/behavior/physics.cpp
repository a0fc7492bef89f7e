/*
 * Lets named objects break barriers and drives objects that are pushed, fall and stun whatever
 * they land on. Breakable objects look up their breaker once at init, then test contacts against
 * it and disarm after the first success. Pushed objects run as a small state machine: contacts
 * move it forward in collision, and time moves it forward in pushUpdate. Both kinds refer to their
 * partners through weak pointers, so a partner that disappears makes contacts count for nothing.
 */
#include "game/behavior/physics.h"

#include "common/utils.h"
#include "game/behavior/bodies.h"
#include "game/behavior/world_of.h"
#include "game/break_value.h"
#include "game/world.h"

namespace game::physics_bhvr {

namespace {

void arm(GameObject& obj, BreakerState& s) {
    s.con_break_collide = false;
    s.con_break_object.reset();
    std::string name = utils::str(obj.data, "con_break_breaker");
    if (name.empty()) return;
    // The breaker must already be in the world when this runs, as the name is not looked up again.
    // If it is not found, the object stays disarmed and no contact breaks it.
    if (auto breaker = worldOf(obj).findObject(name)) {
        s.con_break_object = breaker;
        s.con_break_collide = true;
    }
}

// Whether this contact is the armed barrier's breaker, strong enough for its material.
bool breaks(GameObject& obj, BreakerState& s, const PhysicsEvent& e) {
    if (!s.con_break_collide) return false;
    auto breaker = s.con_break_object.lock();
    if (!breaker || e.other != breaker.get()) return false;
    // A breaker without a value breaks nothing. Otherwise it needs at least the material's number:
    // material 2 yields to 2 or 3 but not to 1.
    const auto& value = breaker->state<BreakValue>().break_val;
    return value && utils::num(obj.data, "con_break_mat", 0) <= *value;
}

void disable(const PhysicsEvent& e) {
    // The event may come without this callback, and calling an empty one would fail.
    if (e.setContactEnabled) e.setContactEnabled(false);
}

void barrierInit(GameObject& obj) {
    auto& s = obj.state<BreakerState>();
    arm(obj, s);
    // preCollision comes before the contact is resolved, so disabling it there lets the breaker
    // pass on without bouncing off the barrier.
    s.listener = obj.addObjectEventListener("preCollision", preCollision);
}

void barrierCleanUp(GameObject& obj) {
    auto& s = obj.state<BreakerState>();
    s.con_break_collide = false;
    obj.removeObjectEventListener("preCollision", s.listener);
}

void sensorInit(GameObject& obj) {
    auto& s = obj.state<BreakerState>();
    arm(obj, s);
    s.listener = obj.addObjectEventListener("collision", handleCollision);
}

void sensorUpdate(GameObject& obj, double) {
    // Stops listening as soon as the sensor is destroyed, without waiting for cleanUp.
    if (obj.destroyed)
        obj.removeObjectEventListener("collision", obj.state<BreakerState>().listener);
}

void sensorCleanUp(GameObject& obj) {
    auto& s = obj.state<BreakerState>();
    s.con_break_collide = false;
    obj.removeObjectEventListener("collision", s.listener);
}

void pushInit(GameObject& obj) {
    auto& s = obj.state<PushState>();
    s.po_object.reset();
    s.po_collide.reset();
    s.po_update.reset();
    std::string pusher = utils::str(obj.data, "push_obj_pusher");
    if (auto found = pusher.empty() ? nullptr : worldOf(obj).findObject(pusher)) {
        s.po_object = found;
        // po_collide says which contact is awaited: 2 for the pusher, 1 for the landing, empty for
        // none. po_update says what is being timed: 2 for scaling, 1 for the stun, empty for
        // nothing. With no pusher found, both stay empty and the object never reacts.
        s.po_collide = 2;
    }
    s.push_obj_scale = utils::num(obj.data, "push_obj_scale", 1);
    s.push_obj_time = utils::num(obj.data, "push_obj_time", 1);
    s.push_obj_stun = utils::num(obj.data, "push_obj_stun", 1);
    bodies::setSensor(obj, true);
    // Without gravity the object hangs in place until the pusher touches it and collision turns
    // gravity on.
    bodies::setGravityScale(obj, 0);
}

void pushUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<PushState>();
    if (!s.po_update) return;
    // Turns milliseconds into seconds, the unit of push_obj_time and push_obj_stun.
    s.po_cume += dt / 1000;
    if (*s.po_update == 2) {
        double scale = s.push_obj_scale;
        if (s.po_cume < s.push_obj_time) {
            // Grows or shrinks evenly from 1: with a scale of 3 over 2 seconds, half a second
            // gives 1 + 2 * 0.25 = 1.5. A time of 0 goes straight to the other branch, so nothing
            // is divided by it.
            scale = 1 + (s.push_obj_scale - 1) * s.po_cume / s.push_obj_time;
        } else {
            s.po_update.reset();
            // Landing counts only once scaling is over; contacts before that are ignored.
            s.po_collide = 1;
        }
        obj.group->xScale = obj.group->yScale = scale;
    } else if (s.po_cume >= s.push_obj_stun) {
        // By now po_object is whatever was landed on, the same object that collision took control
        // from.
        if (auto o = s.po_object.lock()) o->enableControl();
        s.po_collide.reset();
        s.po_update.reset();
        bodies::setBodyActive(obj, false);
    }
}

void pushCleanUp(GameObject& obj) {
    auto& s = obj.state<PushState>();
    s.po_object.reset();
    s.po_collide.reset();
}

}  // namespace

void preCollision(GameObject& obj, const PhysicsEvent& e) {
    auto& s = obj.state<BreakerState>();
    if (breaks(obj, s, e)) {
        obj.destroyed = true;
        if (obj.destroyEvent) worldOf(obj).addObjectEvent(obj.shared_from_this(), obj.destroyEvent);
        // Disarming makes the break and its destroyEvent happen once, even if more contacts are
        // reported.
        s.con_break_collide = false;
        disable(e);
    }
}

void handleCollision(GameObject& obj, const PhysicsEvent& e) {
    auto& s = obj.state<BreakerState>();
    if (e.phase != "began" || !breaks(obj, s, e)) return;
    disable(e);
    obj.destroyed = true;
    s.con_break_collide = false;
}

void collision(GameObject& obj, const PushContact& e) {
    auto& s = obj.state<PushState>();
    if (!s.po_collide) return;
    auto target = s.po_object.lock();
    // The pair can arrive in either order, so both places are checked; contacts with a third
    // object are ignored.
    bool mine = e.object1 == &obj || e.object2 == &obj;
    bool theirs = target && (e.object1 == target.get() || e.object2 == target.get());
    if (!mine || !theirs) return;
    if (*s.po_collide == 2) {
        s.po_collide.reset();
        bodies::setGravityScale(obj, 5);
        s.po_update = 2;
        s.po_cume = 0;
        if (s.push_obj_scale != 1) {
            // A growing object moves up one layer and a shrinking one down. The data copy is kept
            // equal, and relayer must come after the change to take it into account.
            obj.layer += s.push_obj_scale > 1 ? 1 : -1;
            obj.data["layer"] = obj.layer;
            worldOf(obj).relayer();
        }
        std::string lander = utils::str(obj.data, "push_obj_lander");
        // If no lander is named or found, po_object remains the pusher, so the landing is then
        // awaited on the pusher itself.
        if (auto found = lander.empty() ? nullptr : worldOf(obj).findObject(lander))
            s.po_object = found;
    } else {
        s.po_collide.reset();
        s.po_update = 1;
        s.po_cume = 0;
        obj.hide();
        target->disableControl();
    }
}

const Behavior conditional_breaker{.init = barrierInit, .cleanUp = barrierCleanUp};
const Behavior conditional_breaker_sensor{
    .init = sensorInit, .update = sensorUpdate, .cleanUp = sensorCleanUp};
const Behavior push_object{.init = pushInit, .update = pushUpdate, .cleanUp = pushCleanUp};

void registerEntries(BehaviorTable& table) {
    // The table is given addresses, which stay valid because the behaviors are namespace-level
    // constants.
    table.add("physics", "conditional_breaker", &conditional_breaker);
    table.add("physics", "conditional_breaker_sensor", &conditional_breaker_sensor);
    table.add("physics", "push_object", &push_object);
}

}  // namespace game::physics_bhvr
