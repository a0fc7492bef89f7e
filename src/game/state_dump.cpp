/*
 * Builds a JSON picture of the world and, for the file version, adds the run's seed, the open
 * screens and the visible texts before writing it out. stateSummary only reads the world, so it
 * can be called on its own without touching the disk.
 */
#include "game/state_dump.h"

#include "common/open_screens.h"
#include "common/random.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "game/services.h"
#include "game/text_dump.h"
#include "game/world.h"

namespace game {

nlohmann::json stateSummary(const World& w) {
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& o : w.objects) {
        // Counted from 1: an object whose group sits directly in the second entry of gamePLayers
        // gets 2, and 0 means its parent is none of them.
        int layerGroup = 0;
        for (size_t i = 0; i < w.gamePLayers.size(); ++i)
            if (o->group->parent() == w.gamePLayers[i].get()) layerGroup = static_cast<int>(i) + 1;
        objects.push_back({{"name", o->name},
                           {"x", o->x()},
                           {"y", o->y()},
                           {"layerGroup", layerGroup},
                           {"layer", o->layer},
                           {"groupID", o->groupID}});
    }
    return {
        {"world_x", w.world_x},       {"world_y", w.world_y},     {"game_paused", w.game_paused},
        {"pause_soon", w.pause_soon}, {"cur_tower", w.cur_tower}, {"cur_stage", w.cur_stage},
        {"cur_level", w.cur_level},   {"level_id", w.level_id},   {"objects", objects}};
}

bool writeStateDump(const World& w, const std::string& path, const std::string& scene) {
    nlohmann::json summary = stateSummary(w);
    // The key is left out entirely when no scene is named.
    if (!scene.empty()) summary["scene"] = scene;
    summary["seed"] = rnd::runSeed();
    // The front-most screen or panel, and every one open beneath it in the order they opened.
    summary["screen"] = open_screens::front();
    summary["screens"] = open_screens::list();
    summary["screenDetails"] = open_screens::details();
    // Every text the player can see, for the layout check.
    summary["texts"] = visibleTexts(w.services.runtime, w.services.runtime.stage());
    // Written atomically, so a reader polling the path does not meet half a document.
    return engine::files::writeFileAtomic(path, summary.dump(2) + "\n");
}

}  // namespace game
