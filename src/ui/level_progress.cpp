#include "ui/level_progress.h"

#include <string>

namespace ui {

using json = nlohmann::json;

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

namespace {

int levelCount(const json& towerRecord, int stage) {
    const json* stages = towerRecord.contains("stages") ? &towerRecord["stages"] : nullptr;
    const json* s = stages ? savedListItem(*stages, stage) : nullptr;
    if (!s || !s->contains("levels") || !(*s)["levels"].is_array()) return 0;
    return static_cast<int>((*s)["levels"].size());
}

}  // namespace

ResumePoint resumePoint(const json& record, const json& towerRecord) {
    ResumePoint p;
    int stages = towerRecord.contains("stages") && towerRecord["stages"].is_array()
                     ? static_cast<int>(towerRecord["stages"].size())
                     : 0;
    int s = 0;
    for (int i = stages; i >= 1 && s == 0; --i) {
        for (int l = 1; l <= levelCount(towerRecord, i); ++l)
            if (levelProgress(record, 1, i, l)) {
                s = i;
                break;
            }
    }
    if (s == 0) return p;
    int count = levelCount(towerRecord, s);
    int n = 0;
    while (n < count && levelProgress(record, 1, s, n + 1)) ++n;
    if (n < count) {
        p.stage = s, p.level = n + 1;
    } else if (s < stages) {
        p.stage = s + 1, p.level = 1;
    } else {
        p.stage = s, p.level = n, p.gameCompleted = true;
    }
    return p;
}

}  // namespace ui
