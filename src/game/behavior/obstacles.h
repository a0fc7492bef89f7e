#pragma once
// The hazards and pickups of the tower: webs that hold the squire back, gusts and waterfalls that
// push him (obstacles_areas), magnets and swinging axes and magnets (obstacles_swing),
// flamethrowers, cannons and crossbows (obstacles_fire), and prisoners' cages and mana potions
// (obstacles_pickups). They reach the squire through his object (the field `player`) and tell
// him what they do through his hazard-effect state; his own obstacles behaviour turns that into
// faces and speed caps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/sprite.h"
#include "engine/sprite_descriptor.h"
#include "game/animator.h"
#include "game/behavior.h"
#include "game/game_object.h"

namespace game::obstacles {

struct WebState {
    HandlerId listener = 0;
};

// Gusts and waterfalls.
struct DirectionalState {
    double dir_x = 0, dir_y = 0, dir_duration = 100, dir_boost = 15;
    bool dir_enabled = false;
    std::optional<double> dir_cume;  // absent until the first push after entry
    HandlerId listener = 0;
    engine::DisplayPtr image;
    // Waterfalls.
    std::unique_ptr<engine::SpriteFactory> splashFactory;
    std::shared_ptr<engine::Sprite> splash;
    engine::DisplayPtr wave, wave2, wave3, wave4;
};

struct MagnetFieldState {
    std::weak_ptr<GameObject> mag_object;
    bool hasMagnet = false;  // a magnet was found at start
    double mag_mod = 0, mag_dur = 100;
    bool mag_enabled = false;
    std::optional<double> mag_cume;
    HandlerId listener = 0;
    // Rings.
    double animation_cume = 0, dAlpha = 0, dScale = 0;
    double maxScale = 2, minScale = 0.01, animationDuration = 1200;
    bool pull = false;
};

struct SwingState {
    std::weak_ptr<GameObject> swing_focal_object;
    double swing_angle = 0, swing_total = 0, swing_cume = 0;
    double start = 0, end = 0, duration = 1000, length = 0;
    std::optional<double> rotate_offset;
    bool rotate = false;
    bool fwd = true;     // swing_state "fwd", else "back"
    bool still = false;  // no swing between equal ends
};

struct AxeHeadState {
    HandlerId listener = 0;
};

struct FireState {
    // Flamethrower.
    std::weak_ptr<GameObject> firedisp_fire;
    bool firing = false;  // firedisp_state "firing", else "charging"
    double firedisp_cume = 0, fire_charge_time = 2000, fire_fire_time = 2000;
    // Fire field.
    std::weak_ptr<GameObject> fire_firedisp;
    bool fire_enabled = false, fire_inrange = false;
    HandlerId listener = 0;
    AnimationPtr flame;
};

struct CannonState {
    std::weak_ptr<GameObject> cannonshot;
    double cannon_cume = 0, cannon_fire_rate = 2000;
    double cannon_ball_xoffset = 0, cannon_ball_yoffset = 0;
    double cannon_ball_xvel = 0, cannon_ball_yvel = 0;
    HandlerId listener = 0;  // balls
};

struct XbowState {
    std::weak_ptr<GameObject> arrow[3], barrel[3];
    double xbow_cume[3] = {0, 0, 0};
    double timeOffset[3] = {0, 0, 0};
    double offset_x[3] = {24, 26, 28}, offset_y[3] = {-16, -1, 14};
    double xbow_fire_rate = 2000, xbow_arrow_xvel = 0, xbow_arrow_yvel = 0;
    HandlerId listener = 0;  // bolts
};

struct CageState {
    std::string id;  // empty when the name holds no digit
    bool bonus_hit = false;
    std::optional<double> bonus_cume;
    double bonus_duration = 1000;
    bool collected = false;  // handled once: later contacts do nothing
    HandlerId listener = 0;
    bool listening = false;
    engine::DisplayPtr full;
};

struct PotionState {
    bool collected = false;
    double fadeCume = 0, fadeDuration = 1000, da = 0.001;
    engine::DisplayPtr mana_broken;
    HandlerId listener = 0;
};

extern const Behavior web, directional, waterfall;
extern const Behavior magnet, magnet_field, magnet_field_ring, magnet_swinging, axe, swinging,
    axe_head;
extern const Behavior firedisp, fire, cannon, cannon_ball, xbow, xbow_arrow;
extern const Behavior bonusObject, magicRefill;

// Whether a cage with this id shows its prisoner, given the ids saved for the level's best run.
bool cageShowsPrisoner(const std::string& id, const std::vector<std::string>& savedCages);

void registerEntries(BehaviorTable& table);

// Shared by the hazard files.
namespace detail {
// The squire when the event's other object is him, else null.
GameObject* squireIn(GameObject& obj, const PhysicsEvent& e);
// Whether the squire breaks through material of this level (his break value set and at least it).
bool breaksThrough(GameObject& squire, double material);
// A buzz when the player has vibration on (the shared table's "vibrate").
void vibrate(GameObject& obj);
HandlerId listen(GameObject& obj, void (*fn)(GameObject&, const PhysicsEvent&));
void unlisten(GameObject& obj, HandlerId& id);
void playEffect(GameObject& obj, const char* key);
// An image of the object's own, hidden, at (x, y).
engine::DisplayPtr hiddenImage(GameObject& obj, const std::string& path, double x = 0,
                               double y = 0);
}  // namespace detail

}  // namespace game::obstacles
