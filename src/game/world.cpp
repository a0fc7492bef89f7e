#include "game/world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/utils.h"
#include "config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/native.h"
#include "game/animator.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/level_check.h"
#include "game/tutorials/card_panel.h"
#include "objects/checkpoint.h"

namespace game {

World& world() {
    static World w;
    return w;
}

// The frame loop advances the cut-out animations with the world's own time step.
World::World() : animatorUpdate(animator::update) {}
World::~World() {
    stopListening();
}

namespace {

// The tower record behind a registry entry, with its stage names in the current language. Built
// once and shared.
const json* towerRecord(const std::string& src) {
    static std::map<std::string, json> translated;
    if (auto it = translated.find(src); it != translated.end()) return &it->second;
    json rec = content::load(src);
    if (rec.is_null()) return nullptr;
    if (rec.contains("stages") && rec["stages"].is_array())
        for (auto& stage : rec["stages"])
            if (stage.contains("name") && stage["name"].is_string())
                stage["name"] = translate(stage["name"].get<std::string>());
    return &translated.emplace(src, std::move(rec)).first->second;
}

const json& indexed(const json& list, const char* key, int index) {
    static const json none;
    if (!list.is_object() || !list.contains(key) || !list[key].is_array()) return none;
    const json& l = list[key];
    if (index < 1 || index > static_cast<int>(l.size())) return none;
    return l[index - 1];
}

}  // namespace

const json* World::levelEntry(int stage, int level) const {
    if (!tower) return nullptr;
    const json& entry = indexed(indexed(*tower, "stages", stage), "levels", level);
    return entry.is_null() ? nullptr : &entry;
}

std::vector<std::string> World::recordsOfStart(int towerNum, int stage, int level) {
    std::vector<std::string> out;
    const json& registry = content::load("data/game_data/towers");
    if (!registry.is_array() || towerNum < 1 || towerNum > static_cast<int>(registry.size()))
        return out;
    const json* rec = towerRecord(utils::str(registry[towerNum - 1], "src"));
    if (!rec) return out;
    const json& stageEntry = indexed(*rec, "stages", stage);
    for (const json* entry : {&stageEntry, &indexed(stageEntry, "levels", level),
                              &indexed(stageEntry, "levels", level + 1)}) {
        std::string src = utils::str(*entry, "src");
        if (!src.empty()) out.push_back(src);
    }
    return out;
}

void World::setView(const engine::GroupPtr& view) {
    gameView = view;
    engine::native().setActivityIndicator(false);
    if (auto* rt = engine::Runtime::current())
        rt->performWithDelay(
            200, [](const engine::TimerEvent&) { engine::native().setActivityIndicator(false); });
}

void World::initTower(std::optional<int> towerNum, std::optional<int> stage,
                      std::optional<int> level) {
    rt_ = engine::Runtime::current();
    const json& registry = content::load("data/game_data/towers");
    int t = towerNum.value_or(1);
    if (!registry.is_array() || t < 1 || t > static_cast<int>(registry.size())) {
        engine::console("tower " + std::to_string(t) + " is not in the tower registry");
        return;
    }
    const json* rec = towerRecord(utils::str(registry[t - 1], "src"));
    if (!rec) return;

    if (!gameView) gameView = engine::newGroup();
    gameView->x = gameView->y = 0;
    game_paused = false;
    pause_soon = 0;
    gamePLayers.clear();
    for (int i = 0; i < kLayerCount; ++i) gamePLayers.push_back(engine::newGroup(gameView.get()));
    gameCamera = gamePLayers.back();
    gameHUD = engine::newGroup(gameView.get());

    tower = rec;
    json* shared = rt_ ? &rt_->scenes().shared() : nullptr;
    player_data = shared && shared->contains("player_data") ? &(*shared)["player_data"] : nullptr;
    cur_tower = t;
    cur_stage = stage.value_or(1);
    cur_level = level.value_or(1);
    time_scale = 1;

    const json* entry = levelEntry(cur_stage, cur_level);
    if (!entry) {
        engine::console("stage " + std::to_string(cur_stage) + " level " +
                        std::to_string(cur_level) + " is not in the tower");
        return;
    }
    std::string returnState = shared ? utils::str(*shared, "returnState") : "";
    std::string cinematic = utils::str(*entry, "cinematic");
    if (returnState != "cinematicComplete" && !cinematic.empty()) {
        engine::console("Play cinematic, then come back and start the game");
        if (shared) (*shared)["cinematicID"] = cinematic;
        audio().stopAll();
        if (rt_)
            rt_->scenes().gotoScene("cinematic_scene",
                                    {.effect = engine::SceneEffect::CrossFade, .time = 200});
        return;
    }
    engine::console("Cinematic completed or not necessary, start the game");
    if (shared) shared->erase("returnState");
    obj_idx = 0;
    objects.clear();
    objectUpdates.clear();
    namedObjects.clear();
    delayKillObjects.clear();
    objectEvents.clear();
    player_id = "player";
    dragon_id = "dragon";
    scroll_x.reset();
    scroll_y.reset();
    world_x = world_y = 0;
    dragonKill = false;
    startGame();
}

void World::startGame() {
    physics = &game::physics();
    // Slow motion from the last run must not carry over into this one.
    time_scale = 1;
    physics->setTimeStep(1.0 / config::content().fps);
    const auto& tuning = constants::get();
    const json* stageEntry = &indexed(*tower, "stages", cur_stage);
    const std::string stageFile = content::fileFor(utils::str(*stageEntry, "src"));
    const std::string levelFile =
        content::fileFor(utils::str(*levelEntry(cur_stage, cur_level), "src"));
    const json& stageRec = content::load(utils::str(*stageEntry, "src"));
    const json& levelRec = content::load(utils::str(*levelEntry(cur_stage, cur_level), "src"));
    for (const auto& [file, rec] : {std::pair{&stageFile, &stageRec}, {&levelFile, &levelRec}}) {
        if (auto why = level_check::levelFault(*rec)) {
            engine::console("level " + *file + " cannot be played: " + *why +
                            "; back to the title");
            goBack();
            return;
        }
    }
    speedMultiplier = level_check::tuning(levelRec, levelFile, "dragonSpeed");
    levelMultiplier = level_check::tuning(levelRec, levelFile, "levelMultiplier");

    init_load = true;
    loadTower(*tower);
    if (!player) {
        engine::console("the tower cannot be played without the squire; back to the title");
        goBack();
        return;
    }
    loadObjects(stageRec, stageFile);
    loadObjects(levelRec, levelFile);
    showHints = cur_stage == 1 && cur_level > 1 && cur_level <= tuning.HINT_LEVEL_COUNT;
    level_id = utils::str(levelRec, "id");
    startPass();

    audio().playMusic("bg_" + std::to_string(cur_stage));
    audio().playAmbience("stage" + std::to_string(cur_stage));

    if (level_id == "tutorial_01" || level_id == "empty") {
        tut_mode = tut_cant_boost = true;
        tut_state = "start";
        if (dragon) dragon->pauseBhvr();
    } else {
        tut_mode = tut_cant_boost = false;
        tut_state.clear();
    }
    init_load = false;
    // Every level ends at a barrier whose treasures are drawn by chance: all of their pictures
    // stay decoded for the run.
    runPictures_ = engine::holdPictures(objects::checkpointPictures());
    readNextRecord();
    relayer();
    currentRunes.clear();
    prevTime = rt_ ? rt_->now() : 0;
    listen();
    if (!tut_mode) {
        onScriptComplete = [](World& w) { w.startFirstLevel(); };
        startScript("game_start_script");
    } else {
        if (player) level_start_y = player->y();
        if (dragon) dragon->setY(1500);
    }
    setMultitouch(true);
    if (levelStarted) levelStarted(*this);
}

void World::startPass() {
    // The list may grow while it is walked: objects added by an init are started too.
    for (size_t i = 0; i < objects.size(); ++i) {
        ObjectPtr obj = objects[i];
        obj->initBhvr();
    }
}

void World::loadTower(const json& towerRec) {
    if (!towerRec.is_object()) return;
    if (utils::flag(towerRec, "physics", false)) {
        physics->start();
        if (utils::has(towerRec, "physics_debug"))
            physics->setDrawMode(utils::str(towerRec, "physics_debug"));
        if (utils::has(towerRec, "gravity")) {
            const json& g = towerRec["gravity"];
            physics->setGravity(utils::num(g, "x", 0), utils::num(g, "y", 0));
        }
    }
    auto bound = [&](const char* key, json& out) {
        if (towerRec.contains(key)) out = towerRec[key];
    };
    bound("tower_min_x", world_min_x);
    bound("tower_max_x", world_max_x);
    bound("tower_min_y", world_min_y);
    bound("tower_max_y", world_max_y);
    loadObjects(towerRec);
    player = findObject(player_id);
    dragon = findObject(dragon_id);
    if (!player) {
        engine::console("the tower has no object named " + player_id);
        return;
    }
    player->player = player;
    player->dragon = dragon;
    player->game = this;
    if (dragon) {
        dragon->player = player;
        dragon->dragon = dragon;
        dragon->game = this;
    }
}

int World::layerIndexFor(double scrollFactor) {
    int i = static_cast<int>(std::lround(scrollFactor * 10));
    if (i < 1 || i > kLayerCount) {
        engine::console("scroll_factor " + std::to_string(scrollFactor) +
                        " is outside 0.1 to 1; the object goes into the camera layer");
        return kLayerCount;
    }
    return i;
}

ObjectPtr World::place(const json& rec, const ObjectFactory& factory, bool lift) {
    ObjectPtr obj = factory ? factory(rec) : GameObject::create(rec);
    if (!obj) return nullptr;
    if (lift) obj->setY(world_y + obj->y() - (init_load ? kFirstLoadLift : 0));
    return obj;
}

void World::nameAndIndex(const ObjectPtr& obj) {
    if (obj->name.empty()) {
        obj->name = "Object_" + std::to_string(obj_idx++);
        obj->data["name"] = obj->name;
    }
    namedObjects[obj->name] = obj;
}

void World::link(const ObjectPtr& obj) {
    obj->player = player;
    obj->dragon = dragon;
    obj->game = this;
}

void World::loadObjects(const json& rec, const std::string& file) {
    if (!rec.is_object() || !rec.contains("objects") || !rec["objects"].is_array()) return;
    std::string id = utils::str(rec, "id");
    size_t position = 0;
    for (const json& objRec : rec["objects"]) {
        ++position;
        if (auto fault = level_check::objectFault(objRec)) {
            engine::console(
                level_check::skippedLine(file.empty() ? id : file, position, objRec, *fault));
            continue;
        }
        // The loader's name rules, applied to what is built (the shared record stays as it is).
        std::string recName = utils::str(objRec, "name");
        bool tallWall = recName == "wall_1" || recName == "wall_2" || recName == "wall_3";
        json wallRec;
        if (tallWall) {
            wallRec = objRec;
            wallRec["y"] = -10500;
            if (wallRec.contains("shape") && wallRec["shape"].is_object())
                wallRec["shape"]["height"] = 30000;
        }
        ObjectPtr obj = place(tallWall ? wallRec : objRec, {}, true);
        if (!obj) continue;
        if (!tallWall && !obj->bhvrs.empty() && obj->bhvrs.front().key == "checkpoint") {
            obj->name = "checkpoint";
            obj->data["name"] = obj->name;
        }
        obj->groupID = id;
        obj->data["groupID"] = id;
        gamePLayers[layerIndexFor(obj->scroll_factor) - 1]->insert(obj->group);
        objects.push_back(obj);
        nameAndIndex(obj);
        link(obj);
    }
}

ObjectPtr World::spawn(const json& rec, const ObjectFactory& factory, bool lift) {
    ObjectPtr obj = place(rec, factory, lift);
    if (!obj) return nullptr;
    gameCamera->insert(obj->group);
    objects.push_back(obj);
    nameAndIndex(obj);
    obj->groupID = level_id;
    obj->data["groupID"] = level_id;
    link(obj);
    return obj;
}

ObjectPtr World::initLoadObject(const json& rec, const ObjectFactory& factory) {
    // Started by the behaviour start pass that is running.
    return spawn(rec, factory, true);
}

ObjectPtr World::dynamicLoadObject(const json& rec, const ObjectFactory& factory) {
    ObjectPtr obj = spawn(rec, factory, false);
    if (obj) obj->initBhvr();
    return obj;
}

void World::relayer() {
    for (auto& o : objects)
        if (!utils::has(o->data, "layer")) o->data["layer"] = 0;
    std::stable_sort(objects.begin(), objects.end(),
                     [](const ObjectPtr& a, const ObjectPtr& b) { return a->layer < b->layer; });
    // Each object to the front of its layer group in that order, one pass per group.
    std::unordered_map<engine::Group*, std::vector<const engine::DisplayObject*>> byGroup;
    for (auto& o : objects)
        if (o->group && o->group->parent()) byGroup[o->group->parent()].push_back(o->group.get());
    for (auto& [group, order] : byGroup) group->toFrontInOrder(order);
}

ObjectPtr World::findObject(const std::string& name) const {
    auto it = namedObjects.find(name);
    return it == namedObjects.end() ? nullptr : it->second;
}

void World::startScript(const std::string& name) {
    cur_script = nullptr;
    auto it = worldScripts().find(name);
    if (it == worldScripts().end() || !it->second || !it->second->init) {
        engine::console("no world script " + name + "; none runs");
        return;
    }
    it->second->init(*this);
    cur_script = it->second;
}

void World::startFirstLevel() {
    onScriptComplete = nullptr;
    if (player) level_start_y = player->y();
}

void World::cleanUp() {
    if (running() && levelEnded) levelEnded(*this);
    if (auto card = tutorialPanel) {
        tutorialPanel.reset();
        card->cleanUp();
    }
    for (auto& o : std::vector<ObjectPtr>(objects)) {
        o->dead_ = true;
        o->cleanUp();
    }
    objects.clear();
    namedObjects.clear();
    objectUpdates.clear();
    unloaded_.clear();
    runPictures_.clear();
    nextPictures_.clear();
    nextRecord_.clear();
    nextToHold_.clear();
    if (physics) {
        physics->stop();
        physics = nullptr;
    }
    for (auto& g : gamePLayers) g->removeSelf();
    gamePLayers.clear();
    gameCamera.reset();
    if (gameHUD) gameHUD->removeSelf();
    gameHUD.reset();
    objectEvents.clear();
    delayKillObjects.clear();
    cur_stage = cur_level = 0;
    level_start_y = 0;
    speedMultiplier = levelMultiplier = 1;
    onScriptComplete = nullptr;
    cur_script = nullptr;
    obj_idx = 0;
    if (running()) setMultitouch(false);
    stopListening();
}

}  // namespace game
