/*
 * Stores and finds behaviour entries in a two-level map by type and key; adding a pair again
 * replaces its pointer, and lookups insert nothing.
 */
#include "game/behavior.h"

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

}  // namespace game
