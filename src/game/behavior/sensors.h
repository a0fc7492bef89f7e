#pragma once
// The level's end (behaviour module newSensors). `checkpoint` builds the barrier across the
// shaft at its own line: struts, end pieces, chains, the breakable centre, the sensor band, the
// treasures and, hidden behind them, the debris they burst into when the squire first touches
// the centre or an end piece. `checkpointSensor` is the band: the squire's first entry stops the
// chase, scores the run, saves the record, floats him to the middle of the shaft, awards the
// end-of-level achievements, shows the score panel and, once it has closed, hands the world
// over to what comes next.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "game/behavior.h"

namespace game {
class GameObject;
}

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

// What the checkpoint shows its score panel with, and how it drives it. The panel's maker is
// installed by the panel's module. A panel is made empty: the band builds what every run of the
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
using ScorePanelMaker = std::function<std::shared_ptr<ScorePanel>()>;
void setScorePanelMaker(ScorePanelMaker make);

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

// The number of treasures at a level entry: 4 + entry / 4.
int treasureCount(int levelEntry);
// A treasure's x: ten times the draw nearest 32 of six from -12 to 76.
double treasureX();

extern const Behavior checkpoint, checkpointSensor;

void registerEntries(BehaviorTable& table);

}  // namespace game::sensors
