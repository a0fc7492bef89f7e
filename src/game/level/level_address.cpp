/*
 * Finds the level that follows a finished one and moves level addresses between text, scene
 * parameters and the shared table. The two JSON forms use different keys, so a value written by
 * sceneParams is read back by fromSceneParams, and one written by keepOnShared by fromShared.
 */
#include "game/level/level_address.h"

#include <charconv>

#include "common/utils.h"
#include "game/level/tower_catalogue.h"

namespace level {

using json = nlohmann::json;

namespace {

constexpr const char* kTower = "tower";
constexpr const char* kStage = "stage";
constexpr const char* kLevel = "level";

}  // namespace

// Tries the next entry of the same stage, then entry 1 of the next stage. If stage 2 ends at entry
// 20, finishing 1:2:20 gives 1:3:1 with Step::Stage.
NextLevel nextLevel(const json& tower, LevelAddress finished) {
    LevelAddress above{finished.tower, finished.stage, finished.level + 1};
    if (levelEntry(tower, above.stage, above.level)) return {NextLevel::Step::Level, above};
    LevelAddress nextStage{finished.tower, finished.stage + 1, 1};
    if (levelEntry(tower, nextStage.stage, nextStage.level))
        return {NextLevel::Step::Stage, nextStage};
    return {NextLevel::Step::EndOfGame, finished};
}

std::optional<LevelAddress> parseLevelAddress(const std::string& text) {
    int out[3] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(p, end, out[i]);
        // from_chars reports overflow through ec and accepts a minus sign, so the range test is
        // what rejects "-1" as well as "0".
        if (ec != std::errc() || next == p || out[i] < 1) return std::nullopt;
        p = next;
        if (i < 2) {
            if (p == end || *p != ':') return std::nullopt;
            ++p;
        }
    }
    // Text left after the third number, as in "1:2:3x", makes the whole address invalid.
    if (p != end) return std::nullopt;
    return LevelAddress{out[0], out[1], out[2]};
}

json sceneParams(LevelAddress address) {
    return {{kTower, address.tower}, {kStage, address.stage}, {kLevel, address.level}};
}

std::optional<LevelAddress> fromSceneParams(const json& params) {
    // The tower key alone decides whether a level is named; a missing stage or level then reads as
    // 1.
    if (!params.is_object() || !params.contains(kTower)) return std::nullopt;
    auto index = [&](const char* key) { return static_cast<int>(utils::num(params, key, 1)); };
    return LevelAddress{index(kTower), index(kStage), index(kLevel)};
}

void keepOnShared(json& shared, LevelAddress address) {
    shared["tower_num"] = address.tower;
    shared["stage_num"] = address.stage;
    shared["level_num"] = address.level;
}

LevelAddress fromShared(const json& shared) {
    auto index = [&](const char* key) { return static_cast<int>(utils::num(shared, key, 1)); };
    return {index("tower_num"), index("stage_num"), index("level_num")};
}

}  // namespace level
