// Shared helpers of the asset tests: the manifest, the resource folder and JSON reading.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace quill_test {

inline std::filesystem::path resources() {
    return QUILL_DEFAULT_RESOURCES;
}
inline std::filesystem::path sourceDir() {
    return QUILL_SOURCE_DIR;
}

inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

inline const nlohmann::json& manifest() {
    static const nlohmann::json m = readJson(sourceDir() / "art/manifest.json");
    return m;
}

}  // namespace quill_test
