#include "game/behavior.h"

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
#include "game/behavior/sensors.h"
#include "game/behavior/tutorial.h"

namespace game {

void BehaviorTable::add(const std::string& type, const std::string& key, const Behavior* entry) {
    modules_[type][key] = entry;
}

const Behavior* BehaviorTable::find(const std::string& type, const std::string& key) const {
    auto m = modules_.find(type);
    if (m == modules_.end()) return nullptr;
    auto e = m->second.find(key);
    return e == m->second.end() ? nullptr : e->second;
}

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

}  // namespace game
