/*
 * Answers setting lookups from two maps, overrides first and then the settings file, which is read
 * at the first lookup that no override answers. Overrides and file values are kept apart, so
 * reload() leaves the overrides standing and clearOverrides() leaves the file's values.
 */
#include "engine/services/settings.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

std::string Settings::get(std::string_view key, std::string_view fallback) {
    auto v = find(key);
    return v ? *v : std::string(fallback);
}

// An override set to an empty text still counts as set and hides the file's value.
std::optional<std::string> Settings::find(std::string_view key) {
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    loadOnce();
    if (auto it = file_.find(key); it != file_.end()) return it->second;
    return std::nullopt;
}

void Settings::applyOverride(std::string_view key, std::string_view value) {
    overrides_[std::string(key)] = std::string(value);
}

void Settings::clearOverrides() {
    overrides_.clear();
}

void Settings::reload() {
    loaded_ = false;
    file_.clear();
}

void Settings::loadOnce() {
    if (loaded_) return;
    // Set before reading, so a missing or malformed file is not tried again at each lookup, only
    // after reload().
    loaded_ = true;
    auto path = files::pathFor(kSettingsFile, files::Base::Documents);
    if (!path || !files::exists(*path)) return;
    auto text = files::readFile(*path);
    // An unreadable file is parsed as empty text, which is no JSON object, and so ends in the
    // message below.
    auto doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!doc.is_object()) {
        console(std::string("settings: ") + kSettingsFile +
                " is not a JSON object; using defaults");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            file_[key] = value.get<std::string>();
        } else {
            // The value itself may be a key: name the entry only.
            console("settings: ignoring " + key + " (not a text)");
        }
    }
}

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace engine
