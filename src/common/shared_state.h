#pragma once
// The hand-over fields every scene and screen shares, kept on the scene manager's shared table:
// version, startCounter, player_data, vibrate, achievements, cinematicID, returnState,
// tower_num, stage_num, level_num. None of them is saved.
#include <string>

#include <nlohmann/json.hpp>

namespace shared_state {

inline constexpr const char* kVersion = "v1.0.4.1";

// The shared table of the running runtime.
nlohmann::json& get();

// A whole-number field of the table, or fallback when it is unset or not a number.
long long wholeNumber(const nlohmann::json& table, const std::string& field, long long fallback);
// The same on the running runtime's shared table.
long long wholeNumber(const std::string& field, long long fallback);

}  // namespace shared_state
