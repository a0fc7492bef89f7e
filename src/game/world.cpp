/*
 * Starts a tower at a chosen stage and level, builds its objects and takes the run down again.
 * initTower resolves the address and resets the run, startGame checks the records and builds the
 * tower's own objects, and levelBuilt closes the build and opens play. The remaining parts are
 * built either at once or by a frame listener, with build_ holding the progress. Object records go
 * through readyObject and makeObject, or through spawn during play, and end up in a layer group,
 * in objects and in namedObjects. cleanUp empties all of these, telling the level listeners before
 * the objects go.
 */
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
#include "game/level/tower_catalogue.h"
#include "game/level_check.h"
#include "game/services.h"
#include "game/tutorials/card_panel.h"
#include "objects/checkpoint.h"
#include "objects/chunk_record.h"

namespace game {

// The frame loop advances the cut-out animations with the world's own time step.
World::World(Services& s) : services(s), animatorUpdate(animator::update) {}
World::~World() {
    // A build still under way goes with its world: its frame listener and its holds.
    dropBuild();
    stopListening();
}

namespace {

// The world plays the towers with their stage names in the current language.
level::TowerCatalogue towers(const Services& services) {
    // The lambda holds the services by reference, so the catalogue must not be used after they are
    // gone.
    return level::TowerCatalogue(
        [&services](const std::string& key) { return services.translate(key); });
}

// The shaft's side walls, which the loader makes as long as the tower.
bool isTallWall(const json& rec) {
    const std::string name = utils::str(rec, "name");
    return name == "wall_1" || name == "wall_2" || name == "wall_3";
}

}  // namespace

// Null until initTower has set the tower.
const json* World::levelEntry(int stage, int level) const {
    return tower ? level::levelEntry(*tower, stage, level) : nullptr;
}

// For stage 2, level 3 this looks at stage 2, its level 3 and its level 4, in that order. An entry
// that is missing or has no src is left out, so the last level of a stage gives fewer names, and
// an unknown tower gives none.
std::vector<std::string> World::recordsOfStart(const Services& services,
                                               level::LevelAddress address) {
    std::vector<std::string> out;
    const json* rec = towers(services).tower(address.tower);
    if (!rec) return out;
    for (const json* entry : {level::stageEntry(*rec, address.stage),
                              level::levelEntry(*rec, address.stage, address.level),
                              level::levelEntry(*rec, address.stage, address.level + 1)}) {
        std::string src = entry ? utils::str(*entry, "src") : "";
        if (!src.empty()) out.push_back(src);
    }
    return out;
}

// Call this before initTower, which makes a group of its own only when none has been set.
void World::setView(const engine::GroupPtr& view) {
    gameView = view;
    engine::native().setActivityIndicator(false);
    // The indicator is turned off a second time after 200 ms. The callback captures nothing, so it
    // does not depend on this world still being there.
    services.runtime.performWithDelay(
        200, [](const engine::TimerEvent&) { engine::native().setActivityIndicator(false); });
}

// An unknown tower returns before the view or the run is touched. A missing level returns later,
// with the new layers and cur_ values set but no objects loaded.
void World::initTower(level::LevelAddress address) {
    rt_ = &services.runtime;
    const level::TowerCatalogue catalogue = towers(services);
    const level::LevelRecords records = catalogue.resolve(address);
    if (!records.tower) {
        engine::console(catalogue.missing(address));
        return;
    }

    if (!gameView) gameView = engine::newGroup();
    gameView->x = gameView->y = 0;
    game_paused = false;
    pause_soon = 0;
    gamePLayers.clear();
    // The last layer made doubles as the camera layer, where spawn puts its objects. The HUD group
    // is made after it and belongs to no scroll layer.
    for (int i = 0; i < kLayerCount; ++i) gamePLayers.push_back(engine::newGroup(gameView.get()));
    gameCamera = gamePLayers.back();
    gameHUD = engine::newGroup(gameView.get());

    tower = records.tower;
    json* shared = rt_ ? &rt_->scenes().shared() : nullptr;
    // Points into the scenes' shared record instead of copying it, so it depends on that entry
    // staying in place.
    player_data = shared && shared->contains("player_data") ? &(*shared)["player_data"] : nullptr;
    cur_tower = address.tower;
    cur_stage = address.stage;
    cur_level = address.level;
    time_scale = 1;

    const json* entry = records.level;
    if (!entry) {
        engine::console(catalogue.missing(address));
        return;
    }
    std::string returnState = shared ? utils::str(*shared, "returnState") : "";
    std::string cinematic = utils::str(*entry, "cinematic");
    // A level with a cinematic passes here twice. The first time it stores the cinematic's id,
    // changes scene and returns before startGame; the second time returnState is
    // "cinematicComplete" and the level starts.
    if (returnState != "cinematicComplete" && !cinematic.empty()) {
        engine::console("Play cinematic, then come back and start the game");
        if (shared) (*shared)["cinematicID"] = cinematic;
        services.audio->stopAll();
        if (rt_)
            rt_->scenes().gotoScene("cinematic_scene",
                                    {.effect = engine::SceneEffect::CrossFade, .time = 200});
        return;
    }
    engine::console("Cinematic completed or not necessary, start the game");
    // Erased once used; left in place, it would make the next level skip its own cinematic.
    if (shared) shared->erase("returnState");
    obj_idx = 0;
    objects.clear();
    objectUpdates.clear();
    namedObjects.clear();
    delayKillObjects.clear();
    objectEvents.clear();
    // Both ids must be set before startGame, because loadTower looks the squire and the dragon up
    // by them.
    player_id = "player";
    dragon_id = "dragon";
    scroll_x.reset();
    scroll_y.reset();
    world_x = world_y = 0;
    dragonKill = false;
    startGame();
}

// Relies on initTower having found the tower and the level entry, since both lookups below are
// dereferenced unchecked.
void World::startGame() {
    // A build still under way would go on adding its objects to the new run.
    dropBuild();
    physics = services.physics;
    // Slow motion from the last run must not carry over into this one.
    time_scale = 1;
    physics->setTimeStep(1.0 / config::content().fps);
    // The game's tuning is read before the level's records (its line first, if it is faulty).
    constants::get();
    const json* stageEntry = level::stageEntry(*tower, cur_stage);
    const std::string stageModule = utils::str(*stageEntry, "src");
    const std::string levelModule = utils::str(*levelEntry(cur_stage, cur_level), "src");
    const std::string stageFile = content::fileFor(stageModule);
    const std::string levelFile = content::fileFor(levelModule);
    const json& stageRec = content::load(stageModule);
    const json& levelRec = content::load(levelModule);
    // Both records are checked before build_ exists or any object is made, so a faulty one leaves
    // no half-built level behind.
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

    // While this is set, lift() also takes kFirstLoadLift off each y; levelBuilt clears it.
    init_load = true;
    build_.emplace();
    build_->clock = services.runtime.now();
    // Without a positive frame budget the whole level is built before startGame returns.
    build_->stepped = buildMsPerFrame > 0 && rt_;
    build_->records = {{stageModule, stageFile}, {levelModule, levelFile}};
    // Bodies are made as the objects start; none moves before the level does.
    if (build_->stepped) physics->hold(true);
    // The tower's own objects are built in one go even in a stepped build: link() hands the
    // current player and dragon to each new object, so both must be known before the stage and
    // level objects come.
    loadTower(*tower);
    ++buildParts_;
    if (!player) {
        engine::console("the tower cannot be played without the squire; back to the title");
        goBack();
        return;
    }
    if (!build_->stepped) {
        // The work is done in the condition; the loop ends when buildPart returns false.
        while (buildPart()) {
        }
        return;
    }
    // Nothing of the level shows, nor plays its sprites, before it is whole: the loading screen's
    // indicator stays.
    holdLevel(true);
    build_->frame = rt_->frameCount();
    // The listener captures this world, so it must be removed before the world goes: levelBuilt
    // does that, and cleanUp and the destructor call dropBuild.
    build_->listener =
        rt_->addEnterFrame([this](const engine::FrameEvent& e) { buildSome(e, buildMsPerFrame); });
}

void World::levelBuilt() {
    // Read before build_ is reset, because the hold on the level is lifted only further down, once
    // the objects are in their final order.
    const bool stepped = build_ && build_->stepped;
    if (build_ && build_->listener && rt_) rt_->removeEnterFrame(build_->listener);
    build_.reset();
    ++buildParts_;
    services.audio->playMusic("bg_" + std::to_string(cur_stage));
    services.audio->playAmbience("stage" + std::to_string(cur_stage));

    // These two levels open in tutorial mode: the dragon is paused and set at y 1500, and no start
    // script runs.
    if (level_id == "tutorial_01" || level_id == "empty") {
        tut_mode = tut_cant_boost = true;
        tut_state = "start";
        if (dragon) dragon->pauseBhvr();
    } else {
        tut_mode = tut_cant_boost = false;
        tut_state.clear();
    }
    init_load = false;
    // Every level ends at a barrier whose treasures are drawn by chance, and planks and stones
    // burst into chunks in the middle of play: all of their pictures stay decoded for the run.
    std::vector<std::string> runPictures = objects::checkpointPictures();
    for (auto& chunk : objects::chunkPictures()) runPictures.push_back(std::move(chunk));
    runPictures_ = engine::holdPictures(runPictures);
    readNextRecord();
    relayer();
    currentRunes.clear();
    if (stepped) holdLevel(false);
    prevTime = rt_ ? rt_->now() : 0;
    listen();
    if (!tut_mode) {
        // Set before the script starts, so the callback is already in place while the script's
        // init runs.
        onScriptComplete = [](World& w) { w.startFirstLevel(); };
        startScript("game_start_script");
    } else {
        if (player) level_start_y = player->y();
        if (dragon) dragon->setY(1500);
    }
    setMultitouch(true);
    // Told last, when the objects are layered and the start script or tutorial state is set.
    tellLevelStarted();
}

// Physics and gravity are set up before the objects are made, and the squire and dragon can be
// looked up only after.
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
    // A bound the record lacks keeps its earlier value. The values stay JSON and are not converted
    // here.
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
    // These two went through link() before the lookup above, so their links are set again here.
    player->player = player;
    player->dragon = dragon;
    player->game = this;
    if (dragon) {
        dragon->player = player;
        dragon->dragon = dragon;
        dragon->game = this;
    }
}

