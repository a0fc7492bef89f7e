#pragma once
// What every behaviour the squire carries shares: one state struct, Squire, on his object, with
// what hazards tell him. Its own header, so that the parts of the squire (his HUD, his rig, his
// held rune) read it without including the behaviours that build and run them.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/sprite.h"
#include "game/animator.h"
#include "game/game_object.h"

namespace game {
class GameObject;
}

namespace game::player {

// Twenty points of world height make one metre of the chase.
inline constexpr double PIXELS_PER_METER = 20;

// What hazards tell the squire; timers count world milliseconds from 0, absent when not running.
struct HazardEffectState {
    std::optional<double> xbow_cume, axe_cume, fire_cume, cannon_cume, web_cume;
    bool axe_hit = false, web_hit = false;
    bool under_effect = false;
    engine::DisplayPtr xbow_arrow;  // the bolt stuck on the squire
};

enum class Eaten { No, Caught, Handled };

struct Squire {
    bool loaded = false;  // filled from the record on first use
    // From the record, raised by the ride, armor and runes.
    double wind_force = 5;
    std::optional<double> player_tapForce_multiplier;
    double player_speed_multiplier = 1, player_effect_multiplier = 1;

    // Mana.
    double wind_mana_start = 100, wind_mana = 100;
    double wind_mana_recharge = 1;  // 1 + the armor's regenAdj
    std::optional<double> regen_clock;
    double mask_offset = 230;  // the fill's mask: 230 empty, 0 full
    engine::GroupPtr wind_mana_bar;
    double wind_mana_bar_slideInX = 0;  // where the HUD's slide-in brings the bar back to
    std::shared_ptr<engine::Sprite> wind_mana_fill_sprite, wind_mana_bubbles_sprite;
    std::shared_ptr<engine::RectObject> wind_tint;
    engine::DisplayPtr manaCap, manaCap2;
    bool manaSpritesPaused = false;

    // Boost.
    bool wr_boosting = false;
    // The boost rune's pre-collision handler (no bounce while it runs), installed by general's
    // init; the rune adds it to the squire's listeners and takes it off again.
    PhysicsHandler preCollision;
    double wr_boost_dt = 0, wr_boost_dur = 1000;
    // What he breaks through lives in his object's BreakValue, the one field barriers read;
    // only startBoosting and stopBoosting write it.

    // Speed caps (points per second).
    double wind_max_speed = 800;
    std::optional<double> max_overdrive_speed;

    HazardEffectState hazards;

    // Faces.
    std::string face = "default";        // the head shown: pain, default, fire, stare
    std::string defaultMode = "normal";  // or "worried"
    Eaten beingEaten = Eaten::No;
    double metersFromDragon = 0;
    engine::DisplayPtr look;  // the squire's drawn body until the rig takes over

    // The held rune: the controller's record spawned at each use and its key (never cleared,
    // so a squire who holds one takes no other), and whether a tap on the holder fires it.
    std::optional<json> held_rune;
    std::string held_rune_name;
    bool rune_ready = false;
    bool isSlow = false;  // a slow-time rune exists

    // Per-level counters.
    int webbed = 0, mana_collected = 0;
    // The prisoner cages freed in this level, by id; the score panel empties it.
    std::vector<std::string> cage_get;
};

// The squire's shared state, read from his record the first time it is asked for.
Squire& squire(GameObject& obj);

}  // namespace game::player
