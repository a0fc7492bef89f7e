#pragma once
// The debris a wooden plank bursts into.
#include <nlohmann/json.hpp>

namespace objects {

// A new wood chunk record, named "wood_chunk" with a running number that starts at 0 when the
// program starts and is never reset. The plank sets its place and rotation.
nlohmann::json newWoodChunk();

}  // namespace objects