// The result counts from 1. A factor of 0.3 gives 3, and 0.25 gives 2.5, which rounds up to 3. A
// factor of 0.04 rounds to 0 and falls back to the camera layer.
int World::layerIndexFor(double scrollFactor) {
    int i = static_cast<int>(std::lround(scrollFactor * 10));
    if (i < 1 || i > kLayerCount) {
        engine::console("scroll_factor " + std::to_string(scrollFactor) +
                        " is outside 0.1 to 1; the object goes into the camera layer");
        return kLayerCount;
    }
    return i;
}

ObjectPtr World::place(const json& rec, const ObjectFactory& factory, bool lifted) {
    ObjectPtr obj = factory ? factory(rec) : GameObject::create(rec, *this);
    if (obj && lifted) lift(*obj);
    return obj;
}

// For a record the caller has finished with: it is moved into the object, not copied.
ObjectPtr World::place(json&& rec, bool lifted) {
    ObjectPtr obj = GameObject::create(std::move(rec), *this);
    if (obj && lifted) lift(*obj);
    return obj;
}

// With world_y at 2000, a record's y of 300 becomes 2300 during play; during the first build
// kFirstLoadLift is taken off as well.
void World::lift(GameObject& obj) const {
    obj.setY(world_y + obj.y() - (init_load ? kFirstLoadLift : 0));
}

