#pragma once
// What the wood and stone chunks share: a small dynamic body that fades out and goes.
#include <nlohmann/json.hpp>

#include <string>

namespace objects {

struct ChunkLook {
    std::string name, img;
    int layer;
    nlohmann::json fill, stroke;  // of the rectangle drawn when the image is missing
};

nlohmann::json chunkRecord(const ChunkLook& look);

}  // namespace objects
