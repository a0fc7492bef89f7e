#pragma once
// The debris a stone barrier bursts into.
#include <nlohmann/json.hpp>

namespace objects {

// A new stone chunk record, named "stone_chunk" with a running number that starts at 0 when the
// program starts and is never reset. The barrier sets its place and rotation.
nlohmann::json newStoneChunk();

}  // namespace objects
