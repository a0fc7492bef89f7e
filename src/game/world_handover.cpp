// The world between levels: the next level loaded above the finished one, the next stage through
// its cut-scene, the end of the tower, replay, the way back to the title and saving the record.
#include <algorithm>
#include <utility>

#include "common/player_data.h"
#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "game/behavior.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/level_check.h"
#include "game/services.h"
#include "game/world.h"

namespace game {

namespace {

constexpr double kSceneFade = 200;

void gotoScene(engine::Runtime* rt, const char* name) {
    if (rt)
        rt->scenes().gotoScene(name,
                               {.effect = engine::SceneEffect::CrossFade, .time = kSceneFade});
}

}  // namespace

void World::checkPointFinish() {
    json* shared = rt_ ? &rt_->scenes().shared() : nullptr;
    const level::NextLevel next = tower ? level::nextLevel(*tower, address()) : level::NextLevel{};
    if (next.step == level::NextLevel::Step::Level) {
        prepareNextLevel();
        onScriptComplete = [](World& w) { w.startNextLevel(); };
        startScript("level_start_script");
        return;
    }
    if (next.step == level::NextLevel::Step::Stage) {
        const json* entry = levelEntry(next.address.stage, next.address.level);
        std::string cinematic = utils::str(*entry, "cinematic");
        if (cinematic.empty()) {
            // Every stage after the first opens with a cut-scene; without one the game stays on
            // the finished level rather than guess.
            engine::console("stage " + std::to_string(next.address.stage) +
                            " opens with no cut-scene; staying on the finished level");
            return;
        }
        // The game scene made anew when the cut-scene ends starts the next stage from here.
        if (shared) {
            level::keepOnShared(*shared, next.address);
            (*shared)["cinematicID"] = cinematic;
        }
        gotoScene(rt_, "cinematic_scene");
        return;
    }
    engine::console("That was the end of the game!");
    game_paused = true;
    if (shared) (*shared)["cinematicID"] = "outro";
    gotoScene(rt_, "cinematic_scene");
}

void World::startNextLevel() {
    onScriptComplete = nullptr;
    const json* finished = levelEntry(cur_stage, cur_level);
    const json* next = levelEntry(cur_stage, cur_level + 1);
    if (!finished || !next) {
        engine::console("no level after stage " + std::to_string(cur_stage) + " level " +
                        std::to_string(cur_level) + " to hand over to");
        return;
    }
    // What the frames before did not get to is done now, in the frame that loads.
    while (prepareNextStep()) {
    }
    tellLevelEnded();
    unloadObjects(utils::str(content::load(utils::str(*finished, "src")), "id"));
    ++cur_level;
    const std::string file = content::fileFor(utils::str(*next, "src"));
    const json& rec = content::load(utils::str(*next, "src"));
    if (auto why = level_check::levelFault(rec)) {
        engine::console("level " + file + " cannot be played: " + *why + "; back to the title");
        goBack();
        return;
    }
    speedMultiplier = level_check::tuning(rec, file, "dragonSpeed");
    levelMultiplier = level_check::tuning(rec, file, "levelMultiplier");
    // The squire's and the dragon's controls take the new level's speeds.
    auto retune = [](GameObject* obj, const char* type, const char* key) {
        const Behavior* entry = behaviors().find(type, key);
        if (obj && entry && entry->nextLevel) entry->nextLevel(*obj);
    };
    retune(player.get(), "controls", "wind_rune");
    retune(dragon.get(), "dragon", "movement");
    // Not a first load: everything stands at world_y plus its start_y, above the squire.
    loadNextObjects(utils::str(*next, "src"), rec, file);
    showHints = cur_stage == 1 && cur_level > 1 && cur_level <= constants::get().HINT_LEVEL_COUNT;
    level_id = utils::str(rec, "id");
    // Only the new level's objects start; the list may grow while it is walked.
    for (size_t i = 0; i < objects.size(); ++i) {
        ObjectPtr obj = objects[i];
        if (obj->groupID == level_id && !obj->dead()) obj->initBhvr();
    }
    if (player) level_start_y = player->y();
    relayer();
    // The new level's objects hold their own pictures now.
    nextPictures_.clear();
    readNextRecord();
    tellLevelStarted();
    engine::analytics().logEvent("LEVEL STARTED " + std::to_string(cur_tower) + "_" +
                                     std::to_string(cur_stage) + "_" + std::to_string(cur_level),
                                 {{"location", std::string("In-game continuation")}});
}

void World::prepareNextLevel() {
    const json* next = levelEntry(cur_stage, cur_level + 1);
    nextToHold_.clear();
    nextObjectsOf_.clear();
    nextObjects_.clear();
    nextRecord_ = next ? utils::str(*next, "src") : std::string();
}

void World::loadNextObjects(const std::string& module, const json& rec, const std::string& file) {
    if (module == nextObjectsOf_ && !nextObjectsLeft()) {
        const std::string id = utils::str(rec, "id");
        for (auto& ready : nextObjects_) makeObject(std::move(ready), id);
    } else {
        loadObjects(rec, file);
    }
    nextObjectsOf_.clear();
    nextObjects_.clear();
}

void World::readNextRecord() {
    const json* here = levelEntry(cur_stage, cur_level);
    const json* next = levelEntry(cur_stage, cur_level + 1);
    const std::string kept[] = {here ? utils::str(*here, "src") : "",
                                next ? utils::str(*next, "src") : ""};
    if (tower && tower->contains("stages") && (*tower)["stages"].is_array())
        for (const json& stage : (*tower)["stages"]) {
            if (!stage.is_object() || !stage.contains("levels") || !stage["levels"].is_array())
                continue;
            for (const json& level : stage["levels"]) {
                std::string src = utils::str(level, "src");
                if (!src.empty() && src != kept[0] && src != kept[1]) content::forget(src);
            }
        }
    // Decoded off the frame: this is the frame that loads a level.
    if (next) content::loadAhead(kept[1]);
}

bool World::prepareNextStep() {
    if (!nextRecord_.empty()) {
        const std::string module = std::exchange(nextRecord_, {});
        const json& rec = content::load(module);
        if (!rec.is_object() || !rec.contains("objects") || !rec["objects"].is_array())
            return false;
        nextObjectsOf_ = module;
        nextObjectCount_ = rec["objects"].size();
        nextObjects_.reserve(nextObjectCount_);
        for (const json& o : rec["objects"]) {
            std::string img = utils::str(o, "img");
            if (!img.empty() &&
                std::find(nextToHold_.begin(), nextToHold_.end(), img) == nextToHold_.end())
                nextToHold_.push_back(img);
        }
        // Decoded first to last.
        std::reverse(nextToHold_.begin(), nextToHold_.end());
        return true;
    }
    if (nextToHold_.empty()) return readyNextObjects();
    for (auto& held : engine::holdPictures({nextToHold_.back()}))
        nextPictures_.push_back(std::move(held));
    nextToHold_.pop_back();
    return true;
}

bool World::readyNextObjects() {
    // A few a frame: each is checked and copied in some microseconds.
    constexpr size_t kPerStep = 8;
    if (!nextObjectsLeft()) return false;
    const json& rec = content::load(nextObjectsOf_);
    if (!rec.is_object() || !rec.contains("objects") || !rec["objects"].is_array() ||
        rec["objects"].size() != nextObjectCount_) {
        // Not the record it was (it cannot change, but the hand-over then reads it itself).
        nextObjectsOf_.clear();
        nextObjects_.clear();
        return false;
    }
    const json& list = rec["objects"];
    const std::string id = utils::str(rec, "id"), file = content::fileFor(nextObjectsOf_);
    for (size_t n = 0; n < kPerStep && nextObjects_.size() < nextObjectCount_; ++n) {
        const size_t at = nextObjects_.size();
        nextObjects_.push_back(readyObject(list[at], id, file, at + 1));
    }
    return nextObjectsLeft();
}

void World::unloadObjects(const std::string& groupId) {
    size_t kept = unloaded_.size();
    for (const auto& o : objects) {
        if (o->groupID != groupId) continue;
        delayKillObject(o);
        unloaded_.push_back(o);
    }
    workOffKills();
    // Only the killed ones are kept for later freeing (a cleanUp may have taken others along).
    auto firstNew = unloaded_.begin() + static_cast<long>(kept);
    unloaded_.erase(
        std::remove_if(firstNew, unloaded_.end(), [](const ObjectPtr& o) { return !o->dead(); }),
        unloaded_.end());
    // Done now, so that the next level may reuse names without the old objects being updated
    // under them.
    for (auto& [entry, list] : objectUpdates)
        std::erase_if(list, [this](const ObjectPtr& o) {
            return o->dead() || namedObjects.find(o->name) == namedObjects.end();
        });
}

void World::reset() {
    const level::LevelAddress again = address();
    cleanUp();
    initTower(again);
}

void World::goBack() {
    cleanUp();
    // Leaving a level for the title: what the run saved is on disk before the menus show.
    player_data::waitUntilWritten();
    engine::Runtime* rt = &services.runtime;
    rt->performWithDelay(kSceneFade,
                         [rt](const engine::TimerEvent&) { gotoScene(rt, "title_scene"); });
}

void World::savePlayerData() {
    if (!player_data) return;
    if (!player_data->is_object()) {
        engine::console("the player record is not a JSON object; it is not saved");
        return;
    }
    // Written out as text at once; the writer thread gets the text, never the record.
    player_data::write(*player_data);
}

}  // namespace game
