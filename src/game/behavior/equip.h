#pragma once
// The squire's equipment in play. The weapon strikes the dragon when it is close enough, by a
// quick long swipe down anywhere on the screen or through the weapon holder of the HUD: a few
// strikes a level, each knocking the dragon back or stunning it. The ride and the armor change the
// squire's speed, wind force, rune effects, bounce and mana once, when his behaviours start. The
// blast wave is the blast rune's shockwave, breaking every obstacle it meets.
#include <cstdint>
#include <optional>
#include <string>

#include "game/behavior.h"
#include "game/equipment.h"
#include "game/game_object.h"

namespace game::equip {

// How long after a strike its knock-back lands (platform time), and what makes a down-swipe.
inline constexpr double kKnockDelay = 550, kSwipeDownTime = 500, kSwipeDownLength = 300;

struct WeaponState {
    std::string weapon_name;
    std::optional<equipment::EquipmentItem> weapon_data;  // none for a key the catalogue lacks
    int uses = 0, uses_full = 0;                          // charges left in the level, and all
    std::weak_ptr<GameObject> weapon_target;              // the object named "dragon"
    bool inRange = false;          // the dragon is within reach, a charge is left, no stun runs
    bool swipe_fire = false;       // the weapon can strike now (the HUD shows it ready)
    bool weapon_disabled = false;  // strikes are refused; follows inRange frame by frame
    std::optional<uint64_t> weapon_start;  // platform ms at the latest touch start while enabled
    bool start_swipe = false;              // a strike is asked for at the next update
    bool stunned = false;
    std::optional<double> stun_cume;  // world ms since the stun began
    double preStunMaxSpeed = 0;       // the dragon's speed cap before the stun
};

// The weapon's state on the squire (the HUD reads it).
WeaponState& weaponState(GameObject& squire);
// The dragon's distance behind the squire in metres, unrounded, as the weapon's reach is measured.
double rangeTo(GameObject& squire, GameObject& dragon);
// The weapon holder's touch: asks for a strike unless the weapon is disabled or a knock-back is
// on its way.
void startSwipe(GameObject& squire);
// The end of the attack rig's run: the idle rig again and the dragon hurt.
void onAttackDone(GameObject& squire);

struct BlastWaveState {
    std::optional<double> blast_endy;  // above this y the wave is gone
    std::optional<HandlerId> handler;
    bool leaving = false;
};

extern const Behavior weapon, ride, armor, blastwave;

void registerEntries(BehaviorTable& table);

}  // namespace game::equip
