/*
 * Turns tower, stage and level numbers counted from 1 into pointers to shared content records,
 * with null for whatever is missing. Each lookup builds on the one above it, from registry entry
 * to tower record to stage entry to level entry, so a gap at one step ends the way there.
 */
#include "game/level/tower_catalogue.h"

#include <map>

#include "common/utils.h"
#include "game/content.h"

namespace level {

using json = nlohmann::json;

namespace {

constexpr const char* kRegistry = "data/game_data/towers";

// The entry at a place counted from 1 of a record's list; null when there is none.
const json* indexed(const json& record, const char* key, int index) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    if (it == record.end() || !it->is_array()) return nullptr;
    // With three entries, numbers 1 to 3 reach places 0 to 2, while 0 and 4 give null. The check
    // has to come first, as operator[] on a const array does not test its bounds.
    if (index < 1 || index > static_cast<int>(it->size())) return nullptr;
    const json& entry = (*it)[index - 1];
    return entry.is_null() ? nullptr : &entry;
}

// The tower record with its stage names translated; built once per record and shared.
const json* translatedTower(const std::string& src, const TowerCatalogue::Translate& translate) {
    // A std::map keeps its nodes in place as it grows, so pointers handed out earlier stay valid
    // when more towers are added. The key is src alone: once a copy exists, the translate function
    // passed in plays no part.
    static std::map<std::string, json> translated;
    if (auto it = translated.find(src); it != translated.end()) return &it->second;
    // A separate copy, so replacing the stage names leaves the loaded record as it was. A null
    // record is not kept, and the next call loads again.
    json rec = content::load(src);
    if (rec.is_null()) return nullptr;
    if (rec.contains("stages") && rec["stages"].is_array())
        for (auto& stage : rec["stages"])
            if (stage.contains("name") && stage["name"].is_string())
                stage["name"] = translate(stage["name"].get<std::string>());
    return &translated.emplace(src, std::move(rec)).first->second;
}

}  // namespace

const json* stageEntry(const json& tower, int stage) {
    return indexed(tower, "stages", stage);
}

const json* levelEntry(const json& tower, int stage, int level) {
    const json* s = stageEntry(tower, stage);
    return s ? indexed(*s, "levels", level) : nullptr;
}

int stageCount(const json& tower) {
    return tower.is_object() && tower.contains("stages") && tower["stages"].is_array()
               ? static_cast<int>(tower["stages"].size())
               : 0;
}

const json* levelEntries(const json& tower, int stage) {
    const json* s = stageEntry(tower, stage);
    if (!s || !s->is_object()) return nullptr;
    auto it = s->find("levels");
    return it != s->end() && it->is_array() ? &*it : nullptr;
}

int levelCount(const json& tower, int stage) {
    const json* levels = levelEntries(tower, stage);
    return levels ? static_cast<int>(levels->size()) : 0;
}

int TowerCatalogue::towerCount() const {
    const json& registry = content::load(kRegistry);
    return registry.is_array() ? static_cast<int>(registry.size()) : 0;
}

const json* TowerCatalogue::tower(int number) const {
    const json& registry = content::load(kRegistry);
    if (!registry.is_array() || number < 1 || number > static_cast<int>(registry.size()))
        return nullptr;
    const std::string src = utils::str(registry[number - 1], "src");
    if (translate_) return translatedTower(src, translate_);
    const json& rec = content::load(src);
    return rec.is_object() ? &rec : nullptr;
}

LevelRecords TowerCatalogue::resolve(LevelAddress address) const {
    LevelRecords out;
    out.tower = tower(address.tower);
    if (!out.tower) return out;
    out.stage = stageEntry(*out.tower, address.stage);
    if (!out.stage) return out;
    out.level = levelEntry(*out.tower, address.stage, address.level);
    return out;
}

std::string TowerCatalogue::missing(LevelAddress address) const {
    LevelRecords found = resolve(address);
    if (!found.tower)
        return "tower " + std::to_string(address.tower) + " is not in the tower registry";
    // A missing stage leaves the level null too, so this one test covers both: stage 9 of a
    // five-stage tower is told as "stage 9 level 1 is not in the tower".
    if (!found.level)
        return "stage " + std::to_string(address.stage) + " level " +
               std::to_string(address.level) + " is not in the tower";
    return "";
}

}  // namespace level
