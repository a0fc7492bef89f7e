#pragma once
// The world an object belongs to, and through it the services the run was given. And two helpers
// the behaviours share: a delayed call that outlives no reset, and the level's tag in event names.
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "game/game_object.h"
#include "game/services.h"
#include "game/world.h"

namespace game {

// The object's world. An object keeps its world from the moment it is made; the link is cleared
// by its clean-up, but the world it was made in is still the one it belongs to.
inline World& worldOf(GameObject& obj) {
    return obj.game ? *obj.game : *obj.home;
}

// The runtime the object's world plays on.
inline engine::Runtime& runtimeOf(GameObject& obj) {
    return worldOf(obj).services.runtime;
}

// Runs fn after ms of platform time unless the object has been killed or cleaned up meanwhile
// (a reset or the end of the run).
inline void later(GameObject& obj, double ms, std::function<void(GameObject&)> fn) {
    std::weak_ptr<GameObject> weak = obj.weak_from_this();
    runtimeOf(obj).performWithDelay(ms, [weak, fn = std::move(fn)](const engine::TimerEvent&) {
        auto o = weak.lock();
        if (o && !o->dead() && o->game) fn(*o);
    });
}

// Tower, stage and level entry joined by "_", as the analytics events name a level.
inline std::string levelTag(const World& w) {
    return std::to_string(w.cur_tower) + "_" + std::to_string(w.cur_stage) + "_" +
           std::to_string(w.cur_level);
}

}  // namespace game
