#pragma once
// The world an object belongs to: its own link, or the game's one world once the link has been
// cleared (a hook or a fade that ends after the object's clean-up). And two helpers the
// behaviours share: a delayed call that outlives no reset, and the level's tag in event names.
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "game/game_object.h"
#include "game/world.h"

namespace game {

inline World& worldOf(GameObject& obj) {
    return obj.game ? *obj.game : world();
}

// Runs fn after ms of platform time unless the object has been killed or cleaned up meanwhile
// (a reset or the end of the run).
inline void later(GameObject& obj, double ms, std::function<void(GameObject&)> fn) {
    auto* rt = engine::Runtime::current();
    if (!rt) return;
    std::weak_ptr<GameObject> weak = obj.weak_from_this();
    rt->performWithDelay(ms, [weak, fn = std::move(fn)](const engine::TimerEvent&) {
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
