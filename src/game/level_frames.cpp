#include "game/level_frames.h"

#include "engine/runtime.h"
#include "game/world.h"

namespace game {

bool LevelLoadWatch::loadedSince() {
    const auto& squire = w_.player;
    // An expired pointer means the squire of last frame is gone, even where a new one took the
    // same address.
    bool sameSquire = squire ? !squire_.expired() && squire_.lock() == squire : squire_.expired();
    const uint64_t parts = w_.levelBuildParts();
    bool loaded = seen_ && (w_.level_id != level_ || !sameSquire || parts != parts_);
    if (!seen_) loaded = !w_.level_id.empty() || squire != nullptr;
    seen_ = true;
    level_ = w_.level_id;
    squire_ = squire;
    parts_ = parts;
    return loaded;
}

void tellLoadingFrames(engine::Runtime& rt, const World& w) {
    auto* stats = rt.frameStats();
    if (!stats) return;
    auto watch = std::make_shared<LevelLoadWatch>(w);
    stats->setLoadingCheck([watch] { return watch->loadedSince(); });
}

}  // namespace game
