#pragma once
// The world an object belongs to: its own link, or the game's one world once the link has been
// cleared (a hook or a fade that ends after the object's clean-up).
#include "game/game_object.h"
#include "game/world.h"

namespace game {

inline World& worldOf(GameObject& obj) {
    return obj.game ? *obj.game : world();
}

}  // namespace game
