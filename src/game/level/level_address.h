#pragma once
// Where a level stands in the game: its tower, its stage in the tower and its entry in the stage,
// each counted from 1. The title, the level select and --start name the level to play this way;
// the game scene is handed it in its scene change and the world plays it.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace level {

struct LevelAddress {
    int tower = 1, stage = 1, level = 1;
    bool operator==(const LevelAddress&) const = default;
};

// Where play goes after a finished level: the stage's next entry above it, the next stage's
// first entry through that stage's cut-scene, or, after the tower's last stage, the end of the
// game (the game has no tower after the first, so a tower's end is the game's).
struct NextLevel {
    enum class Step { Level, Stage, EndOfGame };
    Step step = Step::EndOfGame;
    // The level to play next; at the end of the game, the finished one.
    LevelAddress address;
    bool operator==(const NextLevel&) const = default;
};
// After `finished`, by the stages and level entries of its tower record.
NextLevel nextLevel(const nlohmann::json& tower, LevelAddress finished);

// "T:S:L" with three whole numbers from 1, as --start takes it; nullopt otherwise.
std::optional<LevelAddress> parseLevelAddress(const std::string& text);

// A scene change's parameters naming the level, and the level they name (nullopt when a change,
// like the return from a cut-scene, names none).
nlohmann::json sceneParams(LevelAddress address);
std::optional<LevelAddress> fromSceneParams(const nlohmann::json& params);

// The shared table's "tower_num", "stage_num" and "level_num": the level the game scene plays,
// which it starts again when it is made anew after a cut-scene. Each reads as 1 when unset.
void keepOnShared(nlohmann::json& shared, LevelAddress address);
LevelAddress fromShared(const nlohmann::json& shared);

}  // namespace level
