// Magnets with their fields and rings, and the pendulums: swinging magnets and axes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/utils.h"
#include "game/behavior/destroyable.h"
#include "game/behavior/obstacles.h"
#include "game/behavior/player.h"
#include "game/behavior/world_of.h"
#include "game/constants.h"
#include "objects/hazards.h"

namespace game::obstacles {

namespace {

using namespace detail;
using json = nlohmann::json;

// Swing angles are kept in degrees, but std::cos and std::sin take radians.
constexpr double kDeg = std::numbers::pi / 180;

// Only "pull" attracts; every other type is treated as pushing, both for the field's force and for
// the rings' animation.
bool pulls(const json& data) {
    return utils::str(data, "mag_type") == "pull";
}

// --- magnet ---

void magnetInit(GameObject& obj) {
    // The field and rings are loaded as objects of their own, not as children of the magnet. The
    // name written by tag is their only link: each looks the magnet up by it in findMagnet, so it
    // must lead to this magnet.
    json field = objects::newMagField();
    json rings[3] = {objects::newMagFieldRing(), objects::newMagFieldRing(),
                     objects::newMagFieldRing()};
    auto tag = [&](json& r) {
        r["mag_object_name"] = obj.name;
        if (obj.data.contains("mag_type")) r["mag_type"] = obj.data["mag_type"];
    };
    tag(field);
    // Spreads the rings a third of a cycle apart. With a duration of 1200 they start at 0, about
    // 400 and about 800, so they follow one another instead of moving as one.
    for (int i = 0; i < 3; ++i) {
        tag(rings[i]);
        double duration = utils::num(rings[i], "animationDuration", 1200);
        if (i == 1) rings[i]["animationOffset"] = 0.33333 * duration;
        if (i == 2) rings[i]["animationOffset"] = 0.66667 * duration;
    }
    obj.state<destroyable::ShatteredLook>().shatteredImage =
        hiddenImage(obj, "art/obstacles/magnet_broken.png");
    World& w = worldOf(obj);
    w.initLoadObject(field);
    for (const json& r : rings) w.initLoadObject(r);
}

// Follows the magnet; false once the magnet is destroyed and the part is queued to go.
bool followMagnet(GameObject& obj, MagnetFieldState& s) {
    // A part that found no magnet at init stays where it was put and is never removed from here.
    if (!s.hasMagnet) return true;
    auto m = s.mag_object.lock();
    if (!m || m->destroyed || m->dead()) {
        worldOf(obj).delayKillObject(obj.shared_from_this());
        return false;
    }
    obj.setX(m->x());
    obj.setY(m->y());
    return true;
}

void findMagnet(GameObject& obj, MagnetFieldState& s) {
    auto m = worldOf(obj).findObject(utils::str(obj.data, "mag_object_name"));
    s.mag_object = m;
    // Kept apart from the weak pointer, since an expired pointer alone could not tell a magnet
    // that is gone from one that was never found.
    s.hasMagnet = m != nullptr;
}

// --- field ---

void fieldCollision(GameObject& obj, const PhysicsEvent& e) {
    if (!squireIn(obj, e)) return;
    auto& s = obj.state<MagnetFieldState>();
    if (e.phase == "began") {
        s.mag_enabled = true;
        playEffect(obj, "magnet");
    } else if (e.phase == "ended") {
        s.mag_enabled = false;
        // An empty clock makes the next entry pulse on the first update instead of waiting out
        // mag_dur.
        s.mag_cume.reset();
    }
}

void pulse(GameObject& obj, const MagnetFieldState& s) {
    auto sq = obj.player.lock();
    if (!sq || !sq->body) return;
    // The vector runs from the squire to the magnet and is scaled to length 1, so distance does
    // not change the strength. With dx 30, dy 40, mag_mod 2 and wind_force 5, the impulse is 6, 8;
    // a negative mag_mod turns it round and pushes.
    double dx = obj.x() - sq->x(), dy = obj.y() - sq->y();
    double len = std::hypot(dx, dy);
    if (len == 0) return;  // at the very centre there is no way to pull
    double f = player::squire(*sq).wind_force;
    sq->body->applyLinearImpulse(s.mag_mod * dx / len * f, s.mag_mod * dy / len * f);
}

void fieldInit(GameObject& obj) {
    auto& s = obj.state<MagnetFieldState>();
    const auto& c = constants::get();
    findMagnet(obj, s);
    s.listener = listen(obj, fieldCollision);
    s.mag_enabled = false;
    s.mag_cume.reset();
    s.mag_mod = pulls(obj.data) ? c.MAG_POWER : -c.MAG_POWER;
    s.mag_dur = c.MAG_DURATION;
}

void fieldUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<MagnetFieldState>();
    // Following comes first, so the field keeps up with a moving magnet even while the squire is
    // outside it.
    if (!followMagnet(obj, s) || !s.mag_enabled) return;
    if (!s.mag_cume) {
        pulse(obj, s);
        s.mag_cume = 0;
        return;
    }
    *s.mag_cume += dt;
    // Pulses repeat while the squire stays inside. The overshoot is dropped: with mag_dur 100 and
    // steps of 40, the pulse comes at 120 and counting restarts from 0.
    if (*s.mag_cume > s.mag_dur) {
        pulse(obj, s);
        s.mag_cume = 0;
    }
}

void fieldCleanUp(GameObject& obj) {
    unlisten(obj, obj.state<MagnetFieldState>().listener);
}

// --- rings ---

void ringInit(GameObject& obj) {
    auto& s = obj.state<MagnetFieldState>();
    s.maxScale = utils::num(obj.data, "maxScale", 2);
    s.minScale = utils::num(obj.data, "minScale", 0.01);
    // The floor of 1 keeps the two divisions below from dividing by zero.
    s.animationDuration = std::max(utils::num(obj.data, "animationDuration", 1200), 1.0);
    s.pull = pulls(obj.data);
    s.animation_cume = 0;
    s.dAlpha = 1 / s.animationDuration;
    s.dScale = (s.maxScale - s.minScale) / s.animationDuration;
    findMagnet(obj, s);
    double offset = utils::num(obj.data, "animationOffset", 0);
    // A negative clock is the delay: ringUpdate leaves scale and alpha alone until it climbs above
    // 0.
    if (offset > 0) s.animation_cume = -offset;
}

void ringUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<MagnetFieldState>();
    if (!followMagnet(obj, s)) return;
    s.animation_cume += dt;
    if (s.animation_cume <= 0) return;
    engine::Group& g = *obj.group;
    if (s.animation_cume <= s.animationDuration) {
        double scale;
        // A pulling ring shrinks towards the magnet while it appears; a pushing one grows outwards
        // while it fades. Scale is worked out from the clock, so halfway from 2 to 0.01 it is
        // 1.005, but alpha builds on the group's current value step by step.
        if (s.pull) {
            scale = std::max(s.maxScale - s.dScale * s.animation_cume, s.minScale);
            g.alpha = std::min(g.alpha + s.dAlpha * dt, 1.0);
        } else {
            scale = std::min(s.minScale + s.dScale * s.animation_cume, s.maxScale);
            g.alpha = std::max(g.alpha - s.dAlpha * dt, 0.0);
        }
        g.xScale = g.yScale = scale;
    } else {
        // Jumps back to the first look of the cycle, large and transparent for pull, small and
        // opaque for push. The offset is not applied again, as the clock restarts from 0.
        g.xScale = g.yScale = s.pull ? s.maxScale : s.minScale;
        g.alpha = s.pull ? 0 : 1;
        s.animation_cume = 0;
    }
}