// Nameless objects become Object_0, Object_1 and so on, and data["name"] is kept equal to the
// name.
void World::nameAndIndex(const ObjectPtr& obj) {
    if (obj->name.empty()) {
        obj->name = "Object_" + std::to_string(obj_idx++);
        obj->data["name"] = obj->name;
    }
    // A repeated name replaces the earlier entry: findObject then gives the newest object, while
    // the older one stays in objects.
    namedObjects[obj->name] = obj;
}

// Copies the player and dragon as they are now; a later change to the world's pointers does not
// reach the object.
void World::link(const ObjectPtr& obj) {
    obj->player = player;
    obj->dragon = dragon;
    obj->game = this;
}

void World::loadObjects(const json& rec, const std::string& file) {
    if (!rec.is_object() || !rec.contains("objects") || !rec["objects"].is_array()) return;
    std::string id = utils::str(rec, "id");
    size_t position = 0;
    // Positions count from 1 and include skipped records, so a console line points at the record's
    // real place in the list.
    for (const json& objRec : rec["objects"]) loadObject(objRec, id, file, ++position);
}

World::ReadyObject World::readyObject(const json& objRec, const std::string& id,
                                      const std::string& file, size_t position) {
    // A faulty record comes back as a line to print and no record. The tower's own objects are
    // loaded without a file name, so their lines give the id instead.
    if (auto fault = level_check::objectFault(objRec))
        return {level_check::skippedLine(file.empty() ? id : file, position, objRec, *fault), {}};
    // The loader's name rules, applied to what is built (the shared record stays as it is).
    ReadyObject ready{{}, objRec};
    // These values override the record's own, and lift() still shifts the y afterwards.
    if (isTallWall(ready.rec)) {
        ready.rec["y"] = -10500;
        if (ready.rec.contains("shape") && ready.rec["shape"].is_object())
            ready.rec["shape"]["height"] = 30000;
    }
    return ready;
}

