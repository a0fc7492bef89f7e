/*
 * Finds the title and description of an achievement in a JSON table held in function-local
 * statics. A lookup first asks table(), which reads the file only when the resource folder differs
 * from the last one, then picks the entry's language. An identifier with no usable entry comes
 * back as its own title with an empty description.
 */
#include "engine/services/network_achievements.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/device.h"

namespace engine {

namespace {

constexpr const char* kTableFile = "data/game_network_achievements.json";

// Read again when the resource folder changes (tests point it elsewhere).
const nlohmann::json& table() {
    static nlohmann::json data;
    static std::string readFrom;
    const std::string folder = files::resourceDir().string();
    if (folder == readFrom) return data;
    // Remembered before the read, so a missing or malformed file is reported once and not at every
    // lookup.
    readFrom = folder;
    data = nlohmann::json::object();
    auto text = files::readFile(files::resourceDir() / kTableFile);
    if (!text) {
        console(std::string("gameNetwork: no ") + kTableFile);
        return data;
    }
    // With exceptions off, bad JSON yields a discarded value, which is not an object and leaves
    // the table empty.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_object())
        data = std::move(parsed);
    else
        console(std::string("gameNetwork: ") + kTableFile + " is not a JSON object");
    return data;
}

}  // namespace

AchievementText achievementText(const std::string& identifier) {
    const auto& all = table();
    auto it = all.find(identifier);
    if (it == all.end() || !it->is_object()) return {identifier, ""};
    // The prefix is tested at position 0 only, so "zh-TW" also selects "zh-Hans"; an entry without
    // that text uses its "en" one.
    const char* language = device::interfaceLanguage().rfind("zh", 0) == 0 ? "zh-Hans" : "en";
    const auto& texts =
        it->contains(language) ? (*it)[language] : it->value("en", nlohmann::json());
    if (!texts.is_object()) return {identifier, ""};
    return {texts.value("title", identifier), texts.value("description", "")};
}

}  // namespace engine
