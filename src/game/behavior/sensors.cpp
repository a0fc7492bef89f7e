/*
 * Sets up a checkpoint from object records and passes collisions and frames on to the code that
 * bursts the barrier and ends the level. The checkpoint object lists its pieces, and the ones that
 * can be broken point back to it, so a hit on one acts on them all. The sensor band finds its
 * squire by id at init; his contact begins the level's end, and after that cp_state chooses which
 * step runs each frame.
 */
#include "game/behavior/sensors.h"

#include <cstdlib>

#include "common/random.h"
#include "common/utils.h"
#include "game/behavior/bodies.h"
#include "game/behavior/world_of.h"
#include "game/game_object.h"
#include "game/level/level_end.h"
#include "game/world.h"
#include "objects/checkpoint.h"

namespace game::sensors {

namespace {

// --- the barrier ---

using Factory = json (*)();

void cpCenterCollision(GameObject& piece, const PhysicsEvent&) {
    // The link back is weak, so a piece may outlive its checkpoint; a hit then does nothing.
    auto cpObj = piece.state<PieceState>().cpRef.lock();
    if (!cpObj || cpObj->dead()) return;
    auto& cp = cpObj->state<CheckpointState>();
    // The flag sits on the checkpoint, which the centre and both end pieces share, so touching a
    // second piece neither repeats the crash sound nor bursts the barrier again.
    if (cp.skipCollision) return;
    if (piece.soundMgr) piece.soundMgr->playEffect("barrierCrash");
    // The burst is scheduled instead of being run inside the collision event.
    later(*cpObj, 10, burst);
    cp.skipCollision = true;
    piece.destroyed = true;
    // Whichever piece he meets first, the centre counts as broken, so that every piece that
    // watches it fades and goes; an end piece met first fades with them, as it no longer
    // watches.
    for (const auto& p : cp.objects)
        if (p->name == "cpCenter") p->destroyed = true;
    if (piece.name != "cpCenter" && piece.disappearEvent)
        worldOf(piece).addObjectEvent(piece.shared_from_this(), piece.disappearEvent);
}

void checkpointInit(GameObject& obj) {
    World& w = worldOf(obj);
    auto& cp = obj.state<CheckpointState>();
    // Starts from empty lists, so a repeated init does not keep pieces of an earlier barrier.
    cp = CheckpointState{};
    double L = obj.start_y;
    auto spawn = [&](Factory make, double x, double y, bool mirrored, bool watched,
                     bool listed = true) {
        json rec = make();
        rec["start_x"] = x;
        rec["start_y"] = y;
        if (mirrored) rec["xScale"] = -1;
        auto piece = w.initLoadObject(rec);
        if (!piece) return;
        // Listed pieces get debris further down. The sensor band is the one piece spawned
        // unlisted, so it gets none.
        if (listed) cp.objects.push_back(piece);
        if (watched) {
            piece->state<PieceState>().cpRef = obj.shared_from_this();
            piece->addObjectEventListener("collision", cpCenterCollision);
        }
    };
    spawn(objects::newCheckpointStrut, -140, L + 37, false, false);
    spawn(objects::newCheckpointEnd, -28, L, false, true);
    spawn(objects::newCheckpointChain, -100, L - 90, false, false);
    spawn(objects::newCheckpointCenter, 316, L, false, true);
    spawn(objects::newCheckpointStrut, 770, L + 37, true, false);
    spawn(objects::newCheckpointEnd, 660, L, true, true);
    spawn(objects::newCheckpointChain, 733, L - 90, true, false);
    // Its lower edge lies on the line.
    spawn(objects::newCheckpointSensor, 320, L - 75, false, false, false);

    // Coin piles and moneybag piles stand twice among the eight entries, which makes each of them
    // twice as likely as any other treasure. The draw below, 1 to 8 less 1, must be kept in step
    // with the table's length.
    static const Factory kTreasures[] = {
        objects::newCheckpointVase,         objects::newCheckpointChest,
        objects::newCheckpointCoinPile,     objects::newCheckpointCoinPile,
        objects::newCheckpointMoneybagPile, objects::newCheckpointMoneybagPile,
        objects::newCheckpointSkullCrown,   objects::newCheckpointSkullHelm};
    int n = treasureCount(w.cur_level);
    for (int i = 0; i < n; ++i) {
        Factory make = kTreasures[rnd::between(1, 8) - 1];
        json rec = make();
        rec["start_x"] = treasureX();
        rec["start_y"] = L + utils::num(rec, "y_offset", 0);
        if (auto piece = w.initLoadObject(rec)) cp.objects.push_back(piece);
    }
    // Comes after the treasures, so that they get debris as well as the barrier's pieces.
    for (size_t i = 0; i < cp.objects.size(); ++i) buildDebris(w, cp, *cp.objects[i]);
    if (obj.disp) obj.disp->isVisible = false;
}

void checkpointCleanUp(GameObject& obj) {
    // The pieces are the level's own objects and go with it.
    auto& cp = obj.state<CheckpointState>();
    cp.objects.clear();
    cp.childObjects.clear();
}

// --- the sensor band ---

void handleSensorCollision(GameObject& sensor, const PhysicsEvent& e) {
    auto& s = sensor.state<SensorState>();
    auto squire = s.cp_object.lock();
    // Reacts only to the very object found at init, and only while cp_collide still holds the
    // value init gave it. With no target found, the band ignores every contact.
    if (!s.cp_collide || !squire || e.other != squire.get() || *s.cp_collide != 2) return;
    World& w = worldOf(sensor);
    beginLevelEnd(w, sensor, s, *squire);
}

void sensorUpdate(GameObject& sensor, double dt) {
    auto& s = sensor.state<SensorState>();
    // Until cp_update is set, frames go to preparing the panel ahead of time. Afterwards one step
    // runs per frame, so a cp_state changed by a step is acted on in the next frame; a value not
    // listed here does nothing.
    if (!s.cp_update) {
        preparePanel(worldOf(sensor), s, dt);
        return;
    }
    auto squire = s.cp_object.lock();
    if (!squire) return;
    World& w = worldOf(sensor);
    if (s.cp_state == "PLAYER_FLOAT") {
        floatStep(w, s, *squire, dt);
    } else if (s.cp_state == "SHOW_SCORES") {
        panelStep(sensor, s, *squire, dt);
    } else if (s.cp_state == "FINISHED") {
        finishStep(w, s, *squire);
    }
}

void sensorInit(GameObject& sensor) {
    auto& s = sensor.state<SensorState>();
    s = SensorState{};
    std::string target = utils::str(sensor.data, "cp_target");
    // A missing or unknown cp_target leaves cp_object and cp_collide unset.
    if (auto found = target.empty() ? nullptr : worldOf(sensor).findObject(target)) {
        s.cp_object = found;
        s.cp_collide = 2;
    }
    s.cp_time = 1;
    sensor.data["cp_time"] = 1;
    bodies::setSensor(sensor, true);
    sensor.addObjectEventListener("collision", handleSensorCollision);
}

void sensorCleanUp(GameObject& sensor) {
    auto& s = sensor.state<SensorState>();
    // Replay on the panel, or the end of the run, while the panel shows.
    closePanel(s);
    dropNextPanel(s);
    // With these two emptied, a collision event that still arrives after the clean-up is ignored.
    s.cp_object.reset();
    s.cp_collide.reset();
    s.cp_dragon.reset();
    s.cume = 0;
    s.state.clear();
    s.cp_state.clear();
    s.cp_update = false;
}

}  // namespace

int treasureCount(int levelEntry) {
    // Whole-number division: entries 0 to 3 give 4 treasures, entry 4 gives 5 and entry 9 gives 6.
    return 4 + levelEntry / 4;
}

double treasureX() {
    int best = 0;
    for (int i = 0; i < 6; ++i) {
        int d = rnd::between(-12, 76);
        // Keeping the draw nearest 32 crowds treasures towards x 320 while the full range, -120 to
        // 760, stays possible. Draws of 70, 10 and 40 lie 38, 22 and 8 away, so 40 wins and gives
        // 400. The first draw is taken unconditionally, as the initial 0 is no draw and would beat
        // a 70. On a tie the earlier draw stays.
        if (i == 0 || std::abs(d - 32) < std::abs(best - 32)) best = d;
    }
    return best * 10.0;
}

const Behavior checkpoint{.init = checkpointInit, .cleanUp = checkpointCleanUp};
const Behavior checkpointSensor{
    .init = sensorInit, .update = sensorUpdate, .cleanUp = sensorCleanUp};

void registerEntries(BehaviorTable& table) {
    table.add("newSensors", "checkpoint", &checkpoint);
    table.add("newSensors", "checkpointSensor", &checkpointSensor);
}

}  // namespace game::sensors
