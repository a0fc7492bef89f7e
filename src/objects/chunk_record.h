#pragma once
// What the wood and stone chunks share: a small dynamic body that fades out and goes.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace objects {

struct ChunkLook {
    std::string name, img;
    int layer;
    nlohmann::json fill, stroke;  // of the rectangle drawn when the image is missing
};

nlohmann::json chunkRecord(const ChunkLook& look);

inline constexpr const char* kWoodChunkPicture = "art/platforms/wood_crumble.png";
inline constexpr const char* kStoneChunkPicture = "art/platforms/rock_crumble.png";

// The chunks come in the middle of play, when a plank or a stone bursts: their pictures are held
// for the run, so that the frame of the burst has them decoded.
std::vector<std::string> chunkPictures();

}  // namespace objects
