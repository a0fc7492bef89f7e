#pragma once
// A JSON summary of the world for headless runs and tests: the camera, the pause state, the
// level in play and every live object with its position, layer group, layer and group id.
#include <nlohmann/json.hpp>

#include <string>

namespace game {

class World;

nlohmann::json stateSummary(const World& w);
// Writes the summary whole to a file (any path), naming the scene on screen when one is given
// and the open screens (`screen`, the front one, "" when none; `screens`, all of them); false
// when it cannot be written.
bool writeStateDump(const World& w, const std::string& path, const std::string& scene = "");

}  // namespace game
