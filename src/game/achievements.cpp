#include "game/achievements.h"

#include <nlohmann/json.hpp>

#include "common/shared_state.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/game_network.h"
#include "engine/services/settings.h"
#include "game/content.h"

namespace game::achievements {

using json = nlohmann::json;

std::optional<std::string> identifier(const std::string& key) {
    const json& table = content::load("data/game_data/achievements");
    auto it = table.is_object() ? table.find(key) : table.end();
    if (!table.is_object() || it == table.end() || !it->is_array() || it->empty() ||
        !(*it)[0].is_string())
        return std::nullopt;
    return engine::settings().get("achievement_" + key, (*it)[0].get<std::string>());
}

void award(const std::string& key) {
    if (engine::Runtime::current()) {
        json& queue = shared_state::get()["achievements"];
        if (!queue.is_array()) queue = json::array();
        queue.push_back(key);
    }
    if (auto id = identifier(key)) {
        engine::gameNetwork().unlockAchievement(*id, true);
    } else {
        engine::console("the achievements table has no identifier for " + key);
    }
}

}  // namespace game::achievements
