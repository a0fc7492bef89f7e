#pragma once
// The scenes by the names the scene manager knows them under: a screen goes to a scene by its
// name (and hands it what it needs in the change's parameters), never through the scene itself.
namespace scene_names {

inline constexpr const char* kTitle = "title_scene";
inline constexpr const char* kGame = "game_scene";
inline constexpr const char* kCutScene = "cinematic_scene";

}  // namespace scene_names
