#pragma once
// Reading the game's JSON data files from the resource folder.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace json_file {

// The decoded file at name inside the resource folder; nullopt, with one console line, when it
// is missing or does not decode.
std::optional<nlohmann::json> readResource(const std::string& name);

}  // namespace json_file
