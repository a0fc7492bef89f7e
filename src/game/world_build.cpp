// The level's build a part at a time: the stage's and the level's objects made one by one, then
// started one by one, then the level's start. Built whole in one call, or over the frames that
// follow while the loading screen shows (see World::buildMsPerFrame).
#include <chrono>

#include "common/utils.h"
#include "engine/runtime.h"
#include "engine/services/native.h"
#include "engine/sprite.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/services.h"
#include "game/world.h"

namespace game {

bool World::buildPart() {
    if (!build_) return false;
    Build& b = *build_;
    while (b.record < b.records.size()) {
        const std::string file = b.records[b.record].second;
        const json& rec = content::load(b.records[b.record].first);
        if (rec.is_object() && rec.contains("objects") && rec["objects"].is_array() &&
            b.position < rec["objects"].size()) {
            const size_t at = b.position++;
            b.inPart = true;
            loadObject(rec["objects"][at], utils::str(rec, "id"), file, at + 1);
            // (A part that tore the run down took the build along.)
            if (build_) build_->inPart = false;
            ++buildParts_;
            return true;
        }
        ++b.record;
        b.position = 0;
        if (b.record < b.records.size()) continue;
        // Every object is made: what their start reads of the level.
        showHints =
            cur_stage == 1 && cur_level > 1 && cur_level <= constants::get().HINT_LEVEL_COUNT;
        level_id = utils::str(content::load(b.records.back().first), "id");
    }
    // The list may grow while it is walked: objects added by a start are started too.
    if (b.started < objects.size()) {
        ObjectPtr obj = objects[b.started++];
        b.inPart = true;
        obj->initBhvr();
        if (build_) build_->inPart = false;
        ++buildParts_;
        return true;
    }
    levelBuilt();
    return false;
}

void World::buildSome(const engine::FrameEvent& e, double ms) {
    if (build_ && e.frame == build_->frame) return;
    // The loading screen's indicator stays up until the level shows, however long the build:
    // the game view turns it off a little after it is set (see setView).
    if (!engine::native().activityIndicator()) engine::native().setActivityIndicator(true);
    using Wall = std::chrono::steady_clock;
    const auto start = Wall::now();
    while (buildPart())
        if (std::chrono::duration<double, std::milli>(Wall::now() - start).count() >= ms) return;
}

void World::finishBuilding() {
    // Asked from inside a part (an object's start that pauses), the build goes on as it would.
    if (!build_ || build_->inPart) return;
    while (buildPart()) {
    }
}

void World::dropBuild() {
    if (!build_) return;
    if (build_->listener && rt_) rt_->removeEnterFrame(build_->listener);
    if (build_->stepped) holdLevel(false);
    build_.reset();
}

void World::holdLevel(bool on) {
    for (auto& layer : gamePLayers) {
        layer->isVisible = !on;
        engine::Sprite::holdTime(layer.get(), on);
    }
    if (gameHUD) {
        gameHUD->isVisible = !on;
        engine::Sprite::holdTime(gameHUD.get(), on);
    }
    engine::native().setActivityIndicator(on);
    if (physics) physics->hold(on);
}

uint64_t World::levelClock() const {
    return build_ ? build_->clock : services.runtime.now();
}

}  // namespace game
