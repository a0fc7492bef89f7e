#pragma once
// The world scripts: the intros that take the squire and the dragon out of the player's and the
// physics' hands, move them frame by frame, let the dragon snap at the squire and fall back to
// 15 metres, then give control back and slide the HUD in.
//   game_start_script   the opening of a run: the dragon swoops up behind the rising squire.
//   level_start_script  between two levels: the dragon charges up from below the screen, and
//                       the squire's mana, rune and weapon charges are refilled.
// Each keeps its own "PAUSED" state, because the world runs it also while paused.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/world.h"

namespace game::scripts {

// What the scripts ask of the squire's HUD and equipment, handed to the world in its services;
// each may be left empty.
struct SquireHooks {
    // The HUD off the screen at once, where its slide-out leaves it.
    std::function<void(GameObject& squire)> hudOffScreen;
    // The HUD slid back in.
    std::function<void(GameObject& squire)> hudSlideIn;
    // A held rune usable again and the weapon's charges full (between levels).
    std::function<void(GameObject& squire)> refill;
};
// The game's own hooks, which the services start with.
SquireHooks gameHooks();

// The vertical speed (points per second) of the squire or the dragon during level_start_script,
// and the squire's gravity scale that the checkpoint saves for the next level.
struct ScriptMotion {
    std::optional<double> ls_vy;
    std::optional<double> prevGravScale;
};

// The scripts' own fields, kept on the world they run in (one script runs at a time).
struct ScriptState {
    std::string es_state, ls_state, current_state;  // empty when no state
    double es_time = 2500, catchup_cume = 0, vel_y = -0.1;
    bool dragon_chomp = false;
    ObjectPtr player_obj, dragon_obj;
};
ScriptState& state(World& w);

extern const WorldScript game_start_script, level_start_script;

void registerScripts(std::map<std::string, const WorldScript*>& table);

}  // namespace game::scripts
