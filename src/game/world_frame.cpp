// The world's frame loop, registries, time scale, pause and touch routing.
#include <algorithm>

#include "config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/services.h"
#include "game/world.h"

namespace game {

void World::listen() {
    // A second call adds nothing while the frame listener is registered, so the world never has
    // two frames per runtime frame.
    if (!rt_ || frameListener_) return;
    frameListener_ = rt_->addEnterFrame([this](const engine::FrameEvent&) { enterFrame(); });
    touchListener_ = rt_->input().addTouchListener([this](const engine::TouchEvent& e) {
        touch(e);
        return false;
    });
}

void World::stopListening() {
    // The world goes before its runtime does, so the runtime still holds what it listens with.
    if (!rt_) {
        frameListener_ = touchListener_ = 0;
        return;
    }
    if (frameListener_) rt_->removeEnterFrame(frameListener_);
    if (touchListener_) rt_->input().removeTouchListener(touchListener_);
    // The zeroed ids make running() false and let listen() register again.
    frameListener_ = touchListener_ = 0;
}

void World::setMultitouch(bool on) {
    engine::console(on ? "activate multitouch" : "deactivate multitouch");
    if (rt_) rt_->input().setMultitouch(on);
}

void World::enterFrame() {
    // Without a runtime the clock stands still and dt comes out as 0.
    uint64_t now = rt_ ? rt_->now() : prevTime;
    // A 16 ms frame at time_scale 0.5 gives a dt of 8. The frame that completes a pause gets 0, so
    // its updates run without time passing.
    double dt = pause_soon == 1 ? 0 : static_cast<double>(now - prevTime) * time_scale;

    if (cur_script && cur_script->update) cur_script->update(*this, dt);

    if (!game_paused) {
        // Object events: those queued meanwhile wait for the next unpaused frame.
        std::vector<std::pair<ObjectPtr, ObjectOp>> due;
        // Swapped out first, because an event may queue others while this list is walked.
        due.swap(objectEvents);
        for (auto& [obj, op] : due)
            if (obj && !obj->dead() && op) op(*obj);

        // Updates, entries in the order first registered, each list from the last object to
        // the first. Killed objects leave the lists here.
        for (size_t e = 0; e < objectUpdates.size(); ++e) {
            // Reached by index and looked up again for each object: an update may register a new
            // entry or list member, which can move the storage. An entry added here still gets its
            // turn this frame; an object appended to the list being walked waits for the next.
            const Behavior* entry = objectUpdates[e].first;
            for (size_t i = objectUpdates[e].second.size(); i-- > 0;) {
                auto& list = objectUpdates[e].second;
                // An update may have shortened the list by more than one, as unloadObjects() does.
                if (i >= list.size()) continue;
                ObjectPtr obj = list[i];
                if (obj->dead()) {
                    list.erase(list.begin() + static_cast<long>(i));
                    continue;
                }
                entry->update(*obj, dt);
            }
        }
        if (animatorUpdate) animatorUpdate(dt);
    }

    workOffKills();
    releaseUnloaded();
    prepareNextStep();
    applyScroll();
    // Kept current while paused too, so the first dt after unpause() doesn't contain the whole
    // pause.
    prevTime = now;
    if (pause_soon == 1) {
        pause_soon = 2;
        game_paused = true;
    }
}

void World::releaseUnloaded() {
    // A finished level's objects are freed a share at a time, so that no frame pays for all.
    constexpr size_t kPerFrame = 16;
    size_t n = std::min(kPerFrame, unloaded_.size());
    // With 40 objects waiting, three frames free 16, 16 and 8.
    unloaded_.erase(unloaded_.end() - static_cast<long>(n), unloaded_.end());
}

void World::workOffKills() {
    std::vector<ObjectPtr> due;
    // A kill queued by a cleanUp during this walk waits for the next call.
    due.swap(delayKillObjects);
    for (auto& obj : due) killObject(obj);
}

void World::applyScroll() {
    if (gamePLayers.size() != kLayerCount) return;
    if (scroll_x) {
        // A scroll_x of 20 moves group 1 by 2, group 5 by 10 and group 10 by the full 20.
        for (int i = 1; i <= kLayerCount; ++i) gamePLayers[i - 1]->x += *scroll_x * i / 10.0;
        world_x += *scroll_x;
        scroll_x.reset();
    }
    if (scroll_y) {
        for (int i = 1; i <= kLayerCount; ++i) gamePLayers[i - 1]->y += *scroll_y * i / 10.0;
        // Opposite sign to world_x: a scroll_y of 30 adds 30 to the front group's y and takes 30
        // off world_y.
        world_y -= *scroll_y;
        scroll_y.reset();
    }
}

void World::addObjectForUpdates(const ObjectPtr& obj, const Behavior* entry) {
    for (auto& [e, list] : objectUpdates) {
        if (e == entry) {
            list.push_back(obj);
            return;
        }
    }
    objectUpdates.push_back({entry, {obj}});
}

void World::addObjectEvent(const ObjectPtr& obj, ObjectOp op) {
    objectEvents.emplace_back(obj, std::move(op));
}

void World::delayKillObject(const ObjectPtr& obj) {
    delayKillObjects.push_back(obj);
}

void World::killObject(const ObjectPtr& obj) {
    auto it = std::find(objects.begin(), objects.end(), obj);
    // An object queued for killing twice is cleaned up once; the second call ends here.
    if (it == objects.end()) return;
    obj->dead_ = true;
    obj->cleanUp();
    // cleanUp may have changed the list.
    it = std::find(objects.begin(), objects.end(), obj);
    if (it != objects.end()) objects.erase(it);
    // The name may already belong to a newer object, whose entry must stay. The update lists are
    // left alone here: enterFrame() drops dead objects as it meets them.
    if (auto named = namedObjects.find(obj->name);
        named != namedObjects.end() && named->second == obj)
        namedObjects.erase(named);
}

void World::setSpeed(double percent) {
    time_scale = percent / 100;
    // At 60 fps, 50 percent makes each physics step 1/120 s.
    if (physics) physics->setTimeStep(1.0 / config::content().fps * time_scale);
}

void World::pause() {
    // What is paused is the whole level.
    finishBuilding();
    if (!player) return;
    services.audio->stopEffect("windPush");
    services.audio->stopEventSounds();
    // Only a request: enterFrame() runs one more frame with dt 0, then sets game_paused.
    pause_soon = 1;
    if (physics) physics->pause();
    setMultitouch(false);
    game_unpaused = false;
    if (cur_level > 1) {
        player->group->isVisible = false;
        if (dragon) dragon->group->isVisible = false;
    }
}

void World::unpause() {
    game_paused = false;
    // Also cancels a pause that no frame has completed yet.
    pause_soon = 0;
    if (physics) physics->resume();
    setMultitouch(true);
    game_unpaused = true;
    if (cur_level > 1) {
        if (player) player->group->isVisible = true;
        if (dragon) dragon->group->isVisible = true;
    }
}

void World::touch(const engine::TouchEvent& e) {
    if (game_paused) return;
    if (!player || player->running_script) return;
    // A handler may clear or replace player, so this copy keeps the same squire for both calls.
    ObjectPtr squire = player;
    for (auto [type, key] : {std::pair{"controls", "wind_rune"}, std::pair{"equip", "weapon"}}) {
        const Behavior* entry = behaviors().find(type, key);
        if (entry && entry->globalTouch) entry->globalTouch(*squire, e);
    }
}

}  // namespace game
