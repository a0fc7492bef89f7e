#pragma once
// The level's end, driven by the checkpoint's behaviours (game/behavior/sensors.h): the barrier's
// debris and their burst, the squire's capture by the band, the run's scoring and save, his
// float to the middle of the shaft, the end-of-level awards, the score panel's timeline and, once
// it has closed, the hand-over of the world to what comes next.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"

namespace game {
class GameObject;
class World;
}  // namespace game

namespace game::sensors {

using json = nlohmann::json;

// The barrier's own fields, on the checkpoint object.
struct CheckpointState {
    std::vector<std::shared_ptr<GameObject>> objects;       // pieces and treasures, built order
    std::vector<std::shared_ptr<GameObject>> childObjects;  // the hidden debris
    bool skipCollision = false;                             // burst once
};

// On the centre and end pieces: their checkpoint; on debris: the kick kept for the burst.
struct PieceState {
    std::weak_ptr<GameObject> cpRef;
    double forceX = 0, forceY = 0;
};

// What the checkpoint shows its score panel with, and how it drives it. The panel's module hands
// its maker to the world's services. A panel is made empty: the band builds what every run of the
// level shows alike a share a frame while the level is played, puts it up hidden when the squire
// arrives and fills in the run's figures a share a frame from halfway through his float (building
// then whatever is missing), all of them by the time the float ends.
struct ScorePanel {
    engine::GroupPtr view;  // top-left at the background's corner
    // Builds the next share; false once everything shared by all runs is built.
    std::function<bool()> prepareStep;
    // Fills in the next share of the run's figures; false once all are in, when the size and
    // the buttons below are set.
    std::function<bool(const json& summary)> fillStep;
    double width = 0, height = 0;
    std::function<void(std::function<void()> onCancel)> animate;
    std::function<void()> cleanUp;  // runs once whoever calls it
    engine::DisplayPtr continueBtn, replayBtn;
};
// Makes the score panel; the world's services hold it.
using ScorePanelMaker = std::function<std::shared_ptr<ScorePanel>()>;

// The band's fields, on the sensor object.
struct SensorState {
    std::weak_ptr<GameObject> cp_object;
    std::optional<int> cp_collide;  // 2 armed, 1 after the capture, absent when inert
    double cp_time = 1;             // the float's length in seconds
    bool cp_update = false;
    std::string cp_state;  // "PLAYER_FLOAT", "SHOW_SCORES", "FINISHED"
    double cp_cume = 0;
    double cp_target_vel_y = -100, cp_target_vel_diff = 0;
    double cp_target_x = 0, cp_target_x_diff = 0;
    double cp_vel_y = -100;
    std::shared_ptr<GameObject> cp_dragon;
    int cp_dist_val = 0;
    std::optional<int> net_gain;
    int coins = 0;  // what the run added to the wallet
    json summary;   // the ScoreSummary the panel was made with
    engine::GroupPtr content;
    std::shared_ptr<ScorePanel> scoreDisplay;
    bool scoreDisplayFilled = false;  // the run's figures are in
    // The panel built ahead while the level is played, for the stage and level it names.
    std::shared_ptr<ScorePanel> nextDisplay;
    std::pair<int, int> nextDisplayFor{0, 0};
    bool nextDisplayBuilt = false;
    double armedMs = 0;  // level time since the band was armed
    std::string state;   // "WAIT", "FADEIN", "FADEOUT", "CLEANUP", "DONE"
    double cume = 0;
    bool floatStarted = false;
};

// The score summary handed to the panel.
json scoreSummary(int distance, std::optional<int> netGain, double multiplier,
                  const std::optional<std::pair<std::string, int>>& unlock);

// --- the barrier's debris ---

// The hidden debris a piece of the barrier bursts into, by the piece's childType.
void buildDebris(World& w, CheckpointState& cp, const GameObject& piece);
// The burst: the debris show and fly, the pieces fall or go.
void burst(GameObject& checkpointObj);

// --- the band's timeline ---

// While the band waits for the squire: from a second after it was armed, a share of the panel
// each frame, so that the frame of his arrival only puts it up.
void preparePanel(const World& w, SensorState& s, double dt);
// The squire's first entry into the armed band: stops the chase, scores the run, saves the
// record and puts the score panel up hidden; his float starts on the next update.
void beginLevelEnd(World& w, GameObject& sensor, SensorState& s, GameObject& squire);
// "PLAYER_FLOAT": the squire eases to the middle of the shaft; the awards at its end.
void floatStep(World& w, SensorState& s, GameObject& squire, double dt);
// "SHOW_SCORES": the panel waits, fades in, plays and fades out.
void panelStep(GameObject& sensor, SensorState& s, GameObject& squire, double dt);
// "FINISHED": the squire and the dragon move again and the world is handed over.
void finishStep(World& w, SensorState& s, GameObject& squire);
void closePanel(SensorState& s);
void dropNextPanel(SensorState& s);

}  // namespace game::sensors
