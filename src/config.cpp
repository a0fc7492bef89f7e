/*
 * Supplies the content settings, the service keys and the font names. Settings and key data are
 * each built on first use and then kept for the whole run, so the resource folder has to be set
 * before the first key is asked for. Fonts are different: each registration reads its file again.
 */
#include "config.h"

#include <nlohmann/json.hpp>

#include "common/json_file.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/settings.h"
#include "engine/text_render.h"

namespace config {

const engine::ContentSettings& content() {
    static const engine::ContentSettings settings = [] {
        engine::ContentSettings c;
        c.width = 640;
        c.height = 960;
        c.fps = 60;
        c.scale = "letterbox";
        c.imageSuffix = {{"@2x", 2.0}};
        // The game sends and handles no notification; the iPhone build registers all the same.
        c.notificationTypes = {"badge", "sound", "alert"};
        return c;
    }();
    return settings;
}

const char* defaultResourceDir() {
    return QUILL_DEFAULT_RESOURCES;
}

namespace {

const nlohmann::json& registerData() {
    static const nlohmann::json data = [] {
        auto j = json_file::readResource("data/keyRegister.json");
        // A missing file or one that is not an object becomes an empty object, so lookups need no
        // check of their own.
        return j && j->is_object() ? *j : nlohmann::json::object();
    }();
    return data;
}

}  // namespace

std::string keyRegister(const std::string& name) {
    const auto& data = registerData();
    auto it = data.find(name);
    // The data's value is only the default handed to the settings; an entry that is not a string
    // counts as empty.
    std::string fallback = it != data.end() && it->is_string() ? it->get<std::string>() : "";
    return engine::settings().get(name, fallback);
}

void registerSystemFonts() {
    // Done before the read, so aliases from an earlier run are gone even when the file cannot be
    // read.
    engine::clearFontAliases();
    auto data = json_file::readResource("data/system_fonts.json");
    if (!data || !data->is_object()) return;
    for (const auto& [name, face] : data->items()) {
        auto known =
            face.is_string() ? engine::systemFaceNamed(face.get<std::string>()) : std::nullopt;
        // A face file of the game's own, made into the resource folder with the other assets.
        if (!known && face.is_object() && face.value("file", "") != "") {
            auto file = engine::files::resourceDir() / face.value("file", "");
            if (engine::files::exists(file)) {
                engine::setFontFile(name, file.string());
                // A name served by a file gets no alias as well.
                continue;
            }
            engine::console("data: system_fonts.json: " + name + ": no " + file.string());
            // The substitute face goes on to the alias step below; if it is unknown too, the name
            // gets a second console line and is skipped.
            known = engine::systemFaceNamed(face.value("else", ""));
        }
        if (!known) {
            engine::console("data: system_fonts.json: " + name + " names no system face");
            continue;
        }
        engine::setFontAlias(name, *known);
    }
}

}  // namespace config