// --- pivots ---

void copySwing(const json& from, json& to) {
    // Copies only the keys that are present, so the part keeps its own value for any the level
    // leaves out.
    for (const char* k : {"swing_start_angle", "swing_end_angle", "swing_init_angle",
                          "swing_duration", "swing_rotate"})
        if (from.contains(k)) to[k] = from[k];
}

void pivotInit(GameObject& obj, json arm, json head, bool isMagnet) {
    const json& d = obj.data;
    json names = d.value("destroywith_names", json::array());
    // push_back below throws on JSON that is neither an array nor null, so other values are
    // replaced by an empty list.
    if (!names.is_array()) names = json::array();
    double length = utils::num(d, "swing_arm_length", 0);
    copySwing(d, arm);
    // The arm sits halfway out and is as wide as the whole length. With a length of 300 its
    // position is 150 from the pivot and its width 300, while the head swings at 300.
    arm["swing_arm_length"] = length / 2;
    if (arm.contains("shape")) arm["shape"]["width"] = length;
    arm["destroywith_names"] = names;
    copySwing(d, head);
    head["swing_arm_length"] = length;
    head["destroywith_names"] = names;
    for (const char* k : {"con_break_mat", "con_break_breaker"})
        if (d.contains(k)) head[k] = d[k];
    if (isMagnet) {
        if (d.contains("mag_type")) head["mag_type"] = d["mag_type"];
    } else if (head.contains("shape")) {
        head["shape"]["width"] = utils::num(d, "axe_head_width", 200);
        head["shape"]["height"] = utils::num(d, "axe_head_height", 100);
    }
    // Added after the head has received its copy of the list, so the head does not name itself.
    arm["destroywith_names"].push_back(head["name"]);
    World& w = worldOf(obj);
    auto pivot = obj.shared_from_this();
    // The pivot is handed over only once a part has been loaded, and loading may give nothing.
    // From then on swingUpdate places the part around it.
    for (const json& r : {arm, head})
        if (auto part = w.initLoadObject(r)) part->state<SwingState>().swing_focal_object = pivot;
}

