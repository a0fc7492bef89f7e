#pragma once
// The squire's look: two cut-out rigs (idle and strike) built from his armor, ride and weapon,
// the heads that show his faces on both rigs, the aura that turns with his flight, the boost
// glow and the rune trigger effect. Built and run by the player module's `general` entry.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "engine/sprite.h"
#include "game/animator.h"

namespace game {
class GameObject;
}

namespace game::player {

// One rig's head: the four faces and the burning head, one shown at a time.
struct RigHead {
    engine::GroupPtr group;
    engine::DisplayPtr normal, hurt, worried, stare;
    std::shared_ptr<engine::Sprite> fire;
};

struct SquireRig {
    engine::GroupPtr playerComp;  // idle rig, attack rig, rune trigger, its burst, aura
    AnimationPtr playerSprite, playerAttackSprite;
    RigHead headPlayer, headPlayerAttack;
    PartOffsetMap offsets;  // the armor's, with the weapon's nudge

    std::shared_ptr<engine::Sprite> playerAuraSprite;
    engine::DisplayPtr glow;
    double glow_dt = 0;

    AnimationPtr runeSprite;
    engine::DisplayPtr explosion;  // the rune trigger's burst
    bool rune_complete = true;
    std::optional<engine::Color> rune_color;  // of the rune last used
    double rune_dt_a = 0, rune_dt_b = 0;      // the effect's two clocks

    double prev_x = 0, prev_y = 0;
    double heading = 0;  // degrees clockwise from straight up
};

SquireRig& rig(GameObject& obj);

// The aura's colour at rest and while boosting; the glow and the push indicator share them.
inline const engine::Color kAuraRest = engine::Color::rgb(102, 255, 204);
inline const engine::Color kAuraBoost = engine::Color::rgb(200, 100, 0);

// Reads the rigs' records and timelines, so that the squire's first build finds them read.
void readRigAhead();
// Builds both rigs, the aura, the rune trigger and the glow into the squire.
void buildRig(GameObject& obj);
// Shows a face ("pain", "default", "fire", "stare") on both rigs.
void showFace(GameObject& obj, const std::string& face);
// The rune trigger effect, the heading, the aura and the glow for one frame of dt world ms.
void updateRig(GameObject& obj, double dt);
// Starts the rune trigger effect in the rune's colour.
void startRuneTrigger(GameObject& obj, engine::Color color);
// Tints the aura and the glow, and the push indicator (in the same colour unless given one).
void tintGlows(GameObject& obj, engine::Color c, std::optional<engine::Color> push = {});
// The push indicator white and the aura in its resting colour, as every level begins.
void restTints(GameObject& obj);
// Pauses or plays the aura with the world.
void pauseAura(GameObject& obj, bool paused);
void cleanUpRig(GameObject& obj);

// The heading of a move in degrees clockwise from straight up, 0 to 360; 0 for no move.
double headingOf(double dx, double dy);

}  // namespace game::player
