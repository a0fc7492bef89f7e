#pragma once
// What happens to an object once it is destroyed: planks burst into debris (woodplank,
// stoneplank), hazards drop as falling sensors (fall), objects go down with others they are
// fixed to (destroywith), fade out on request (disappear), and debris fades and goes
// (chunkDisappear). Whoever destroys an object sets its destroyed flag and queues its hooks
// through the world's object events.
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.h"
#include "game/behavior.h"

namespace game {
class GameObject;
}

namespace game::destroyable {

struct FadeState {
    double disappear_cume = 0;
    std::optional<double> disappear_delay, fade_duration;
    double da = 0;  // alpha per ms
};

struct DestroyWithState {
    // Held, not looked up again: a linked object that has left the world still tells.
    std::vector<std::shared_ptr<GameObject>> destroywith_objs;
};

// The broken look of a hazard, made hidden by the hazard and shown by fall.
struct ShatteredLook {
    engine::DisplayPtr shatteredImage;
};

extern const Behavior woodplank, stoneplank, fall, destroywith, disappear, chunkDisappear;

// Strictly inside the screen's vertical extent: sounds tied to a place play only there.
bool onScreen(double worldY, double y);

void registerEntries(BehaviorTable& table);

}  // namespace game::destroyable
