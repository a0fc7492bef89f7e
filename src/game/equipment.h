#pragma once
// The armory's four catalogues (data/game_data/weapons, ride, rune, armor): what the squire can
// carry, stand on, wear and keep ready. Each maps an item key to an EquipmentItem; a catalogue is
// read once, its names looked up in the text table as it is read, and shared by every reader.
#include <map>
#include <optional>
#include <string>

#include "game/ports.h"

namespace equipment {

enum class Category { Weapon, Ride, Rune, Armor };

struct EquipmentItem {
    std::string key;
    std::string name;  // already in the current language
    int tier = 0;
    int cost = 0;  // before the armory's price multiplier
    std::string icon;
    std::string type;     // "weapon", "ride", "rune" or "armor"
    std::string quality;  // "low", "medium" or "high"
    // Armor and ride.
    std::optional<double> speedAdj, bounceAdj, regenAdj, forceAdj, effectAdj;
    // Rune: one English sentence for the armory.
    std::string desc;
    // Weapon: strikes per level, reach in metres, and either knock-back (metres) or stun
    // (seconds).
    std::optional<int> uses;
    std::optional<double> range, knock, stun, blast;
};

using Catalogue = std::map<std::string, EquipmentItem>;

// The catalogue's module path ("data/game_data/weapons", ...) and its item type ("weapon", ...).
const char* modulePath(Category c);
const char* typeName(Category c);

// The catalogue, read on first use. Entries that break its rules (a wrong type, a tier below the
// category's first, an unknown quality, a weapon with both or neither of knock and stun, a
// missing stat) are left out with one console line each. The items' names are given in the
// language of the translator of the first use (the key itself without one).
const Catalogue& catalogue(Category c, const game::Translator& translate);
// The entry of a key, or null when the catalogue has none.
const EquipmentItem* find(Category c, const std::string& key, const game::Translator& translate);
// Reads every catalogue again at the next use (tests that change the language).
void clear();

}  // namespace equipment
