#pragma once
// The level's score as the checkpoint reckons it: stars of a saved best distance, the player's
// star total, the armory tier a completion opens, the coins it pays, the saved progress it
// updates, and the achievements its end earns. All of it is pure: it reads and changes only
// what it is given.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game::scoring {

using json = nlohmann::json;

// Stars of a saved best distance, each threshold counted when reached (75 m is two stars).
int starsFor(double bestScore);
// Stars of every saved level entry of every stage of every tower, the tutorial included.
int starTotal(const json& record);

// An armory tier newly reached: the category as the panel names it ("Weapon", "Ride", "Rune",
// "Armor") and the tier from 1.
struct UnlockNotice {
    std::string category;
    int tier = 0;
    bool operator==(const UnlockNotice&) const = default;
};
// The last tier passed, in the order weapon, ride, rune, armor, going from before to after
// stars; nothing when none was passed.
std::optional<UnlockNotice> unlockNotice(int starsBefore, int starsAfter);

// Coins for a run: the whole distance times the multiplier on a first completion (no netGain),
// else the metres gained over the previous best times it; rounded down and never below 0.
int coinsEarned(int distance, std::optional<int> netGain, double multiplier);

// Records a completion of tower t, stage s, level entry l in the record's progress, making the
// missing lists: a new entry takes the distance and the run's cages; an existing one keeps the
// greater distance and takes the run's cages only when it has none or the run's list is longer.
// Returns the distance minus the previous best, or nothing on a first completion.
std::optional<int> recordProgress(json& record, int t, int s, int l, int distance,
                                  const json& cages);

// What the end of a level reads for its achievements.
struct LevelEnd {
    int tower = 1, stage = 1, level = 1;
    std::optional<int> mana_collected;
    int taps = 0;
    double metersFromDragon = 0;
    double knock = 0;
    int webbed = 0;
    double wind_mana = 0;
};
// The keys earned at the end of a level, in the order they are awarded.
std::vector<std::string> endOfLevelAwards(const LevelEnd& end);

}  // namespace game::scoring
