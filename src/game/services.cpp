/*
 * Hands out the scene manager's own table by reference, not a copy.
 */
#include "game/services.h"

#include "engine/runtime.h"

namespace game {

nlohmann::json& Services::shared() const {
    return runtime.scenes().shared();
}

}  // namespace game
