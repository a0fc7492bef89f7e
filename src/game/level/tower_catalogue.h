#pragma once
// The game's towers: the registry "data/game_data/towers" lists them by number, each entry naming
// the data module of its tower record, whose "stages" hold their level entries. Every lookup of
// a tower, a stage or a level entry by its numbers goes through here. Records are content: they
// are shared and never changed.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "game/level/level_address.h"

namespace level {

// The stage entry of a tower record (its "src", "name" and "levels"), and a level entry of that
// stage (its "src", "cinematic", "cages"); null when the tower has none at that number.
const nlohmann::json* stageEntry(const nlohmann::json& tower, int stage);
const nlohmann::json* levelEntry(const nlohmann::json& tower, int stage, int level);
// The stage's list of level entries; null when the stage has none.
const nlohmann::json* levelEntries(const nlohmann::json& tower, int stage);
int stageCount(const nlohmann::json& tower);
int levelCount(const nlohmann::json& tower, int stage);

// What an address names; null from the first record that is missing on.
struct LevelRecords {
    const nlohmann::json* tower = nullptr;
    const nlohmann::json* stage = nullptr;
    const nlohmann::json* level = nullptr;
};

class TowerCatalogue {
  public:
    using Translate = std::function<std::string(const std::string&)>;
    // The menus read the tower records as written. The world plays a copy of each whose stage
    // names went through `translate`: made by the first catalogue that asks, then shared.
    TowerCatalogue() = default;
    explicit TowerCatalogue(Translate translate) : translate_(std::move(translate)) {}

    int towerCount() const;
    // The tower record of that number; null when the registry has none.
    const nlohmann::json* tower(int number) const;
    LevelRecords resolve(LevelAddress address) const;
    // What of the address is missing, as the console says it ("tower 2 is not in the tower
    // registry", "stage 1 level 30 is not in the tower"); empty when it names a level.
    std::string missing(LevelAddress address) const;

  private:
    Translate translate_;
};

}  // namespace level
