#include "engine/services/network_achievements.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/device.h"

namespace engine {

namespace {

constexpr const char* kTableFile = "data/game_network_achievements.json";

const nlohmann::json& table() {
    static const nlohmann::json data = [] {
        auto text = files::readFile(files::resourceDir() / kTableFile);
        if (!text) {
            console(std::string("gameNetwork: no ") + kTableFile);
            return nlohmann::json::object();
        }
        auto parsed = nlohmann::json::parse(*text, nullptr, false);
        if (!parsed.is_object()) {
            console(std::string("gameNetwork: ") + kTableFile + " is not a JSON object");
            return nlohmann::json::object();
        }
        return parsed;
    }();
    return data;
}

}  // namespace

AchievementText achievementText(const std::string& identifier) {
    const auto& all = table();
    auto it = all.find(identifier);
    if (it == all.end() || !it->is_object()) return {identifier, ""};
    const char* language = device::interfaceLanguage().rfind("zh", 0) == 0 ? "zh-Hans" : "en";
    const auto& texts =
        it->contains(language) ? (*it)[language] : it->value("en", nlohmann::json());
    if (!texts.is_object()) return {identifier, ""};
    return {texts.value("title", identifier), texts.value("description", "")};
}

}  // namespace engine
