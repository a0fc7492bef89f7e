/*
 * Turns a run's results into stars, unlock notices, coins, saved progress and award keys. Saved
 * progress nests tower, stage and level lists, and the small helpers at the top let the rest read
 * or extend them whether they are arrays or objects with number keys. The optional gain that
 * recordProgress returns has the form coinsEarned takes: empty for a first completion, otherwise
 * the metres over the old best.
 */
#include "game/scoring.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/constants.h"

namespace game::scoring {

namespace {

// Calls fn with every element of a saved list, which is an array (null where nothing was saved)
// or an object keyed by the numbers as text.
template <typename Fn>
void eachSaved(const json& list, Fn fn) {
    if (!list.is_array() && !list.is_object()) return;
    for (const auto& item : list)
        if (!item.is_null()) fn(item);
}

// The element at a 1-based index of a saved list, made (with nulls before it) when missing.
json& savedSlot(json& list, int index) {
    // On an object, operator[] inserts a null under a missing key, so both kinds of list hand back
    // a slot that can be written.
    if (list.is_object()) return list[std::to_string(index)];
    // Anything else, null included, is replaced by an empty array. Index 3 then pushes three nulls
    // and yields list[2]; the index must be at least 1.
    if (!list.is_array()) list = json::array();
    while (static_cast<int>(list.size()) < index) list.push_back(nullptr);
    return list[index - 1];
}

// The reference points into the list itself, so it must not be used after that list has grown.
json& savedList(json& list, int index) {
    json& slot = savedSlot(list, index);
    if (!slot.is_array() && !slot.is_object()) slot = json::array();
    return slot;
}

}  // namespace

int starsFor(double bestScore) {
    const auto& c = constants::get();
    if (bestScore >= c.SCORE_STAR_3) return 3;
    if (bestScore >= c.SCORE_STAR_2) return 2;
    if (bestScore >= c.SCORE_STAR_1) return 1;
    return 0;
}

int starTotal(const json& record) {
    int total = 0;
    // Indexing a const object needs the key to exist, so its presence is tested first.
    if (!record.is_object() || !record.contains("progress")) return 0;
    eachSaved(record["progress"], [&](const json& tower) {
        eachSaved(tower, [&](const json& stage) {
            eachSaved(stage, [&](const json& entry) {
                if (entry.is_object() && entry.contains("bestScore") &&
                    entry["bestScore"].is_number())
                    total += starsFor(entry["bestScore"].get<double>());
            });
        });
    });
    return total;
}

std::optional<UnlockNotice> unlockNotice(int starsBefore, int starsAfter) {
    static const std::pair<const char*, const char*> kLadders[] = {{"Weapon", "WEAPON_UNLOCK_REQS"},
                                                                   {"Ride", "RIDE_UNLOCK_REQS"},
                                                                   {"Rune", "RUNE_UNLOCK_REQS"},
                                                                   {"Armor", "ARMOR_UNLOCK_REQS"}};
    // Each match overwrites the one before, so the highest tier of the last ladder passed wins.
    // With steps at 5 and 10, going from 4 to 12 stars reports tier 2; going from 5 to 9 reports
    // nothing, since the lower bound is strict.
    std::optional<UnlockNotice> notice;
    for (const auto& [category, ladder] : kLadders) {
        const auto* reqs = constants::unlockReqs(ladder);
        if (!reqs) continue;
        for (size_t i = 0; i < reqs->size(); ++i)
            if (starsBefore < (*reqs)[i] && (*reqs)[i] <= starsAfter)
                notice = UnlockNotice{category, static_cast<int>(i + 1)};
    }
    return notice;
}

int coinsEarned(int distance, std::optional<int> netGain, double multiplier) {
    // The product is formed in double precision before the floor: 45 m at 1.4 pays 62.
    double product = std::floor(double(netGain ? *netGain : distance) * multiplier);
    if (!(product > 0)) return 0;  // NaN too
    // Casting a double beyond the int range is undefined, so large products stop at INT_MAX.
    return product >= double(INT_MAX) ? INT_MAX : static_cast<int>(product);
}

std::optional<int> recordProgress(json& record, int t, int s, int l, int distance,
                                  const json& cages) {
    // A null record becomes an object here; any other value that is not an object makes the json
    // library throw.
    json& progress = record["progress"];
    json& stage = savedList(savedList(progress, t), s);
    json& entry = savedSlot(stage, l);
    json runCages = cages.is_array() ? cages : json::array();
    if (!entry.is_object()) {
        entry = {{"bestScore", distance}, {"cages", runCages}};
        return std::nullopt;
    }
    double best = entry.contains("bestScore") && entry["bestScore"].is_number()
                      ? entry["bestScore"].get<double>()
                      : 0;
    // Reckoned in double precision and brought into the int range: a best from a hand-edited
    // record may be any number.
    double gain = std::clamp(distance - std::floor(best), double(INT_MIN), double(INT_MAX));
    // The old best is floored first: 50 m after a best of 45.7 gains 5. A shorter run gives a
    // negative gain, for which coinsEarned pays 0. NaN passes through clamp unchanged, so it is
    // caught before the cast.
    std::optional<int> netGain = std::isnan(gain) ? 0 : static_cast<int>(gain);
    if (distance > best) entry["bestScore"] = distance;
    const json* saved = entry.contains("cages") ? &entry["cages"] : nullptr;
    size_t savedCount = saved && (saved->is_array() || saved->is_object()) ? saved->size() : 0;
    // A list of equal length leaves the saved cages as they are.
    if (!saved || runCages.size() > savedCount) entry["cages"] = runCages;
    return netGain;
}

std::vector<std::string> endOfLevelAwards(const LevelEnd& e) {
    std::vector<std::string> keys;
    if (e.mana_collected && *e.mana_collected >= 10) keys.push_back("RHG");
    if (e.tower == 1) {
        static const std::pair<int, const char*> kLastLevels[] = {
            {2, "Rkt"}, {3, "RkR"}, {4, "Rkf"}, {5, "RkN"}};
        if (e.stage == 1 && e.level == 1)
            keys.push_back("RH4");
        else if (e.stage == 1 && e.level == 21)
            keys.push_back("Rk3");
        for (const auto& [stage, key] : kLastLevels)
            if (e.stage == stage && e.level == 20) keys.push_back(key);
    }
    // Two to 49 taps earn nothing here. The higher steps add to the lower ones: 120 taps earn Rk8
    // and Rkd.
    if (e.taps == 1) {
        keys.push_back("Rkz");
    } else if (e.taps >= 50) {
        keys.push_back("Rk8");
        if (e.taps >= 100) keys.push_back("Rkd");
        if (e.taps >= 200) keys.push_back("RkS");
    }
    double m = e.metersFromDragon;
    // These add up as well: 8 m earns all three near keys, while anything between 30 and 150 m
    // earns none.
    if (m <= 30) {
        keys.push_back("RkU");
        if (m <= 20) keys.push_back("Rk9");
        if (m <= 10) keys.push_back("RkQ");
    } else if (m >= 150) {
        keys.push_back("Rkp");
        if (m >= 225) keys.push_back("Rku");
        if (m >= 300) keys.push_back("Rkr");
    }
    // Ordered from the greatest down, because the loop stops at the first match: 3000 earns R0g
    // alone.
    static const std::pair<double, const char*> kKnock[] = {
        {10000, "R0d"}, {5000, "R08"}, {2500, "R0g"}, {1000, "R0i"}, {500, "R0N"}, {100, "R0f"}};
    for (const auto& [from, key] : kKnock)
        if (e.knock >= from) {
            keys.push_back(key);
            break;
        }
    if (e.webbed >= 3) keys.push_back("R0u");
    if (e.wind_mana >= 100)
        keys.push_back("R0R");
    else if (e.wind_mana >= 75)
        keys.push_back("R0t");
    else if (e.wind_mana >= 50)
        keys.push_back("R03");
    return keys;
}

}  // namespace game::scoring
