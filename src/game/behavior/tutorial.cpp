/*
 * Drives a trigger zone from collision to card through one TriggerState kept on the zone. An init
 * hook picks the card and subscribes a collision handler; the first matching collision
 * unsubscribes it and sets `triggered`. The generic path calls showCard right there, while the
 * dragon path only starts a small state machine, which dragonUpdate steps from CATCHUP through
 * SHOWSCROLLS to SHOWN as it calls showCard.
 */
#include "game/behavior/tutorial.h"

#include <algorithm>

#include "common/translations.h"
#include "common/utils.h"
#include "engine/log.h"
#include "game/behavior/basic.h"
#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/world_of.h"
#include "game/content.h"
#include "game/world.h"

namespace game::tutorial {

namespace {

using json = nlohmann::json;

TriggerState& trigger(GameObject& obj) {
    return obj.state<TriggerState>();
}

// An expired player link matches nothing, so a collision after the squire is gone is ignored.
bool isSquire(GameObject& zone, const PhysicsEvent& e) {
    auto squire = zone.player.lock();
    return squire && e.other == squire.get();
}

// Called on firing and again on clean-up: the id is dropped once used, so the second call does
// nothing.
void stopListening(GameObject& zone) {
    auto& t = trigger(zone);
    if (t.handler) zone.removeObjectEventListener("collision", *t.handler);
    t.handler.reset();
}

// The world pauses under the card, the card opens and the zone goes at the end of the frame.
void showCard(GameObject& zone) {
    World& w = worldOf(zone);
    auto& t = trigger(zone);
    w.pause();
    auto panel = openPanel(w, t.tutorialData);
    t.tutorial = panel;
    w.delayKillObject(zone.shared_from_this());
}

void takeCard(GameObject& zone, const std::string& fallback) {
    auto& t = trigger(zone);
    // This also forgets the handler id, so the init hooks must call takeCard before they
    // subscribe.
    t = TriggerState{};
    t.tutorialID = zone.data.contains("tutorialID") && zone.data["tutorialID"].is_string()
                       ? zone.data["tutorialID"].get<std::string>()
                       : fallback;
    t.tutorialData = cardFor(t.tutorialID);
    if (t.tutorialData.is_null())
        engine::console("tutorial zone " + zone.name + " names no card (\"" + t.tutorialID + "\")");
}

void genericCollision(GameObject& zone, const PhysicsEvent& e) {
    auto& t = trigger(zone);
    if (t.triggered || !isSquire(zone, e)) return;
    stopListening(zone);
    t.triggered = true;
    showCard(zone);
}

void genericInit(GameObject& zone) {
    takeCard(zone, "move");
    trigger(zone).handler = zone.addObjectEventListener("collision", genericCollision);
}

void zoneCleanUp(GameObject& zone) {
    stopListening(zone);
    trigger(zone).triggered = false;
}

void dragonCollision(GameObject& zone, const PhysicsEvent& e) {
    auto& t = trigger(zone);
    // Other phases leave the handler in place, so the zone goes on waiting until he leaves it.
    if (t.triggered || e.phase != "ended" || !isSquire(zone, e)) return;
    stopListening(zone);
    t.triggered = true;
    t.state = "CATCHUP";
    t.time = 1000;
    t.cume = 0;
    World& w = worldOf(zone);
    w.tut_state = "postdragon";
    if (auto d = zone.dragon.lock()) {
        // Before `::` only namespaces and types are looked up, so this reaches game::dragon and
        // not the Behavior constant `dragon` of this namespace.
        dragon::setDistance(*d, kDragonFrom);
        d->unpauseBhvr();
        d->state<basic::MoveState>().sim_mov_disabled = true;
    }
}

void dragonInit(GameObject& zone) {
    takeCard(zone, "dragon");
    if (!zone.data.contains("tutorialID"))
        engine::console("tutorial zone " + zone.name + " has no tutorialID");
    trigger(zone).handler = zone.addObjectEventListener("collision", dragonCollision);
}

void dragonUpdate(GameObject& zone, double dt) {
    auto& t = trigger(zone);
    if (!t.triggered) return;
    auto d = zone.dragon.lock();
    if (t.state == "CATCHUP") {
        // Without a dragon the catch-up stands still: neither the time nor the state moves on.
        if (!d) return;
        t.cume += dt;
        // Linear in time: with `time` 1000, a `cume` of 500 gives 20 - 15 * 0.5 = 12.5 metres. The
        // min keeps a long last step from passing 5.
        dragon::setDistance(
            *d, kDragonFrom - (kDragonFrom - kDragonTo) * std::min(t.cume / t.time, 1.0));
        int g = dragon::getDistance(*d);
        if (g <= kDragonTo) {
            t.state = "SHOWSCROLLS";
            // Off and on again: a held finger stops pushing and a running boost ends.
            if (auto squire = zone.player.lock()) {
                controls::wind_rune.disable(*squire);
                controls::wind_rune.enable(*squire);
            }
            // The test above reads a whole number, so the distance is set to exactly 5 here.
            dragon::setDistance(*d, kDragonTo);
        } else if (g <= kDragonFrom && !t.dragon_chomp) {
            t.dragon_chomp = true;
            dragon::changeMode(*d, dragon::chomp);
            dragon::listenToAttack(*d);
        }
    } else if (t.state == "SHOWSCROLLS") {
        // Set before the card opens, so a further update before the zone is removed cannot open it
        // twice.
        t.state = "SHOWN";
        showCard(zone);
    }
}

}  // namespace

std::shared_ptr<Panel> openPanel(World& w, const json& card) {
    const PanelMaker& maker = w.services.tutorialPanel;
    if (!maker) {
        engine::console("tutorial: no panel to show the card");
        return nullptr;
    }
    // One card at a time: one still up goes before the next opens.
    if (auto open = w.tutorialPanel) {
        // The world lets go first; the local pointer keeps the old panel alive through its own
        // clean-up.
        w.tutorialPanel.reset();
        open->cleanUp();
    }
    engine::console("tutorial: card " + utils::str(card, "tutorialID"));
    w.tutorialPanel = maker(w, card);
    return w.tutorialPanel;
}

json cardFor(const std::string& tutorialID) {
    bool english = translations::table().language() == "en";
    const json& table =
        content::load(english ? "data/tutorial_data" : "data/tutorial_data_chinese");
    if (!table.is_object() || !table.contains(tutorialID)) return nullptr;
    // A copy, so writing the id into the card leaves the loaded table unchanged.
    json card = table[tutorialID];
    card["tutorialID"] = tutorialID;
    return card;
}

const Behavior generic{.init = genericInit, .cleanUp = zoneCleanUp};
const Behavior dragon{.init = dragonInit, .update = dragonUpdate, .cleanUp = zoneCleanUp};
// Names the weapon lesson's objects; it does nothing of its own.
const Behavior weapon{};

void registerEntries(BehaviorTable& table) {
    table.add("tutorial", "generic", &generic);
    table.add("tutorial", "dragon", &dragon);
    table.add("tutorial", "weapon", &weapon);
}

}  // namespace game::tutorial
