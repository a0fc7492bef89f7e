#include "config.h"

#include <nlohmann/json.hpp>

#include "common/json_file.h"
#include "engine/services/settings.h"

namespace config {

const char* defaultResourceDir() {
    return QUILL_DEFAULT_RESOURCES;
}

namespace {

const nlohmann::json& registerData() {
    static const nlohmann::json data = [] {
        auto j = json_file::readResource("data/keyRegister.json");
        return j && j->is_object() ? *j : nlohmann::json::object();
    }();
    return data;
}

}  // namespace

std::string keyRegister(const std::string& name) {
    const auto& data = registerData();
    auto it = data.find(name);
    std::string fallback = it != data.end() && it->is_string() ? it->get<std::string>() : "";
    return engine::settings().get(name, fallback);
}

}  // namespace config
