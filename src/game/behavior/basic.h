#pragma once
// The generic behaviours: the camera that keeps the squire in view, the endless parallax
// backgrounds and wall columns, and constant-velocity movement.
#include "engine/display.h"
#include "game/behavior.h"

namespace game::basic {

// The two row groups of a tiled object; row2 is always the upper one.
struct TileState {
    engine::GroupPtr row1, row2;
    double row_height = 0;
    int count = 0;
    std::string img_backup;  // walls: the last tile image used
};

struct MoveState {
    bool sim_mov_disabled = false;
};

extern const Behavior camera_follow, tile_scroll, tile_object, simple_move;

void registerEntries(BehaviorTable& table);

}  // namespace game::basic
