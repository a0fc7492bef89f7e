#pragma once
// The pieces of a level's end barrier: struts, end pieces, chains, the breakable centre, the
// sensor band, the treasures on the ledge and the debris they turn into. Each factory returns a
// fresh record. Every body is a static sensor of the piece category until the barrier bursts.
// Numbered pieces take their number from one of four counters that run for the whole process,
// so that two pieces never share a name.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace objects {

// The counters: structure pieces, shards, treasures and treasure debris.
extern int cpStructureGuid, cpShardGuid, cpTreasureGuid, cpTreasureChildGuid;

nlohmann::json newCheckpointEnd();
nlohmann::json newCheckpointStrut();
nlohmann::json newCheckpointChain();
nlohmann::json newCheckpointCenter();
nlohmann::json newCheckpointSensor();
nlohmann::json newCheckpointShard();
nlohmann::json newCheckpointVase();
nlohmann::json newCheckpointChest();
nlohmann::json newCheckpointMoneybagPile();
nlohmann::json newCheckpointCoinPile();
nlohmann::json newCheckpointSkullCrown();
nlohmann::json newCheckpointSkullHelm();
nlohmann::json newCoinParticle();
nlohmann::json newBrokenChain();
nlohmann::json newMoneybag();
nlohmann::json newOpenChest();
nlohmann::json newCheckpointBG();

// Every picture the barrier's pieces, treasures and debris can draw.
std::vector<std::string> checkpointPictures();

}  // namespace objects
