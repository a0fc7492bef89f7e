/*
 * Builds the JSON record of one blast wave, ready for the caller to change, and raises guid so
 * that the next record gets another name.
 */
#include "objects/blastwave.h"

#include <string>

#include "game/constants.h"

namespace objects::blastwave {

int guid = 0;

nlohmann::json newBlastWave() {
    using ::constants::CATEGORY_OBSTACLE;
    using ::constants::CATEGORY_PIECE;
    // guid is read before it is raised, so names run blast0, blast1 and on. json::array keeps
    // bhvrs a list although it holds one entry.
    nlohmann::json rec = {
        {"name", "blast" + std::to_string(guid++)},
        {"img", "art/animations/blast.png"},
        {"start_x", 0},
        {"start_y", 0},
        {"xScale", 1},
        {"yScale", 1},
        {"alpha", 1},
        {"rotation", 0},
        {"blendMode", "normal"},
        {"layer", 5},
        {"scroll_factor", 1},
        {"isVisible", true},
        {"physics",
         {{"body",
           {{"filter", {{"categoryBits", CATEGORY_PIECE}, {"maskBits", CATEGORY_OBSTACLE}}}}},
          {"bodyType", "dynamic"},
          {"gravityScale", 0},
          {"isSensor", true}}},
        {"bhvrs", nlohmann::json::array({{{"type", "equip"}, {"key", "blastwave"}}})}};
    return rec;
}

}  // namespace objects::blastwave
