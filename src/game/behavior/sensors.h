#pragma once
// The checkpoint's behaviours (behaviour module newSensors). `checkpoint` builds the barrier
// across the shaft at its own line: struts, end pieces, chains, the breakable centre, the sensor
// band, the treasures and, hidden behind them, the debris they burst into when the squire first
// touches the centre or an end piece. `checkpointSensor` is the band: the squire's first entry
// starts the level's end (game/level/level_end.h), which it then drives frame by frame until
// the score panel has closed and the world is handed over to what comes next.
#include "game/behavior.h"

namespace game::sensors {

// The number of treasures at a level entry: 4 + entry / 4.
int treasureCount(int levelEntry);
// A treasure's x: ten times the draw nearest 32 of six from -12 to 76.
double treasureX();

extern const Behavior checkpoint, checkpointSensor;

void registerEntries(BehaviorTable& table);

}  // namespace game::sensors
