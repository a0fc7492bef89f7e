// The registry: every behaviour module's entries and every world script, registered once. The
// world and its objects find them here by name, and include none of the modules.
#include "game/behavior/animation.h"
#include "game/behavior/basic.h"
#include "game/behavior/controls.h"
#include "game/behavior/destroyable.h"
#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/behavior/obstacles.h"
#include "game/behavior/physics.h"
#include "game/behavior/player.h"
#include "game/behavior/rune_pickup.h"
#include "game/behavior/runes.h"
#include "game/behavior/scripts.h"
#include "game/behavior/sensors.h"
#include "game/behavior/tutorial.h"
#include "game/world.h"

namespace game {

namespace {
BehaviorTable registerModules() {
    BehaviorTable t;
    basic::registerEntries(t);
    animation::registerEntries(t);
    destroyable::registerEntries(t);
    physics_bhvr::registerEntries(t);
    controls::registerEntries(t);
    dragon::registerEntries(t);
    equip::registerEntries(t);
    player::registerEntries(t);
    runes::registerEntries(t);
    obstacles::registerRunePickup(t);
    sensors::registerEntries(t);
    obstacles::registerEntries(t);
    tutorial::registerEntries(t);
    return t;
}
}  // namespace

BehaviorTable& behaviors() {
    static BehaviorTable table = registerModules();
    return table;
}

std::map<std::string, const WorldScript*>& worldScripts() {
    static std::map<std::string, const WorldScript*> scripts = [] {
        std::map<std::string, const WorldScript*> t;
        scripts::registerScripts(t);
        return t;
    }();
    return scripts;
}

}  // namespace game