void World::loadObject(const json& objRec, const std::string& id, const std::string& file,
                       size_t position) {
    makeObject(readyObject(objRec, id, file, position), id);
}

void World::makeObject(ReadyObject&& ready, const std::string& id) {
    if (!ready.skipped.empty()) {
        engine::console(ready.skipped);
        return;
    }
    // Asked before the record is moved away on the next line.
    const bool tallWall = isTallWall(ready.rec);
    ObjectPtr obj = place(std::move(ready.rec), true);
    if (!obj) return;
    // Only the first behaviour counts. Each checkpoint takes the same name, so
    // findObject("checkpoint") gives the one loaded last.
    if (!tallWall && !obj->bhvrs.empty() && obj->bhvrs.front().key == "checkpoint") {
        obj->name = "checkpoint";
        obj->data["name"] = obj->name;
    }
    obj->groupID = id;
    obj->data["groupID"] = id;
    // layerIndexFor counts from 1 and the list from 0, so factor 0.3 lands at index 2.
    gamePLayers[layerIndexFor(obj->scroll_factor) - 1]->insert(obj->group);
    objects.push_back(obj);
    nameAndIndex(obj);
    link(obj);
}

// The object goes into the camera layer whatever its scroll_factor, and belongs to the current
// level's group id.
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

// The y is taken as given, without the lift. Behaviours start here, after spawn has linked the
// object, so they can reach the player and the world.
ObjectPtr World::dynamicLoadObject(const json& rec, const ObjectFactory& factory) {
    ObjectPtr obj = spawn(rec, factory, false);
    if (obj) obj->initBhvr();
    return obj;
}

void World::relayer() {
    for (auto& o : objects)
        if (!utils::has(o->data, "layer")) o->data["layer"] = 0;
    // Stable, so objects on one layer keep their loading order: A, B, C on layers 1, 0, 1 become
    // B, A, C.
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
    // cur_script stays null while init runs and is set only when it returns.
    it->second->init(*this);
    cur_script = it->second;
}

void World::startFirstLevel() {
    // Cleared so that the end of a later script does not start the level again.
    onScriptComplete = nullptr;
    if (player) level_start_y = player->y();
}

void World::cleanUp() {
    dropBuild();
    if (running()) tellLevelEnded();
    if (auto card = tutorialPanel) {
        // The member is emptied first, so code reached from the card's cleanUp finds no panel; the
        // local copy keeps the card alive until it is done.
        tutorialPanel.reset();
        card->cleanUp();
    }
    // Walks a copy, so an object's cleanUp may change the list, and each is marked dead before its
    // cleanUp runs.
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
    nextObjectsOf_.clear();
    nextObjects_.clear();
    // Stopped only after the objects have cleaned up, while the world's physics pointer was still
    // set.
    if (physics) {
        physics->stop();
        physics = nullptr;
    }
    // The layers leave the view, but gameView itself stays for the next initTower.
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

LevelListenerId World::addLevelListener(LevelListener listener) {
    LevelListenerId id = nextLevelListener_++;
    levelListeners_.emplace_back(id, std::move(listener));
    return id;
}

// An id that is not in the list changes nothing.
void World::removeLevelListener(LevelListenerId id) {
    std::erase_if(levelListeners_, [id](const auto& l) { return l.first == id; });
}

// A listener may take itself out while it is told: the walk goes over a copy.
void World::tellLevelStarted() {
    // Because of the copy, a listener removed by another during the walk is still told this time,
    // and one added is not.
    for (auto& [id, l] : std::vector(levelListeners_))
        if (l.started) l.started(*this);
}

void World::tellLevelEnded() {
    for (auto& [id, l] : std::vector(levelListeners_))
        if (l.ended) l.ended(*this);
}

}  // namespace game
