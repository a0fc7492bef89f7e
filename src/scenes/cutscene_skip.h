#pragma once
// Stands in for the cut-scene scene until the cut-scene player is in the game: it says which
// cut-scene it skips and goes on as if it had ended (the outro to the title's credits, any
// other back to the game scene).
#include "engine/scene.h"

namespace scenes {

inline constexpr const char* kCutScene = "cinematic_scene";

// Registers the stand-in as the cut-scene scene.
void registerCutSceneSkip(engine::SceneManager& scenes);

}  // namespace scenes
