// Hazards that fire on a clock: flamethrowers and their fire fields, cannons and their balls,
// crossbows and their bolts.
#include <cmath>
#include <numbers>

#include "common/utils.h"
#include "engine/log.h"
#include "game/behavior/animation.h"
#include "game/behavior/destroyable.h"
#include "game/behavior/obstacles.h"
#include "game/behavior/player.h"
#include "game/behavior/world_of.h"
#include "game/constants.h"
#include "game/timeline.h"
#include "objects/hazards.h"

namespace game::obstacles {

namespace {

using namespace detail;
using json = nlohmann::json;

// Fires flames, balls and bolts at the squire on clocks summed from dt. Each launcher's init loads
// its companion objects into the world and holds them weakly; its update then switches the fire
// field or sends the same ball or bolts off again, so no new shot is created per firing. Balls and
// bolts strike from their collision handlers, while the fire field notes contact there and burns
// from its update, since that also needs the flame to be on. All of them report to the squire
// through his hazard state, and lists of names in destroywith_names tie the pieces together.
constexpr double kDeg = std::numbers::pi / 180;
constexpr double kLaunchDelay = 200;  // ms from a barrel's shot to its bolt's launch

// Decides about the firing sounds alone; off the screen the hazards keep firing.
bool onScreen(GameObject& obj) {
    return destroyable::onScreen(worldOf(obj).world_y, obj.y());
}

json names(const json& data) {
    // A copy, and an empty array when the record holds something else, so callers can append names
    // without changing the record.
    json n = data.value("destroywith_names", json::array());
    return n.is_array() ? n : json::array();
}

// --- flamethrower ---

void firedispInit(GameObject& obj) {
    auto& s = obj.state<FireState>();
    const json& d = obj.data;
    json field = objects::newFireField();
    // The field finds its flamethrower again by this name, in fireInit.
    field["firedisp_name"] = obj.name;
    double w = utils::num(d, "firefield_width", 100), h = utils::num(d, "firefield_height", 60);
    field["shape"]["width"] = w;
    field["shape"]["height"] = h;
    field["destroywith_names"].push_back(obj.name);
    double r = obj.group->rotation;
    // Half the thrower's image plus half the field, so the field begins where the thrower ends:
    // with the defaults 80 / 2 + 100 / 2 = 90. Rotation 0 puts it 90 to the right, rotation 90
    // adds the 90 to start_y.
    double dist = utils::num(d, "imgWidth", 80) / 2 + w / 2;
    field["start_x"] = obj.start_x + dist * std::cos(r * kDeg);
    field["start_y"] = obj.start_y + dist * std::sin(r * kDeg);
    field["rotation"] = r;
    s.firedisp_fire = worldOf(obj).initLoadObject(field);
    s.firing = false;
    s.firedisp_cume = 0;
    obj.state<destroyable::ShatteredLook>().shatteredImage =
        hiddenImage(obj, "art/obstacles/flamethrower_shattered.png");
    const auto& c = constants::get();
    s.fire_charge_time = c.FIRE_CHARGE_TIME;
    s.fire_fire_time = c.FIRE_FIRE_TIME;
}

void firedispUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<FireState>();
    s.firedisp_cume += dt;
    auto field = s.firedisp_fire.lock();
    // Charging and firing take turns, each with its own length, and the clock restarts at each
    // change. The turns go on even when the field is gone.
    if (!s.firing && s.firedisp_cume >= s.fire_charge_time) {
        if (onScreen(obj)) playEffect(obj, "flameFire");
        s.firing = true;
        s.firedisp_cume = 0;
        if (field) {
            // The flag that burns and the visibility change together, so the flame hurts while it
            // shows.
            field->state<FireState>().fire_enabled = true;
            field->group->isVisible = true;
        }
    } else if (s.firing && s.firedisp_cume >= s.fire_fire_time) {
        s.firing = false;
        s.firedisp_cume = 0;
        if (field) {
            field->state<FireState>().fire_enabled = false;
            field->group->isVisible = false;
        }
    }
}

// --- fire field ---

void fireCollision(GameObject& obj, const PhysicsEvent& e) {
    GameObject* sq = squireIn(obj, e);
    if (!sq) return;
    auto& s = obj.state<FireState>();
    if (e.phase == "began") {
        // Breaking through is tested on entry alone; leaving clears the range in every case.
        if (breaksThrough(*sq, utils::num(obj.data, "con_break_mat", 1))) return;
        s.fire_inrange = true;
        vibrate(obj);
    } else if (e.phase == "ended") {
        s.fire_inrange = false;
    }
}

void fireInit(GameObject& obj) {
    auto& s = obj.state<FireState>();
    s.fire_firedisp = worldOf(obj).findObject(utils::str(obj.data, "firedisp_name"));
    // Listening starts before the art is loaded, so a field whose timeline is missing still burns,
    // just without a flame.
    s.listener = listen(obj, fireCollision);
    s.fire_enabled = false;
    const Timeline* tl = loadTimeline("art/obstacles/flame");
    if (!tl) return;
    PartSourceMap map;
    map["fire_Ball"] = PartSource::image("art/obstacles/Flamethrower_Flame.png");
    // The timeline's thirteen parts, fire_Ball and fire_Ball_2 to fire_Ball_13, share one picture.
    for (int i = 2; i <= 13; ++i)
        map["fire_Ball_" + std::to_string(i)] =
            PartSource::image("art/obstacles/Flamethrower_Flame.png");
    s.flame = animator::createAnimation(*tl, map, true);
    s.flame->currentFrame(2);
    s.flame->play();
    s.flame->group->x += 10;
    s.flame->group->setReferencePoint(engine::ReferencePoint::TopLeft);
    obj.group->insert(s.flame->group);
}

void fireUpdate(GameObject& obj, double) {
    auto& s = obj.state<FireState>();
    auto disp = s.fire_firedisp.lock();
    // Once its thrower is destroyed the field does no more harm, even if it is still there.
    if (disp && disp->destroyed) return;
    if (!s.fire_inrange || !s.fire_enabled) return;
    auto sq = obj.player.lock();
    if (!sq) return;
    // Here the thrower's material counts, not the field's own as on entry; with the thrower gone
    // it is 1.
    double mat = disp ? utils::num(disp->data, "con_break_mat", 1) : 1;
    if (breaksThrough(*sq, mat)) return;
    auto& h = player::squire(*sq).hazards;
    // He is stopped when no burn is running yet. After that the clock is set back to 0 each frame,
    // which keeps the burn fresh while he stays in the flame without pinning him in place.
    if (!h.fire_cume && sq->body) sq->body->setLinearVelocity(0, 0);
    h.fire_cume = 0;
}

void fireCleanUp(GameObject& obj) {
    auto& s = obj.state<FireState>();
    unlisten(obj, s.listener);
    if (s.flame && s.flame->group) s.flame->group->removeSelf();
    s.flame.reset();
}

// --- cannon ---

void cannonInit(GameObject& obj) {
    auto& s = obj.state<CannonState>();
    World& w = worldOf(obj);
    json list = names(obj.data);
    double r = obj.group->rotation;

    // The three records are made before any is loaded, because the barrel's list needs the names
    // of the base and the ball.
    json barrelRec = objects::newBarrel();
    barrelRec["start_x"] = obj.start_x;
    barrelRec["start_y"] = obj.start_y;
    barrelRec["rotation"] = r;
    barrelRec["destroywith_names"] = list;
    json baseRec = objects::newBase();
    baseRec["start_x"] = obj.start_x;
    baseRec["start_y"] = obj.start_y + 15;
    baseRec["destroywith_names"] = list;
    json ballRec = objects::newCannonBall();
    ballRec["start_x"] = obj.start_x;
    ballRec["start_y"] = obj.start_y;
    ballRec["destroywith_names"] = list;
    // The barrel also goes down with its base and its ball.
    barrelRec["destroywith_names"].push_back(baseRec["name"]);
    barrelRec["destroywith_names"].push_back(ballRec["name"]);
    // A barrel turned to the left is mirrored.
    if (r < 0) barrelRec["xScale"] = -1;

    // The shattered picture belongs to the barrel, not to the cannon object, so it needs a barrel
    // that did load.
    if (auto barrel = w.initLoadObject(barrelRec))
        barrel->state<destroyable::ShatteredLook>().shatteredImage =
            hiddenImage(*barrel, "art/obstacles/cannon_shattered.png");
    w.initLoadObject(baseRec);
    s.cannonshot = w.initLoadObject(ballRec);
    s.cannon_cume = 0;
    s.cannon_fire_rate = constants::get().CANNON_FIRE_RATE;
    double speed = constants::get().CANNON_BALL_SPEED;
    // Rotation 0 points up here, unlike the flamethrower's: the offset is then (0, -50), and (50,
    // 0) at 90 degrees. The velocity uses the same direction, so the ball starts 50 along its own
    // path.
    s.cannon_ball_xoffset = std::sin(r * kDeg) * 50;
    s.cannon_ball_yoffset = -std::cos(r * kDeg) * 50;
    s.cannon_ball_xvel = std::sin(r * kDeg) * speed;
    s.cannon_ball_yvel = -std::cos(r * kDeg) * speed;
}

void cannonUpdate(GameObject& obj, double dt) {
    if (obj.destroyed) return;
    auto& s = obj.state<CannonState>();
    s.cannon_cume += dt;
    if (s.cannon_cume <= s.cannon_fire_rate) return;
    // The clock restarts and the shot sounds even when no ball is left to send.
    s.cannon_cume = 0;
    if (onScreen(obj)) playEffect(obj, "cannonFire");
    auto ball = s.cannonshot.lock();
    if (!ball || ball->dead()) return;
    // There is one ball per cannon, so a shot takes it back to the muzzle from wherever it is.
    ball->setX(obj.x() + s.cannon_ball_xoffset);
    ball->setY(obj.y() + s.cannon_ball_yoffset);
    ball->group->isVisible = true;
    if (ball->body) ball->body->setLinearVelocity(s.cannon_ball_xvel, s.cannon_ball_yvel);
}

void explodeAt(GameObject& obj, double x, double y) {
    json rec = objects::newCannonAnimation();
    rec["start_x"] = x;
    rec["start_y"] = y;
    worldOf(obj).dynamicLoadObject(rec);
}

void ballCollision(GameObject& obj, const PhysicsEvent& e) {
    // A hidden ball has already struck and may still be moving; it is ignored until the next shot
    // shows it.
    if (e.phase != "began" || !obj.group->isVisible || !e.other) return;
    auto sq = obj.player.lock();
    if (sq && e.other == sq.get()) {
        // A squire who breaks through is left alone, and the ball flies on visibly.
        if (breaksThrough(*sq, utils::num(obj.data, "con_break_mat", 1))) return;
        playEffect(obj, "playerHit");
        if (sq->body) sq->body->setLinearVelocity(0, 0);
        obj.group->isVisible = false;
        // Sets the hit's clock on the squire to its start.
        player::squire(*sq).hazards.cannon_cume = 0;
        vibrate(obj);
        explodeAt(obj, sq->x(), sq->y());
    } else {
        // Against anything else the burst takes the other object's x and the ball's own y.
        explodeAt(obj, e.other->x(), obj.y());
        obj.group->isVisible = false;
    }
}

void ballInit(GameObject& obj) {
    obj.state<CannonState>().listener = listen(obj, ballCollision);
}

void ballCleanUp(GameObject& obj) {
    unlisten(obj, obj.state<CannonState>().listener);
}

// --- crossbow ---

// Each barrel's bolt leaves on a platform timer: 200 ms of real time after the shot, also
// while the world is paused or slowed. The crossbow's clean-up cancels what is still waiting.
struct PendingLaunch {
    engine::TimerId timer[3] = {0, 0, 0};
};

void cancelLaunches(GameObject& obj) {
    auto& pending = obj.state<PendingLaunch>();
    auto& rt = runtimeOf(obj);
    for (auto& id : pending.timer) {
        // An id of 0 means that no launch is waiting for that barrel.
        if (id) rt.cancelTimer(id);
        id = 0;
    }
}

void xbowInit(GameObject& obj) {
    auto& s = obj.state<XbowState>();
    World& w = worldOf(obj);
    double r = obj.group->rotation;
    // Turned past the vertical, the crossbow would hang upside down, so it is flipped. The scale
    // is read after this, so that bolts and barrels get the same flip.
    if (r < -90 || r > 90) obj.group->yScale = -obj.group->yScale;
    double ys = obj.group->yScale;
    json list = names(obj.data);
    for (auto& arrow : s.arrow) {
        json rec = objects::newXBowArrow();
        rec["rotation"] = r;
        rec["yScale"] = ys;
        // Bolts wait hidden; launch gives them their place and shows them.
        rec["isVisible"] = false;
        rec["destroywith_names"] = list;
        auto bolt = w.initLoadObject(rec);
        if (bolt) bolt->group->setReferencePoint(engine::ReferencePoint::TopLeft);
        arrow = bolt;
    }
    json barrelList = list;
    // The barrels also list the crossbow itself; the bolts have just the shared list.
    barrelList.push_back(obj.name);
    double stagger = constants::get().XBOW_STAGGER;
    for (int i = 0; i < 3; ++i) {
        json rec = objects::newXBowBarrel();
        rec["rotation"] = r;
        rec["start_x"] = obj.start_x;
        rec["start_y"] = obj.start_y;
        rec["yScale"] = ys;
        rec["offset_x"] = s.offset_x[i];
        rec["offset_y"] = s.offset_y[i];
        // With a stagger of 300 the barrels get 0, 300 and 600.
        s.timeOffset[i] = i * stagger;
        rec["timeOffset"] = s.timeOffset[i];
        rec["destroywith_names"] = barrelList;
        s.barrel[i] = w.initLoadObject(rec);
    }
    obj.state<destroyable::ShatteredLook>().shatteredImage =
        hiddenImage(obj, "art/obstacles/crossbow_shattered.png", 15, 0);
    for (double& c : s.xbow_cume) c = 0;
    // Drops launches still waiting from an earlier start, which would fire into the new round.
    cancelLaunches(obj);
    const auto& c = constants::get();
    s.xbow_fire_rate = c.XBOW_FIRE_RATE;
    // Rotation 0 shoots to the right, and 90 gives a purely positive y velocity.
    s.xbow_arrow_xvel = std::cos(r * kDeg) * c.XBOW_ARROW_SPEED;
    s.xbow_arrow_yvel = std::sin(r * kDeg) * c.XBOW_ARROW_SPEED;
}

// Sends barrel i's bolt off from the barrel's muzzle, when both are still there.
void launch(XbowState& s, int i) {
    auto bolt = s.arrow[i].lock();
    auto barrel = s.barrel[i].lock();
    if (!bolt || !barrel || bolt->dead() || barrel->dead()) return;
    bolt->setX(barrel->x() + s.offset_x[i]);
    bolt->setY(barrel->y() + s.offset_y[i]);
    // Being visible is also what makes the bolt able to strike again.
    bolt->group->isVisible = true;
    if (bolt->body) bolt->body->setLinearVelocity(s.xbow_arrow_xvel, s.xbow_arrow_yvel);
}

void launchLater(GameObject& obj, int i) {
    auto* rt = &runtimeOf(obj);
    auto& pending = obj.state<PendingLaunch>();
    // One timer per barrel: a launch still waiting is replaced, not doubled.
    if (pending.timer[i]) rt->cancelTimer(pending.timer[i]);
    std::weak_ptr<GameObject> weak = obj.weak_from_this();
    pending.timer[i] = rt->performWithDelay(kLaunchDelay, [weak, i](const engine::TimerEvent&) {
        auto xbow = weak.lock();
        // The timer runs outside the world's time, so the crossbow may be gone, dead or out of its
        // world when it fires.
        if (!xbow || xbow->dead() || !xbow->game) return;
        // Cleared before the launch, so that a later cancel does not use a spent id.
        xbow->state<PendingLaunch>().timer[i] = 0;
        launch(xbow->state<XbowState>(), i);
    });
}

void xbowUpdate(GameObject& obj, double dt) {
    if (obj.destroyed) return;
    auto& s = obj.state<XbowState>();
    for (double& c : s.xbow_cume) c += dt;
    for (int i = 0; i < 3; ++i) {
        // With a rate of 2000 and a stagger of 300 the barrels fire once their clocks pass 2000,
        // 2300 and 2600.
        if (s.xbow_cume[i] <= s.xbow_fire_rate + s.timeOffset[i]) continue;
        if (onScreen(obj)) playEffect(obj, "bowFire");
        if (auto barrel = s.barrel[i].lock()) animation::playAnimation(*barrel, "Crossbow_Pipe_v1");
        launchLater(obj, i);
        // The first two restart their own clocks so as not to fire again every frame. The third
        // restarts all of them, which begins a new round together; on separate clocks the barrels
        // would repeat at different intervals and drift apart.
        if (i < 2)
            s.xbow_cume[i] = 0;
        else
            for (double& c : s.xbow_cume) c = 0;
    }
}

// --- bolt ---

void boltCollision(GameObject& obj, const PhysicsEvent& e) {
    // A bolt that has struck flies on hidden and harmless until its next launch.
    if (e.phase != "began" || !obj.group->isVisible) return;
    GameObject* sq = squireIn(obj, e);
    // A bolt passes other objects, and a squire who breaks through, without being used up.
    if (!sq || breaksThrough(*sq, utils::num(obj.data, "con_break_mat", 1))) return;
    playEffect(obj, "bowHit");
    auto& h = player::squire(*sq).hazards;
    // One arrow is stuck in him at a time. This test has to come before the clock is set below, or
    // no arrow would be added.
    if (!h.xbow_cume && !h.xbow_arrow) {
        // The picture goes into the squire's group, so it moves with him, at the angle the bolt
        // had.
        if (auto img = engine::newImage(sq->group.get(), "art/obstacles/arrow_hit.png")) {
            img->rotation = obj.group->rotation;
            h.xbow_arrow = img;
        }
    }
    vibrate(obj);
    h.xbow_cume = 0;
    if (sq->body) sq->body->setLinearVelocity(0, 0);
    obj.group->isVisible = false;
}

void boltInit(GameObject& obj) {
    obj.state<XbowState>().listener = listen(obj, boltCollision);
}

void boltCleanUp(GameObject& obj) {
    unlisten(obj, obj.state<XbowState>().listener);
}

}  // namespace

// Has no clean-up, as the flamethrower itself listens to nothing; its field does, and stops on its
// own.
const Behavior firedisp{.init = firedispInit, .update = firedispUpdate};
const Behavior fire{.init = fireInit, .update = fireUpdate, .cleanUp = fireCleanUp};
const Behavior cannon{.init = cannonInit, .update = cannonUpdate};
const Behavior cannon_ball{.init = ballInit, .cleanUp = ballCleanUp};
// The clean-up cancels timers, because those belong to the runtime and would outlast the crossbow.
const Behavior xbow{.init = xbowInit, .update = xbowUpdate, .cleanUp = cancelLaunches};
const Behavior xbow_arrow{.init = boltInit, .cleanUp = boltCleanUp};

}  // namespace game::obstacles
