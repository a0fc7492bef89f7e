#include "game/achievements.h"

#include <nlohmann/json.hpp>

#include "common/player_data.h"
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

void award(json& shared, const std::string& key) {
    json& queue = shared["achievements"];
    if (!queue.is_array()) queue = json::array();
    queue.push_back(key);
    if (auto id = identifier(key)) {
        engine::gameNetwork().unlockAchievement(*id, true);
    } else {
        engine::console("the achievements table has no identifier for " + key);
    }
}

void foldAchievements(json& record, const json& queue, const json& table) {
    if (!record.is_object()) return;
    json& earned = record["achievementsEarned"];
    // A list saved empty may come back as an empty object.
    if (!earned.is_array()) earned = json::array();
    if (!queue.is_array() || !table.is_object()) return;
    for (const auto& code : queue) {
        if (!code.is_string()) continue;
        auto it = table.find(code.get<std::string>());
        if (it == table.end()) continue;
        const json& id = it->is_array() && !it->empty() ? (*it)[0] : *it;
        if (!id.is_string()) continue;
        if (std::find(earned.begin(), earned.end(), id) == earned.end()) earned.push_back(id);
    }
}

void recordEarnedAchievements(json& shared, WhenEmpty whenEmpty) {
    if (!shared.contains("achievements") || !shared["achievements"].is_array()) {
        shared["achievements"] = json::array();
        return;
    }
    const json queue = shared["achievements"];
    if (queue.empty() && whenEmpty == WhenEmpty::Skip) return;
    const json& table = content::load("data/game_data/achievements");
    // The fold goes into the shared record, which every later save writes whole; a fresh copy
    // of the file would be overwritten by the next of those saves.
    bool recorded = false;
    if (shared.contains("player_data") && shared["player_data"].is_object()) {
        foldAchievements(shared["player_data"], queue, table);
        recorded = player_data::write(shared["player_data"]);
    } else if (auto saved = player_data::read()) {
        foldAchievements(*saved, queue, table);
        recorded = player_data::write(*saved);
    }
    // Keys wait in the queue until they are in the saved record.
    if (recorded) shared["achievements"] = json::array();
}

}  // namespace game::achievements
