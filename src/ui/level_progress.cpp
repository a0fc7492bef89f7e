/*
 * Looks up saved progress by 1-based indices and works out where play resumes. levelProgress()
 * goes down through tower, stage and level with savedListItem(), and resumePoint() asks it about
 * tower 1 alone. Absent or malformed data at any step reads as no progress.
 */
#include "ui/level_progress.h"

#include <string>

#include "game/level/tower_catalogue.h"

namespace ui {

using json = nlohmann::json;

// A stored JSON null counts as absent in both forms. Index 3 reads array element 2 or the object
// key "3".
const json* savedListItem(const json& list, int index) {
    if (index < 1) return nullptr;
    if (list.is_array()) {
        if (index > static_cast<int>(list.size())) return nullptr;
        const json& v = list[index - 1];
        return v.is_null() ? nullptr : &v;
    }
    if (list.is_object()) {
        auto it = list.find(std::to_string(index));
        return it == list.end() || it->is_null() ? nullptr : &*it;
    }
    return nullptr;
}

const json* levelProgress(const json& record, int tower, int stage, int level) {
    if (!record.is_object() || !record.contains("progress")) return nullptr;
    const json* t = savedListItem(record["progress"], tower);
    const json* s = t ? savedListItem(*t, stage) : nullptr;
    const json* l = s ? savedListItem(*s, level) : nullptr;
    return l && l->is_object() ? l : nullptr;
}

ResumePoint resumePoint(const json& record, const json& towerRecord) {
    ResumePoint p;
    int s = 0;
    // Searches from the highest stage down; one saved entry is enough to choose a stage.
    for (int i = level::stageCount(towerRecord); i >= 1 && s == 0; --i) {
        for (int l = 1; l <= level::levelCount(towerRecord, i); ++l)
            if (levelProgress(record, 1, i, l)) {
                s = i;
                break;
            }
    }
    if (s == 0) return p;
    int count = level::levelCount(towerRecord, s);
    // Counts the unbroken run from entry 1: with 1, 2 and 4 saved, n stops at 2 and play resumes
    // at 3.
    int n = 0;
    while (n < count && levelProgress(record, 1, s, n + 1)) ++n;
    if (n < count) {
        p.stage = s, p.level = n + 1;
        return p;
    }
    // The whole stage is through: the title goes on where play goes after its last level.
    const level::NextLevel next = level::nextLevel(towerRecord, {1, s, n});
    p.stage = next.address.stage, p.level = next.address.level;
    p.gameCompleted = next.step == level::NextLevel::Step::EndOfGame;
    return p;
}

}  // namespace ui
