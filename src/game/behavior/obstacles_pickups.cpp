// What the squire seeks out: prisoners' cages, which stop the dragon and then hurt it, and mana
// potions.
#include <algorithm>
#include <cctype>

#include "common/utils.h"
#include "engine/services/analytics.h"
#include "game/achievements.h"
#include "game/behavior/animation.h"
#include "game/behavior/bodies.h"
#include "game/behavior/dragon.h"
#include "game/behavior/obstacles.h"
#include "game/behavior/player.h"
#include "game/behavior/world_of.h"
#include "game/constants.h"

namespace game::obstacles {

namespace {

using namespace detail;
using json = nlohmann::json;

// An element of a saved list by its 1-based index (lists and objects keyed "1", "2", ...).
const json* savedAt(const json& list, int index) {
    // Saved lists count from 1 while the array counts from 0, so index 1 reads the first element,
    // and 0 or anything past the size gives null instead of an out-of-range read.
    if (list.is_array())
        return index >= 1 && index <= static_cast<int>(list.size()) ? &list[index - 1] : nullptr;
    if (list.is_object()) {
        // In the object form the number itself is the key, so index 3 looks up "3" with no shift.
        auto it = list.find(std::to_string(index));
        return it == list.end() ? nullptr : &*it;
    }
    return nullptr;
}

// The cages saved for the level's best run so far.
std::vector<std::string> savedCages(const World& w) {
    std::vector<std::string> out;
    if (!w.player_data || !w.player_data->is_object()) return out;
    auto it = w.player_data->find("progress");
    if (it == w.player_data->end()) return out;
    const json* entry = &*it;
    // Each pass goes one level deeper, from tower to stage to level. A gap at any depth returns
    // the empty list, which cageShowsPrisoner treats as nobody freed yet.
    for (int i : {w.cur_tower, w.cur_stage, w.cur_level})
        if (!(entry = savedAt(*entry, i))) return out;
    if (!entry->is_object() || !entry->contains("cages")) return out;
    const json& cages = (*entry)["cages"];
    if (!cages.is_array()) return out;
    // Ids may be saved as text or as whole numbers. A saved 3 becomes "3", because cage ids are
    // compared as text; other kinds of value are skipped.
    for (const json& c : cages) {
        if (c.is_string())
            out.push_back(c.get<std::string>());
        else if (c.is_number_integer())
            out.push_back(std::to_string(c.get<long long>()));
    }
    return out;
}

// --- cage ---

void cageCollision(GameObject& obj, const PhysicsEvent& e) {
    if (e.phase != "began") return;
    GameObject* sq = squireIn(obj, e);
    if (!sq) return;
    auto& s = obj.state<CageState>();
    // Every touch counts: after the first the dragon is not stopped again, but the next update
    // hurts it at once (its clock has run out).
    s.bonus_hit = true;
    if (player::squire(*sq).isSlow) achievements::award(worldOf(obj).services.shared(), "Rki");
}

void cageInit(GameObject& obj) {
    auto& s = obj.state<CageState>();
    s.bonus_hit = false;
    s.bonus_cume.reset();
    s.bonus_duration = constants::get().BONUS_OBJ_TIME;
    // Touches are heard only if the cage has a live dragon at this point. The flag remembers that
    // choice, so cageCleanUp removes a listener only when one was added.
    s.listening = !obj.dragon.expired();
    if (s.listening) s.listener = listen(obj, cageCollision);
    auto digit = std::find_if(obj.name.begin(), obj.name.end(),
                              [](unsigned char c) { return std::isdigit(c); });
    // The id is just the first digit found in the object's name: "cage_3b" gives "3". A name
    // without digits leaves it empty, and then the cage is neither logged with an id nor added to
    // cage_get.
    s.id = digit == obj.name.end() ? "" : std::string(1, *digit);
    if (cageShowsPrisoner(s.id, savedCages(worldOf(obj))))
        s.full = engine::newImage(obj.group.get(), "art/obstacles/cage_full.png");
}

// Works in two stages told apart by bonus_cume. While it is empty, the first update after a touch
// stops the dragon and starts the clock; later updates add time until the duration has passed,
// then hurt the dragon.
void cageUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<CageState>();
    if (!s.bonus_hit) return;
    World& w = worldOf(obj);
    auto dragon = obj.dragon.lock();
    if (!s.bonus_cume) {
        playEffect(obj, "cageHit");
        engine::AnalyticsParams params;
        if (!s.id.empty()) params["cageID"] = s.id;
        engine::analytics().logEvent("CAGE COLLECTED " + levelTag(w), params);
        bodies::setBodyType(obj, "dynamic");
        if (dragon) {
            // Holds the dragon for the length of the wait. The expiry step below changes its mode,
            // resets its movement again and updates its speed.
            dragon::state(*dragon).max_speed = 0;
            dragon::resetMovement(*dragon);
        }
        // Zero here is not the same as empty: it marks the first stage as done, so the sound, the
        // log entry and the cage_get entry happen once per cage.
        s.bonus_cume = 0;
        if (auto sq = obj.player.lock(); sq && !s.id.empty())
            player::squire(*sq).cage_get.push_back(s.id);
        return;
    }
    *s.bonus_cume += dt;
    // The wait ends on the first update past the duration. With a duration of 100 and steps of 40
    // the clock reads 40, 80, 120, and the third step fires.
    if (*s.bonus_cume <= s.bonus_duration) return;
    if (dragon) {
        dragon::changeMode(*dragon, dragon::hurt);
        dragon::resetMovement(*dragon);
        dragon::updateSpeed(*dragon, w.speedMultiplier);
    }
    playEffect(obj, "weaponUse");
    s.bonus_hit = false;
}

void cageCleanUp(GameObject& obj) {
    auto& s = obj.state<CageState>();
    if (s.listening) unlisten(obj, s.listener);
    s.listening = false;
}

// --- potion ---

void potionCollision(GameObject& obj, const PhysicsEvent& e) {
    if (e.phase != "began") return;
    GameObject* sq = squireIn(obj, e);
    auto& s = obj.state<PotionState>();
    // Every touch that starts while the bottle is still there refills and counts, the ones
    // during its fade too.
    if (!sq) return;
    playEffect(obj, "magicPowerUp");
    auto& p = player::squire(*sq);
    // Mana is capped at 100: with a refill of 25, 90 becomes 100 and not 115.
    p.wind_mana = std::min(100.0, p.wind_mana + constants::get().MAGIC_REFILL_AMOUNT);
    // Starts the fade in potionUpdate. Later touches do not reset fadeCume, so they cannot prolong
    // it.
    s.collected = true;
    animation::hide(obj);
    ++p.mana_collected;
    if (s.mana_broken) s.mana_broken->isVisible = true;
    if (p.isSlow) achievements::award(worldOf(obj).services.shared(), "Rkg");
}

void potionInit(GameObject& obj) {
    auto& s = obj.state<PotionState>();
    s.listener = listen(obj, potionCollision);
    s.fadeCume = 0;
    s.fadeDuration = 1000;
    // Alpha lost per unit of dt: 1 / 1000 is 0.001, so a step of 16 takes off 0.016.
    s.da = 1 / s.fadeDuration;
    s.collected = false;
    s.mana_broken = hiddenImage(obj, "art/obstacles/mana_broken.png");
    // Multiplies the scale the group already has, so 0.5 becomes 0.8 rather than 1.6.
    obj.group->xScale *= 1.6;
    obj.group->yScale *= 1.6;
}

void potionUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<PotionState>();
    if (!s.collected) return;
    s.fadeCume += dt;
    if (s.fadeCume <= s.fadeDuration)
        obj.group->alpha = std::max(obj.group->alpha - s.da * dt, 0.0);
    else
        worldOf(obj).delayKillObject(obj.shared_from_this());
}

void potionCleanUp(GameObject& obj) {
    unlisten(obj, obj.state<PotionState>().listener);
}

}  // namespace

bool cageShowsPrisoner(const std::string& id, const std::vector<std::string>& saved) {
    // A prisoner already freed in the best run stays free; the others wait in their cages.
    return std::find(saved.begin(), saved.end(), id) == saved.end();
}

const Behavior bonusObject{.init = cageInit, .update = cageUpdate, .cleanUp = cageCleanUp};
const Behavior magicRefill{.init = potionInit, .update = potionUpdate, .cleanUp = potionCleanUp};

}  // namespace game::obstacles
