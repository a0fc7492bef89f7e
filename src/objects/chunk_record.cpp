/*
 * Fills one fixed record for a chunk, in which only the name, picture, layer and rectangle colours
 * come from the caller, and lists the two chunk pictures.
 */
#include "objects/chunk_record.h"

namespace objects {

// The name is taken as given: no counter numbers it here, so telling chunks apart is up to the
// caller.
nlohmann::json chunkRecord(const ChunkLook& look) {
    using nlohmann::json;
    return {
        {"name", look.name},
        {"img", look.img},
        {"start_x", 0},
        {"start_y", 0},
        {"rotation", 0},
        {"xScale", 1},
        {"yScale", 1},
        {"alpha", 1},
        {"blendMode", "normal"},
        {"layer", look.layer},
        {"scroll_factor", 1},
        {"isVisible", true},
        {"disappear_delay", 250},
        {"fade_duration", 500},
        {"physics",
         {{"bodyType", "dynamic"},
          {"angularDamping", 1},
          {"linearDamping", 0.8},
          {"gravityScale", 1},
          {"body",
           {{"friction", 0},
            {"bounce", 0.5},
            {"density", 1e-07},
            {"filter", {{"categoryBits", 1}, {"maskBits", 7}}}}}}},
        {"bhvrs", json::array({{{"type", "destroyable"}, {"key", "chunkDisappear"}}})},
        {"shape",
         {{"type", "rect"},
          {"width", 50},
          {"height", 40},
          {"fill_color", look.fill},
          {"stroke_width", 2},
          {"stroke_color", look.stroke}}},
    };
}

// Holds the two constants from the header; chunkRecord does not compare look.img with them, so
// another picture must be added here too.
std::vector<std::string> chunkPictures() {
    return {kWoodChunkPicture, kStoneChunkPicture};
}

}  // namespace objects
