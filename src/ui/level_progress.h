#pragma once
// Reading the saved record's progress: LevelProgress entries by tower, stage and level entry,
// each index counted from 1. A saved list may be a JSON array (null where a level was never
// played) or an object keyed by the numbers as text.
#include <nlohmann/json.hpp>

namespace ui {

// The element at a 1-based index of a saved list, or null when there is none.
const nlohmann::json* savedListItem(const nlohmann::json& list, int index);
// The LevelProgress of that level entry, or null.
const nlohmann::json* levelProgress(const nlohmann::json& record, int tower, int stage, int level);

// Where the title's Play button starts, and how far up the tower the player has come.
struct ResumePoint {
    int tower = 1, stage = 1, level = 1;
    bool gameCompleted = false;
    bool operator==(const ResumePoint&) const = default;
};

// The next level to play in tower 1 (towerRecord: its stages with their level entries): the first
// level entry without progress in the highest stage that has any, the next stage's first entry
// once a stage is through, and the tower's last level once the last stage is through. Stages
// the tower does not have are not counted.
ResumePoint resumePoint(const nlohmann::json& record, const nlohmann::json& towerRecord);

}  // namespace ui
