/*
 * Runs the squire's weapon, ride and armor and the blast wave as four behaviours entered in the
 * table under "equip". For the weapon, a touch merely raises start_swipe in the WeaponState on the
 * squire; the next weaponUpdate plays the attack rig, knocks back or stuns the dragon and spends a
 * charge. The end of the rig's run then calls onAttackDone, which puts the dragon in its hurt
 * mode. Ride and armor act once, in their init, by changing the squire's multipliers and body. The
 * blast wave keeps its own state and asks the world to remove it once it has risen far enough.
 */
#include "game/behavior/equip.h"

#include <algorithm>
#include <cmath>

#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/world_of.h"
#include "game/constants.h"

namespace game::equip {

namespace {

using equipment::Category;
using player::PIXELS_PER_METER;

// The equipped key of a category: the saved record's equip table names it (its default when the
// table names none); a record without the table falls back on the squire record's own field.
std::string equippedKey(GameObject& obj, const char* category, const char* recordField,
                        const std::string& fallback) {
    // The presence of the equip table decides, not that of the category: a table without "weapon"
    // gives the fallback, and the squire's own field is not looked at.
    const World* w = obj.game;
    if (w && w->player_data && w->player_data->is_object() && w->player_data->contains("equip")) {
        const json& equip = (*w->player_data)["equip"];
        return utils::str(equip, category, fallback);
    }
    return utils::str(obj.data, recordField, fallback);
}

// Swipes are timed on the runtime's clock, not on the dt that updates receive.
uint64_t platformNow(GameObject& obj) {
    return runtimeOf(obj).now();
}

// Called when a strike is asked for, by swipe or by the holder, not when it lands.
void logWeaponUse(GameObject& obj, const WeaponState& ws) {
    engine::analytics().logEvent("WEAPON USE " + ws.weapon_name,
                                 {{"location", levelTag(worldOf(obj))}});
}

// --- weapon ---

void weaponInit(GameObject& obj) {
    WeaponState& ws = weaponState(obj);
    // Starts from a fresh state, so charges, a stun or a touch from an earlier run do not carry
    // over.
    ws = WeaponState{};
    ws.weapon_name = equippedKey(obj, "weapon", "weapon_name", constants::get().DEFAULT_WEAPON);
    if (const auto* item =
            equipment::find(Category::Weapon, ws.weapon_name, worldOf(obj).services.translator)) {
        // The item is copied into the state. One without a uses count gets 0 charges, which keeps
        // inRange false.
        ws.weapon_data = *item;
        ws.uses = ws.uses_full = item->uses.value_or(0);
    } else {
        engine::console("weapon " + ws.weapon_name + " is not in the catalogue; it never strikes");
    }
    // The dragon is looked up here once and held weakly, so it has to be in the world before the
    // weapon starts.
    if (obj.game) ws.weapon_target = obj.game->findObject("dragon");
}

void showRig(player::SquireRig& s, bool striking) {
    if (s.playerSprite) s.playerSprite->group->isVisible = !striking;
    if (s.playerAttackSprite) s.playerAttackSprite->group->isVisible = striking;
}

// Starts the attack rig; false when the squire has none to play.
bool playAttack(GameObject& obj) {
    player::SquireRig& s = player::rig(obj);
    if (!s.playerAttackSprite) return false;
    showRig(s, true);
    // A weak handle, so that the listener does not keep the squire alive, and a run that ends
    // after his death does nothing.
    std::weak_ptr<GameObject> weak = obj.weak_from_this();
    s.playerAttackSprite->listener.onEnd = [weak](Animation&) {
        if (auto o = weak.lock(); o && !o->dead()) onAttackDone(*o);
    };
    // From the frame it stands on: frame 1 after a finished strike, and a strike asked for
    // during one plays on rather than starting over.
    s.playerAttackSprite->play();
    return true;
}

// The knock-back comes in two steps: smacked is set now and makes startSwipe refuse further
// strikes, and the timer adds the distance and clears it 550 ms later.
void strike(GameObject& obj, WeaponState& ws, GameObject& target) {
    dragon::resetMovement(target);
    if (auto knock = ws.weapon_data->knock) {
        dragon::state(target).smacked = true;
        // The knock is copied into the timer because weaponCleanUp may drop weapon_data before it
        // runs. The dragon is fetched again for the same reason: it may be gone by then.
        later(obj, kKnockDelay, [k = *knock](GameObject& squire) {
            auto d = squire.dragon.lock();
            if (!d) return;
            dragon::addDistance(*d, k);
            dragon::state(*d).smacked = false;
            World* w = squire.game;
            if (w && w->player_data && w->player_data->is_object()) {
                json& pd = *w->player_data;
                // A running total on the saved record: two knocks of 5 add 10.
                pd["knock"] = utils::num(pd, "knock", 0) + k;
            }
        });
    }
    // Just the flag; runStun, called at the end of the same update, saves the dragon's speed and
    // stops it.
    if (ws.weapon_data->stun) ws.stunned = true;
    // Forgets the touch in progress, so that its release cannot ask for a second strike.
    ws.weapon_start.reset();
}

void runStun(WeaponState& ws, GameObject& target, double dt) {
    dragon::Dragon& d = dragon::state(target);
    // An absent stun_cume marks the first frame of a stun: the speed cap is saved before it is
    // zeroed, and this frame's dt is not counted.
    if (!ws.stun_cume) {
        ws.preStunMaxSpeed = d.max_speed;
        d.max_speed = 0;
        ws.stun_cume = 0;
        return;
    }
    *ws.stun_cume += dt;
    // The stun is given in seconds and dt in milliseconds: a stun of 2 holds until the sum passes
    // 2000.
    if (*ws.stun_cume <= ws.weapon_data->stun.value_or(0) * 1000) {
        // Still while it lasts, even when a cage hands the dragon its speed back meanwhile.
        d.max_speed = 0;
        return;
    }
    ws.stunned = false;
    // A stun begun while a cage held the dragon saved a cap of 0: give back the level's climbing
    // speed instead, or the dragon would stand still for the rest of the level.
    d.max_speed = ws.preStunMaxSpeed < 0 ? ws.preStunMaxSpeed : d.base_speed * d.speedMultiplier;
    dragon::resetMovement(target);
    // Back to absent, so that the next stun saves the cap afresh.
    ws.stun_cume.reset();
}

// The order matters: readiness is worked out first, then a waiting strike is carried out, then the
// stun runs, so a stun takes hold in the frame of its strike.
void weaponUpdate(GameObject& obj, double dt) {
    WeaponState& ws = weaponState(obj);
    auto target = ws.weapon_target.lock();
    if (target && target->dead()) target.reset();
    // The checks before rangeTo guard the dereferences in it. An item without a range has a reach
    // of 0.
    ws.inRange = target && ws.weapon_data && ws.uses > 0 && !ws.stunned &&
                 rangeTo(obj, *target) <= ws.weapon_data->range.value_or(0);
    if (!ws.inRange) {
        ws.swipe_fire = false;
        ws.weapon_disabled = true;
    } else if (!target->running_script) {
        // While the dragon runs a script both flags keep their last values; going out of reach
        // clears readiness at once, script or not.
        ws.swipe_fire = true;
        ws.weapon_disabled = false;
    }

    World* w = obj.game;
    // During the dragon's kill a request is left waiting rather than carried out.
    if (ws.start_swipe && !(w && w->dragonKill)) {
        if (target && ws.weapon_data) {
            bool rig = playAttack(obj);
            strike(obj, ws, *target);
            ws.uses = std::max(0, ws.uses - 1);
            ws.start_swipe = false;
            // Without an attack rig no end of a run will come, so the strike is finished here and
            // the dragon still gets hurt.
            if (!rig) onAttackDone(obj);
        } else {
            ws.start_swipe = false;  // nothing to strike
        }
    }

    if (ws.stunned && target && ws.weapon_data) runStun(ws, *target, dt);
}

void weaponCleanUp(GameObject& obj) {
    WeaponState& ws = weaponState(obj);
    // Without weapon data later updates neither strike nor count a stun.
    ws.weapon_data.reset();
    ws.inRange = false;
}

void weaponEnable(GameObject& obj) {
    // Holds until an update finds the dragon out of reach and disables the weapon again.
    weaponState(obj).weapon_disabled = false;
}

void weaponDisable(GameObject& obj) {
    // Holds until an update finds the dragon in reach and running no script.
    weaponState(obj).weapon_disabled = true;
}

// A quick long swipe down strikes: at most 500 ms from touch to release, 300 points or more down.
void weaponGlobalTouch(GameObject& obj, const engine::TouchEvent& e) {
    WeaponState& ws = weaponState(obj);
    if (ws.weapon_disabled) {
        // An event that arrives while disabled forgets the touch, so a swipe has to begin and end
        // with the weapon enabled.
        ws.weapon_start.reset();
        return;
    }
    switch (e.phase) {
        case engine::TouchPhase::Began:
            ws.weapon_start = platformNow(obj);
            break;
        case engine::TouchPhase::Moved:
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            // A release without a remembered start belongs to a touch begun while disabled, or to
            // one a strike has used up.
            if (!ws.weapon_start) break;
            // A touch at 1000 ms and y 200, released at 1400 ms and y 520, took 400 ms and went
            // 320 down, so it strikes; released at y 480 it went 280 and does not.
            if (platformNow(obj) - *ws.weapon_start <= kSwipeDownTime &&
                e.y - e.yStart >= kSwipeDownLength && ws.uses > 0) {
                ws.start_swipe = true;
                logWeaponUse(obj, ws);
            }
            break;
    }
}

// --- ride and armor ---

void raiseSpeed(GameObject& obj, double adj) {
    // Adjustments are added, not multiplied, so ride and armor may start in either order: 0.1 and
    // 0.2 raise the multiplier by 0.3.
    player::squire(obj).player_speed_multiplier += adj;
    controls::updateSpeed(obj, worldOf(obj).levelMultiplier);
}

// The equipped ride or armor, its key kept on the squire's record; none (reported) for a key the
// catalogue lacks, which then changes nothing.
const equipment::EquipmentItem* wornItem(GameObject& obj, Category c, const char* field,
                                         const std::string& fallback) {
    std::string key = equippedKey(obj, equipment::typeName(c), field, fallback);
    // Stored before the lookup, so the record keeps the key even when the catalogue lacks it.
    obj.data[field] = key;
    const auto* item = equipment::find(c, key, worldOf(obj).services.translator);
    if (!item)
        engine::console(std::string(equipment::typeName(c)) + " " + key +
                        " is not in the catalogue; it changes nothing");
    return item;
}

void rideInit(GameObject& obj) {
    const auto* item = wornItem(obj, Category::Ride, "ride_name", constants::get().DEFAULT_RIDE);
    if (!item) return;
    player::Squire& s = player::squire(obj);
    if (item->speedAdj) raiseSpeed(obj, *item->speedAdj);
    // An unset multiplier counts as 1, so a forceAdj of 0.2 gives 1.2.
    if (item->forceAdj)
        s.player_tapForce_multiplier = s.player_tapForce_multiplier.value_or(1) + *item->forceAdj;
    if (item->effectAdj) s.player_effect_multiplier += *item->effectAdj;
}

// Builds the body again from the record's physics with the bounce scaled, keeping the gravity
// scale the squire had; a body the physics world will not give up stays as it was.
void rebuildBody(GameObject& obj, double bounceAdj) {
    if (!obj.body || !obj.data.contains("physics") || !obj.data["physics"].is_object()) return;
    // Works on a copy: the record keeps its unscaled bounce, and building again does not scale it
    // twice.
    json physicsRec = obj.data["physics"];
    if (!physicsRec.contains("body") || !physicsRec["body"].is_object())
        physicsRec["body"] = json::object();
    json& body = physicsRec["body"];
    // A bounce of 0.5 with an adjustment of 0.2 becomes 0.5 * 1.2 = 0.6.
    body["bounce"] = utils::num(body, "bounce", 0.5) * (1 + bounceAdj);
    // Read before the removal, while the old body is still there.
    double gravity = obj.body->gravityScale();
    PhysicsPort& physics = *worldOf(obj).services.physics;
    if (!physics.removeBody(obj)) return;
    obj.body = physics.makeBody(obj, physicsRec);
    if (obj.body)
        obj.body->setGravityScale(gravity);
    else
        engine::console("the squire's body could not be built again for his armor");
}

void armorInit(GameObject& obj) {
    const auto* item = wornItem(obj, Category::Armor, "armor_name", constants::get().DEFAULT_ARMOR);
    if (!item) return;
    if (item->speedAdj) raiseSpeed(obj, *item->speedAdj);
    // Set rather than added to: 1 without a regenAdj, 1.25 with one of 0.25.
    player::squire(obj).wind_mana_recharge = 1 + item->regenAdj.value_or(0);
    if (item->bounceAdj) rebuildBody(obj, *item->bounceAdj);
}

// --- blast wave ---

void blastHit(GameObject& wave, const PhysicsEvent& e) {
    // Objects already dead are skipped, so their destroy event is not sent again.
    if (e.phase != "began" || !e.other || e.other->dead()) return;
    GameObject& other = *e.other;
    other.destroyed = true;
    if (other.destroyEvent)
        worldOf(wave).addObjectEvent(other.shared_from_this(), other.destroyEvent);
}

void blastEnd(GameObject& obj, BlastWaveState& b) {
    // Up is towards smaller y and the reach is in metres: from a start_y of 500, a blast of 2 ends
    // at 500 - 2 * PIXELS_PER_METER.
    if (auto reach = utils::optNum(obj.data, "blast"))
        b.blast_endy = obj.start_y - *reach * PIXELS_PER_METER;
}

void blastInit(GameObject& obj) {
    BlastWaveState& b = obj.state<BlastWaveState>();
    b = BlastWaveState{};
    b.handler = obj.addObjectEventListener("collision", blastHit);
    blastEnd(obj, b);
}

void blastUpdate(GameObject& obj, double) {
    BlastWaveState& b = obj.state<BlastWaveState>();
    // The record may hold no "blast" at init, so the end is tried again each frame; until it is
    // known the wave goes on.
    if (!b.blast_endy) blastEnd(obj, b);
    if (b.leaving || !b.blast_endy || obj.y() >= *b.blast_endy) return;
    // Set so that the removal is asked for once, though updates may still come.
    b.leaving = true;
    worldOf(obj).delayKillObject(obj.shared_from_this());
}

void blastCleanUp(GameObject& obj) {
    BlastWaveState& b = obj.state<BlastWaveState>();
    if (b.handler) obj.removeObjectEventListener("collision", *b.handler);
    b.handler.reset();
}

}  // namespace

WeaponState& weaponState(GameObject& squire) {
    return squire.state<WeaponState>();
}

double rangeTo(GameObject& squire, GameObject& dragon) {
    // Above and below count alike. With the squire at y 100 and the dragon at 480, the result is
    // 400 / PIXELS_PER_METER - 3. Close together it goes negative, down to -3, which any reach of
    // 0 or more covers.
    return std::abs(squire.y() - dragon.y() - 20) / PIXELS_PER_METER - 3;
}

void startSwipe(GameObject& squire) {
    WeaponState& ws = weaponState(squire);
    auto target = ws.weapon_target.lock();
    // With no dragon left to ask, the disabled flag alone decides.
    if (ws.weapon_disabled || (target && dragon::state(*target).smacked)) return;
    ws.start_swipe = true;
    logWeaponUse(squire, ws);
}

// Reached from the attack rig's end listener, or straight from weaponUpdate when there is no such
// rig.
void onAttackDone(GameObject& squire) {
    weaponState(squire).start_swipe = false;
    World* w = squire.game;
    // Once the dragon's kill has begun, the rigs are left as they are and the dragon is not put in
    // its hurt mode.
    if (!w || w->dragonKill) return;
    showRig(player::rig(squire), false);
    if (auto d = w->findObject("dragon")) {
        if (d->soundMgr) d->soundMgr->playEffect("weaponUse");
        dragon::changeMode(*d, dragon::hurt);
    }
}

const Behavior weapon{.init = weaponInit,
                      .update = weaponUpdate,
                      .cleanUp = weaponCleanUp,
                      .enable = weaponEnable,
                      .disable = weaponDisable,
                      .globalTouch = weaponGlobalTouch};
const Behavior ride{.init = rideInit};
const Behavior armor{.init = armorInit};
const Behavior blastwave{.init = blastInit, .update = blastUpdate, .cleanUp = blastCleanUp};

void registerEntries(BehaviorTable& table) {
    table.add("equip", "weapon", &weapon);
    table.add("equip", "ride", &ride);
    table.add("equip", "armor", &armor);
    table.add("equip", "blastwave", &blastwave);
}

}  // namespace game::equip
