#pragma once
// The runes: one-shot powers the squire fires from his rune holder. Firing loads an invisible
// rune controller whose one behaviour is the entry of this module named by the rune's key. The
// controller arms for 500 ms of world time, then works on the squire, the dragon or the world
// for its duration and ends through its entry's cancel, which undoes what it changed and hands
// the controller to the deferred kills. The checkpoint cancels every running rune. A cancel is
// safe to repeat: only the first one undoes anything.
#include <optional>

#include "engine/display.h"
#include "engine/timer.h"
#include "game/behavior.h"

namespace game {
class GameObject;
}

namespace game::runes {

struct RuneState {
    // Arming.
    bool delay = false;
    double delay_dt = 0, delay_dur = 500;
    double effect = 1;  // the squire's effect multiplier when fired
    bool started = false, cancelled = false;
    engine::TimerId soundTimer = 0;  // "runeUse", 100 ms after firing

    double rune_breakboost_dt = 0, rune_breakboost_dur = 0, rune_breakboost_speed_increase = 0;
    double rune_boost_dt = 0, rune_boost_dur = 0, rune_boost_speed_increase = 0;
    std::optional<uint64_t> boostPreCollision;  // the squire's no-bounce listener while it runs
    double rune_accel_dt = 0, rune_accel_dur = 0;
    double rune_od_dt = 0, rune_od_dur = 0;
    double teleport_distance = 0;  // metres
    bool teleported = false;
    double rune_slowmo_dt = 0, rune_slowmo_dur = 0;
    std::shared_ptr<engine::RectObject> timeEffect;  // the dark veil
    double blast = 0, blast_dt = 0;
};

RuneState& runeState(GameObject& controller);

extern const Behavior breakboost, boost, accel, overdrive, teleport, slowmo, blast;

void registerEntries(BehaviorTable& table);

}  // namespace game::runes
