#pragma once
// The world `game`: the one record of the running level. It owns the view's ten parallax layer
// groups and the HUD group, the live objects by list and by name, the update lists, the queued
// object events and the deferred kills, and runs the frame loop over them.
#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/input.h"
#include "game/game_object.h"
#include "game/level/level_address.h"

namespace engine {
class Runtime;
struct FrameEvent;
}  // namespace engine

namespace game {

class World;
struct Services;
namespace tutorial {
class Panel;
}

// A scripted sequence the world runs every frame, paused or not, until it calls the world's
// completion (onScriptComplete).
struct WorldScript {
    void (*init)(World&) = nullptr;
    void (*update)(World&, double dt) = nullptr;
};
// Scripts by name ("game_start_script", "level_start_script"); their module registers them.
std::map<std::string, const WorldScript*>& worldScripts();

using ObjectOp = std::function<void(GameObject&)>;
// Which factory makes objects for initLoadObject and dynamicLoadObject.
using ObjectFactory = std::function<ObjectPtr(const json&)>;

inline constexpr int kLayerCount = 10;
// The first load of a run stands everything this much higher.
inline constexpr double kFirstLoadLift = 580;

// What is told when a level starts being played (its objects loaded and started) and when it
// stops (the next level takes over, a replay, a return to the title). Either may be empty.
struct LevelListener {
    std::function<void(World&)> started, ended;
};
using LevelListenerId = uint64_t;

class World {
  public:
    explicit World(Services& services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // What the run was given: the runtime, the audio, the physics, the panel makers, ...
    Services& services;

    // Display.
    engine::GroupPtr gameView;
    std::vector<engine::GroupPtr> gamePLayers;  // [0] is layer group 1, at the back
    engine::GroupPtr gameCamera, gameHUD;

    // Objects and registries.
    std::vector<ObjectPtr> objects;
    std::map<std::string, ObjectPtr> namedObjects;
    // One list per behaviour entry, the entries in the order first registered.
    std::vector<std::pair<const Behavior*, std::vector<ObjectPtr>>> objectUpdates;
    std::vector<std::pair<ObjectPtr, ObjectOp>> objectEvents;
    std::vector<ObjectPtr> delayKillObjects;
    int obj_idx = 0;

    // The run.
    const json* tower = nullptr;
    int cur_tower = 0, cur_stage = 0, cur_level = 0;
    std::string level_id;
    double speedMultiplier = 1, levelMultiplier = 1;
    bool showHints = false;
    double level_start_y = 0;
    bool tut_mode = false, tut_cant_boost = false;
    std::string tut_state;
    // The tutorial card up over the paused world, closed with the run.
    std::shared_ptr<tutorial::Panel> tutorialPanel;
    std::vector<ObjectPtr> currentRunes;
    json* player_data = nullptr;  // the shared state's saved record
    std::string player_id = "player", dragon_id = "dragon";
    ObjectPtr player, dragon;
    bool dragonKill = false;
    json world_min_x, world_max_x, world_min_y, world_max_y;

    // Camera and time.
    double world_x = 0, world_y = 0;
    std::optional<double> scroll_x, scroll_y;
    double time_scale = 1;
    uint64_t prevTime = 0;
    bool game_paused = false;
    int pause_soon = 0;
    std::optional<bool> game_unpaused;
    const WorldScript* cur_script = nullptr;
    std::function<void(World&)> onScriptComplete;
    bool init_load = false;
    PhysicsPort* physics = nullptr;
    // What the squire's pause button asks for: the scene that shows the world opens its pause
    // screen. Installed by that scene; without it the button does nothing.
    std::function<void()> requestPause;
    // The animator's per-frame update, installed by the animator.
    std::function<void(double dt)> animatorUpdate;
    int playerDeathCount = 0;

    // What the world scripts keep for themselves; the world only holds it.
    std::any script_state;

    // Running a level.
    void setView(const engine::GroupPtr& view);
    // Starts the level: plays its cut-scene first where it opens with one, else builds it.
    void initTower(level::LevelAddress address);
    // The records a start of that level reads (its stage's, its own, the next level's), for a
    // screen that reads them ahead, a step a frame; the tower's are read by this call.
    static std::vector<std::string> recordsOfStart(const Services& services,
                                                   level::LevelAddress address);
    void startGame();
    void loadTower(const json& towerRec);
    // Builds the record's objects; one that fails the level checks is skipped with a line naming
    // the file (the record's module path) and the field.
    void loadObjects(const json& rec, const std::string& file = {});

    // The level's build (world_build.cpp). With buildMsPerFrame at 0 the level is built whole in
    // the call that starts it. Above 0 (a window in real time) the call makes the tower's objects
    // only, and each frame after it goes on for about that many milliseconds, one object made
    // or started at a time, the level's layers and HUD hidden and the activity indicator up:
    // physics steps nothing, the world has no frame and hears no touch, and the level's start
    // is told, in the frame of the last part, so that what is played is what a whole build
    // gives.
    double buildMsPerFrame = 0;
    bool building() const { return build_.has_value(); }
    // Builds what is left now: a pause or a suspension in the middle of the build finds the
    // level whole.
    void finishBuilding();
    // The clock of the frame the level's build began while it is being built, else now: what
    // the backgrounds seed the random numbers from, however many frames the build takes.
    uint64_t levelClock() const;
    // How many parts of level builds were done since the world was made (each tower, stage or
    // level object made or started, and each level's start), for the frame statistics.
    uint64_t levelBuildParts() const { return buildParts_; }
    ObjectPtr initLoadObject(const json& rec, const ObjectFactory& factory = {});
    ObjectPtr dynamicLoadObject(const json& rec, const ObjectFactory& factory = {});
    void relayer();
    ObjectPtr findObject(const std::string& name) const;
    void startScript(const std::string& name);
    void startFirstLevel();
    void cleanUp();

    // What comes after a level (world_handover.cpp).
    // The checkpoint's call once its end sequence is over: the next level of the stage after
    // the hand-over intro, the next stage through its cut-scene, or the outro.
    void checkPointFinish();
    void checkPointStart() {}
    void startNextLevel();
    // Readies the next level of the stage before the hand-over: its record is read, its
    // pictures decoded (one a frame) and its objects made ready (checked and their records
    // copied, a few a frame) over the frames that follow, not in the frame that hands over nor
    // all in the frame that asks.
    void prepareNextLevel();
    bool preparingNextLevel() const {
        return !nextRecord_.empty() || !nextToHold_.empty() || nextObjectsLeft();
    }
    // Kills the objects of a group at once and prunes the update lists of them.
    void unloadObjects(const std::string& groupId);
    // The same level again as a new run.
    void reset();
    // Tears the run down and goes to the title 200 ms later.
    void goBack();
    void gameOver() { cleanUp(); }
    // Writes the shared player record whole; nothing without one.
    void savePlayerData();

    // The frame loop.
    void enterFrame();
    void touch(const engine::TouchEvent& e);
    void addObjectForUpdates(const ObjectPtr& obj, const Behavior* entry);
    void addObjectEvent(const ObjectPtr& obj, ObjectOp op);
    void delayKillObject(const ObjectPtr& obj);
    void killObject(const ObjectPtr& obj);
    void setSpeed(double percent);
    void pause();
    void unpause();

    // The layer group an object of this scroll factor goes into, 1 to 10.
    static int layerIndexFor(double scrollFactor);
    // The level entry of the tower in play, or null.
    const json* levelEntry(int stage, int level) const;
    // The level in play.
    level::LevelAddress address() const { return {cur_tower, cur_stage, cur_level}; }
    bool running() const { return frameListener_ != 0; }

    // The listeners of the level's start and end, told in the order they were added.
    LevelListenerId addLevelListener(LevelListener listener);
    void removeLevelListener(LevelListenerId id);

  private:
    // What is left of the level's build.
    struct Build {
        // The stage's and the level's records (module, file), whose objects are made in order.
        std::vector<std::pair<std::string, std::string>> records;
        size_t record = 0, position = 0;  // the next object record to make
        size_t started = 0;               // how many objects are started
        uint64_t clock = 0;               // the clock of the frame the build began
        bool stepped = false;             // spread over frames
        bool inPart = false;              // a part is being built (a pause then waits for it)
        uint64_t listener = 0;            // the frame listener that goes on with it
        uint64_t frame = 0;               // the frame it began in
    };
    std::optional<Build> build_;
    uint64_t buildParts_ = 0;
    // One part of the build: one object made, one started, or last the level's start. False
    // once the level is started.
    bool buildPart();
    // Parts until about ms have gone by (at least one), from the frame after the build began:
    // the frame that began it has made the scene and the tower's objects.
    void buildSome(const engine::FrameEvent& e, double ms);
    // A build given up on (the run torn down in the middle of it).
    void dropBuild();
    // Holds the level while it is built over several frames (its layers and HUD hidden, their
    // sprites' time and the physics held, the activity indicator up), or lets it go.
    void holdLevel(bool on);
    // What follows the objects' start: music, layering, the world's frame and touches, physics,
    // the start script, and the level's start told.
    void levelBuilt();
    // An object of a level record ready to be made: the line that tells why it is skipped, or
    // else the record it is made from (a tall wall's with its length).
    struct ReadyObject {
        std::string skipped;
        json rec;
    };
    // The level check and the loader's rules on one object record (position counts from 1,
    // for the level check's line); nothing of the world is touched.
    static ReadyObject readyObject(const json& objRec, const std::string& id,
                                   const std::string& file, size_t position);
    // Makes the object (or tells why not) in the level of that id.
    void makeObject(ReadyObject&& ready, const std::string& id);
    // Makes one object of a record (position counts from 1, for the level check's line).
    void loadObject(const json& objRec, const std::string& id, const std::string& file,
                    size_t position);
    ObjectPtr place(const json& rec, const ObjectFactory& factory, bool lift);
    ObjectPtr place(json&& rec, bool lift);
    void lift(GameObject& obj) const;
    // An object added by a behaviour: into the camera layer, named, indexed and linked.
    ObjectPtr spawn(const json& rec, const ObjectFactory& factory, bool lift);
    void nameAndIndex(const ObjectPtr& obj);
    void link(const ObjectPtr& obj);
    void workOffKills();
    void releaseUnloaded();
    // One step of the next level's preparation: its record first, then one picture a step,
    // then a few of its objects a step. False once there is nothing left to do.
    bool prepareNextStep();
    bool readyNextObjects();
    bool nextObjectsLeft() const {
        return !nextObjectsOf_.empty() && nextObjects_.size() < nextObjectCount_;
    }
    // The next level's objects: made ready ahead where they are, else from its record.
    void loadNextObjects(const std::string& module, const json& rec, const std::string& file);
    // Reads the record of the stage's next level, if any, in the frame that loads this one and
    // has it decoded on the content's worker: decoding it takes milliseconds, too long for a
    // frame in play, and this frame has a level to build. The records of every other
    // level are let go: a replay needs this level's and the hand-over the next one's, so memory
    // stays the same however long the climb.
    void readNextRecord();
    void applyScroll();
    void listen();
    void stopListening();
    void setMultitouch(bool on);

    // Killed objects of an unloaded level, kept until the frames after the hand-over free them.
    std::vector<ObjectPtr> unloaded_;
    // Pictures held for the run (the level's end barrier, in every level) and for the next level.
    std::vector<engine::TextureUse> runPictures_, nextPictures_;
    // The next level's preparation under way: the record's module while it is still to be
    // read, then the pictures still to be decoded.
    std::string nextRecord_;
    std::vector<std::string> nextToHold_;
    // Then its objects made ready, in their record's order, from the record of that module.
    std::string nextObjectsOf_;
    size_t nextObjectCount_ = 0;
    std::vector<ReadyObject> nextObjects_;
    engine::Runtime* rt_ = nullptr;
    uint64_t frameListener_ = 0, touchListener_ = 0;
    std::vector<std::pair<LevelListenerId, LevelListener>> levelListeners_;
    LevelListenerId nextLevelListener_ = 1;
    void tellLevelStarted();
    void tellLevelEnded();
};

}  // namespace game