void magnetSwingingInit(GameObject& obj) {
    pivotInit(obj, objects::newMagArm(), objects::newMagHead(), true);
}

void axeInit(GameObject& obj) {
    pivotInit(obj, objects::newAxeArm(), objects::newAxeHead(), false);
}

// --- pendulum ---

void place(GameObject& obj, SwingState& s, bool withOffset) {
    auto pivot = s.swing_focal_object.lock();
    double px = pivot ? pivot->x() : obj.x(), py = pivot ? pivot->y() : obj.y();
    obj.setX(px + std::cos(s.swing_angle * kDeg) * s.length);
    // The sine is subtracted, so y falls as the sine grows: at 270 degrees with length 100 the
    // part sits at y + 100 from the pivot. The rotation below is negated to match.
    obj.setY(py - std::sin(s.swing_angle * kDeg) * s.length);
    if (s.rotate)
        obj.group->rotation = -s.swing_angle + (withOffset ? s.rotate_offset.value_or(0) : 0);
}

void swingInit(GameObject& obj) {
    auto& s = obj.state<SwingState>();
    const json& d = obj.data;
    s.start = utils::num(d, "swing_start_angle", 0);
    s.end = utils::num(d, "swing_end_angle", 0);
    s.duration = utils::num(d, "swing_duration", 1000);
    s.length = utils::num(d, "swing_arm_length", 0);
    s.rotate = utils::flag(d, "swing_rotate", false);
    s.rotate_offset = utils::optNum(d, "swing_rotate_offset");
    s.swing_angle = utils::num(d, "swing_init_angle", s.start);
    s.swing_total = s.end - s.start;
    // Equal ends make no swing: the part hangs still at its angle.
    s.still = s.swing_total == 0 || !(s.duration > 0);
    // Starts the clock partway when the initial angle lies between the ends. From 200 to 340 with
    // an initial 270 and a duration of 1000, it is 1000 * 70 / 140 = 500. The still case avoids
    // dividing by a zero total.
    s.swing_cume = s.still ? 0 : s.duration * (s.swing_angle - s.start) / s.swing_total;
    s.fwd = true;
    place(obj, s, false);
}

void swingUpdate(GameObject& obj, double dt) {
    if (obj.destroyed) return;
    auto& s = obj.state<SwingState>();
    if (!s.still) {
        s.swing_cume += dt;
        // One duration covers one way only. At its end the direction flips, the angle snaps to the
        // exact end just reached, and the extra time is dropped, so errors do not build up.
        if (s.swing_cume > s.duration) {
            s.fwd = !s.fwd;
            s.swing_angle = s.fwd ? s.start : s.end;
            s.swing_cume = 0;
        } else {
            // Cosine easing makes the part slow at both ends and fastest in the middle. For a
            // total of 140, a quarter of the duration gives about 20.5 degrees and half gives 70.
            double eased =
                s.swing_total * (1 - std::cos(std::numbers::pi * s.swing_cume / s.duration)) / 2;
            s.swing_angle = s.fwd ? s.start + eased : s.end - eased;
        }
    }
    // Runs for still parts too, so they follow their pivot if it moves.
    place(obj, s, true);
}

// --- blade ---

void axeHeadCollision(GameObject& obj, const PhysicsEvent& e) {
    GameObject* sq = squireIn(obj, e);
    // Tested for both phases, so a squire who breaks through leaves the axe hazard untouched on
    // entry and on exit.
    if (!sq || breaksThrough(*sq, utils::num(obj.data, "con_break_mat", 0))) return;
    auto& h = player::squire(*sq).hazards;
    if (e.phase == "began") {
        playEffect(obj, "playerHit");
        if (sq->body) sq->body->setLinearVelocity(0, 0);
        h.axe_hit = true;
        h.axe_cume.reset();
        vibrate(obj);
    } else if (e.phase == "ended") {
        // The clock is empty during the touch and set to zero only when it ends; axe_hit stays set
        // here.
        h.axe_cume = 0;
    }
}

void axeHeadInit(GameObject& obj) {
    obj.state<AxeHeadState>().listener = listen(obj, axeHeadCollision);
}

void axeHeadCleanUp(GameObject& obj) {
    unlisten(obj, obj.state<AxeHeadState>().listener);
}

}  // namespace

const Behavior magnet{.init = magnetInit};
const Behavior magnet_field{.init = fieldInit, .update = fieldUpdate, .cleanUp = fieldCleanUp};
const Behavior magnet_field_ring{.init = ringInit, .update = ringUpdate};
const Behavior magnet_swinging{.init = magnetSwingingInit};
const Behavior axe{.init = axeInit};
const Behavior swinging{.init = swingInit, .update = swingUpdate};
const Behavior axe_head{.init = axeHeadInit, .cleanUp = axeHeadCleanUp};

}  // namespace game::obstacles
