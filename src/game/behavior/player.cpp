/*
 * Keeps the squire's face, boost, mana and hazard effects up to date, all through one state struct
 * that squire() fills from the object's data on first use. Each frame the general update refreshes
 * the HUD and rig and reacts to the dragon's distance, the mana update refills wind mana and moves
 * the bar's mask, and the obstacles update advances one hazard timer and rewrites wind_max_speed.
 * A boost cuts across these: it raises the break value, clears hazards and recolours the bar. The
 * bar exists only once manaInit has found a HUD group, so code that touches it tests its pointers
 * first.
 */
#include "game/behavior/player.h"
#include "game/behavior/world_of.h"

#include <cmath>

#include "common/utils.h"
#include "config.h"
#include "engine/runtime.h"
#include "engine/services/native.h"
#include "game/animator.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/wind_state.h"
#include "game/break_value.h"
#include "game/constants.h"
#include "game/game_object.h"
#include "game/world.h"

namespace game::player {

namespace {

const engine::Color kTintRest = engine::Color::rgb(115, 225, 170);
const engine::Color kTintBoost = engine::Color::rgb(255, 175, 50);
constexpr double kMaskEmpty = 230, kMaskStep = 2.3;
constexpr const char* kManaFire = "art/player/HUD/mana_sprite/mana_sprite_sheet@0_5";
constexpr const char* kManaBubbles = "art/player/HUD/mana_sprite/mana_sprite_sheet_bubbles";

// A missing "vibrate" setting counts as off.
void vibrateIfOn(GameObject& obj) {
    if (utils::flag(worldOf(obj).services.shared(), "vibrate", false)) engine::native().vibrate();
}

// --- general: faces, boost, distance from the dragon ---

void generalInit(GameObject& obj) {
    Squire& s = squire(obj);
    s.look = obj.disp;
    buildRig(obj);
    buildWeaponIndicator(obj);
    s.face = "default";
    s.defaultMode = "normal";
    s.beingEaten = Eaten::No;
    obj.state<BreakValue>().break_val = 0;
    s.wr_boosting = false;
    s.webbed = s.mana_collected = 0;
    // The holder must exist before buildHud runs, because buildHud measures it to decide where the
    // progress track ends.
    buildWeaponHolder(obj);
    buildHud(obj);
    if (obj.game && obj.game->player_data && obj.game->player_data->is_object()) {
        json& pd = *obj.game->player_data;
        // Gives both counters a number to add to: a missing or non-numeric entry becomes 0, while
        // an existing number is kept.
        for (const char* key : {"knock", "death"})
            if (!pd.contains(key) || !pd[key].is_number()) pd[key] = 0;
    }
    updatePlayerImg(obj, "default");
    s.preCollision = player::preCollision;
}

// The HUD and rig are updated ahead of the early return, so they keep running during scripts and
// when no dragon is present.
void generalUpdate(GameObject& obj, double dt) {
    World* w = obj.game;
    Squire& s = squire(obj);
    updateHud(obj, dt);
    updateRig(obj, dt);
    auto dragon = obj.dragon.lock();
    // Only while a level is in play (not during the intro scripts).
    if (!w || !dragon || w->level_start_y == 0 || w->onScriptComplete) return;
    // World y grows downward, so the value is positive while the dragon is below him, shrinks as
    // it closes in and turns negative once it is above. A negative distance therefore counts as
    // worried too.
    s.metersFromDragon = (dragon->y() - obj.y()) / PIXELS_PER_METER;
    double worried = constants::get().PLAYER_WORRIED_DISTANCE;
    if (s.beingEaten == Eaten::No) {
        std::string mode = s.metersFromDragon < worried ? "worried" : "normal";
        // The face is requested only when the mode flips, not every frame. Both modes ask for
        // "default"; what differs is defaultMode, which is stored before the call.
        if (mode != s.defaultMode) {
            s.defaultMode = mode;
            updatePlayerImg(obj, "default");
        }
    } else if (s.beingEaten == Eaten::Caught) {
        updatePlayerImg(obj, "pain");
        vibrateIfOn(obj);
        // Moving on to Handled makes the pained face and the vibration happen once per catch.
        s.beingEaten = Eaten::Handled;
    }
}

void generalCleanUp(GameObject& obj) {
    cleanUpHud(obj);
    cleanUpRig(obj);
}

// --- mana ---

void manaInit(GameObject& obj) {
    Squire& s = squire(obj);
    s.wind_mana = s.wind_mana_start;
    s.regen_clock.reset();
    // The bar starts empty whatever the mana is, so it is seen to fill: from 230 down to about 0
    // at 2.3 a frame takes roughly 100 frames for full mana.
    s.mask_offset = kMaskEmpty;
    World* w = obj.game;
    if (!w || !w->gameHUD) return;
    auto* rt = &w->services.runtime;
    double cw = config::content().width, ch = config::content().height;
    double ox = rt->screenOriginX(), oy = rt->screenOriginY();
    // Bar coordinates: the group is drawn at twice their size, its origin the bottom-right.
    auto bar = engine::newGroup(w->gameHUD.get());
    bar->xScale = bar->yScale = 2;
    // Stays hidden until the first manaUpdate shows it.
    bar->isVisible = false;
    auto back = std::make_shared<engine::RectObject>(30, 200);
    back->setReferencePoint(engine::ReferencePoint::BottomRight);
    back->x = back->y = 0;
    back->alpha = 0;
    engine::newRect(bar.get(), -27.5, -200, 1, 200);  // the stroke
    // The fill's mask starts one stroke's width in, before the other pieces join the group.
    double maskX = bar->width();
    bar->insert(1, back);
    auto fill = animator::spriteFactory(kManaFire).newSprite(nullptr);
    bar->insert(2, fill);
    fill->play("Mana_Animation_Fire");
    fill->setReferencePoint(engine::ReferencePoint::BottomRight);
    fill->x = 3;
    fill->y = 0;
    fill->mask = engine::newMask("art/player/HUD/Mana_UI_Mask.png");
    fill->maskX = maskX;
    fill->maskY = kMaskEmpty;
    auto bubbles = animator::spriteFactory(kManaBubbles).newSprite(bar.get());
    bubbles->play("Mana_Animation_Bubbles");
    bubbles->setReferencePoint(engine::ReferencePoint::TopCenter);
    // x is the sprite's centre here, so subtracting half its width puts its right edge at fill->x
    // + 0.5, which is 3.5.
    bubbles->x = fill->x + 0.5 - bubbles->width() / 2;
    bubbles->y = -94;
    s.wind_tint = engine::newRect(bar.get(), -27, -200, 29, 200);
    s.wind_tint->alpha = 0.5;
    s.wind_tint->setFillColor(kTintRest);
    auto cap = [&](double x, double y, bool flipped) {
        auto img = engine::newImageRect(bar.get(), "art/ui/mana_cap.png", 32, 25);
        img->setReferencePoint(engine::ReferencePoint::CenterRight);
        img->x = x;
        img->y = y;
        if (flipped) img->yScale = -1;
        return img;
    };
    s.manaCap = cap(-4, -196, false);
    s.manaCap2 = cap(0, -3, true);
    // Bottom-right corner 8 points beyond the right edge, 210 above the bottom edge (not 150):
    // its lower cap then stands above the rune holder in that corner, not on it.
    bar->x = s.wind_mana_bar_slideInX = cw + std::abs(ox) + 8;
    bar->y = ch + std::abs(oy) - 210;
    s.wind_mana_bar = bar;
    s.wind_mana_fill_sprite = fill;
    s.wind_mana_bubbles_sprite = bubbles;
}

// The mask's offset shows the level; the bubbles ride on the fill's surface.
void showFill(Squire& s) {
    auto& fill = s.wind_mana_fill_sprite;
    if (!fill) return;
    fill->maskY = s.mask_offset;
    if (auto& b = s.wind_mana_bubbles_sprite) {
        // The offset pushes the surface down from the fill's top. With a fill 200 high, offset 0
        // gives y -205 and offset 115 gives -90, while offset 230 gives 25, which is below the -20
        // limit and hides the bubbles.
        b->y = fill->y - fill->height() + s.mask_offset - 5;
        b->isVisible = b->y <= -20;
    }
}

void pauseManaSprites(Squire& s, const World* w) {
    bool pausing = w && w->pause_soon >= 1;
    for (auto* sp : {s.wind_mana_fill_sprite.get(), s.wind_mana_bubbles_sprite.get()}) {
        if (!sp) continue;
        sp->setTimeScale(w ? w->time_scale : 1);
        // Pause and play are called only when the state flips. The flag is stored after the loop
        // so that both sprites are compared with the same earlier state.
        if (pausing && !s.manaSpritesPaused) sp->pause();
        if (!pausing && s.manaSpritesPaused) sp->play();
    }
    s.manaSpritesPaused = pausing;
}

void manaUpdate(GameObject& obj, double dt) {
    Squire& s = squire(obj);
    pauseManaSprites(s, obj.game);
    if (s.wind_mana_bar) s.wind_mana_bar->isVisible = true;
    // Regeneration stands still (not reset) while the wind control is off.
    if (!obj.state<controls::WindState>().wr_disabled) {
        // The clock is unset while mana is full. The frame that finds mana below 100 only starts
        // it at 0, and that frame's dt is not counted.
        if (s.regen_clock) {
            *s.regen_clock += dt;
            // With a recharge of 1 this adds half a point per second. Time beyond 1000 ms is
            // dropped, and the tick that reaches 100 or more unsets the clock until mana falls
            // again.
            if (*s.regen_clock >= 1000) {
                s.wind_mana += 0.5 * s.wind_mana_recharge;
                if (s.wind_mana < 100)
                    s.regen_clock = 0;
                else
                    s.regen_clock.reset();
            }
        } else if (s.wind_mana < 100) {
            s.regen_clock = 0;
        }
    }
    // The bar moves at most one percent of its span a frame.
    double target = manaMaskTarget(s.wind_mana);
    // Within one step the offset takes the target's exact value, so it settles there instead of
    // swinging around it.
    if (std::abs(s.mask_offset - target) > kMaskStep)
        s.mask_offset += s.mask_offset < target ? kMaskStep : -kMaskStep;
    else
        s.mask_offset = target;
    showFill(s);
}

void manaCleanUp(GameObject& obj) {
    Squire& s = squire(obj);
    if (s.wind_mana_bar) s.wind_mana_bar->removeSelf();
    // The resets matter as much as the removal: showFill and the boost functions decide by these
    // pointers whether there is a bar to draw on.
    s.wind_mana_bar.reset();
    s.wind_mana_fill_sprite.reset();
    s.wind_mana_bubbles_sprite.reset();
    s.wind_tint.reset();
    s.manaCap.reset();
    s.manaCap2.reset();
}

// --- obstacles: hazard effects and the speed cap ---

void obstaclesInit(GameObject& obj) {
    Squire& s = squire(obj);
    clearHazards(s);
    s.hazards.under_effect = false;
}

// Advances one effect timer; true while it runs on.
bool runTimer(GameObject& obj, std::optional<double>& t, double dt, double length,
              const char* firstFace, bool atOrAbove = false) {
    // t must hold a value. Exactly 0 marks an effect's first frame, so whoever starts an effect
    // stores 0 and the face is set once.
    if (*t == 0 && firstFace) updatePlayerImg(obj, firstFace);
    *t += dt;
    // The two tests differ only when the time lands on the length: at 1000 of 1000 the default
    // runs one more frame, while atOrAbove ends now. On the ending frame the caller gets false, so
    // the speed cap recovers in that same frame.
    bool over = atOrAbove ? *t >= length : *t > length;
    if (!over) return true;
    t.reset();
    updatePlayerImg(obj, "default");
    return false;
}

// Because the effects form one else-if chain, a later timer stands still while an earlier one
// runs: a fire effect begun during a bolt effect waits at its count and plays out afterwards.
void obstaclesUpdate(GameObject& obj, double dt) {
    Squire& s = squire(obj);
    HazardEffectState& h = s.hazards;
    const auto& c = constants::get();
    h.under_effect = false;
    // One effect at a time, the first present in this order.
    if (h.xbow_cume) {
        h.under_effect = runTimer(obj, h.xbow_cume, dt, c.XBOW_EFFECT_TIME, "pain");
        if (!h.under_effect && h.xbow_arrow) {
            h.xbow_arrow->removeSelf();
            h.xbow_arrow.reset();
        }
    } else if (h.axe_cume) {
        h.under_effect = runTimer(obj, h.axe_cume, dt, c.AXE_EFFECT_TIME, nullptr);
        // Without this the axe_hit branch below would take over on the next frame and hold the
        // effect again.
        if (!h.under_effect) h.axe_hit = false;
    } else if (h.axe_hit) {
        // A hit without a running axe_cume has no time limit here; it lasts until axe_cume is
        // started or the hazards are cleared.
        updatePlayerImg(obj, "pain");
        h.under_effect = true;
    } else if (h.fire_cume) {
        h.under_effect = runTimer(obj, h.fire_cume, dt, c.FIRE_EFFECT_TIME, "fire");
    } else if (h.cannon_cume) {
        h.under_effect = runTimer(obj, h.cannon_cume, dt, c.CANNON_EFFECT_TIME, "pain", true);
    } else if (h.web_cume) {
        if (*h.web_cume == 0) updatePlayerImg(obj, "pain");
        *h.web_cume += dt;
        // The web has no length of its own: it holds until web_hit is cleared elsewhere, and the
        // timer only feeds the speed cap below.
        if (!h.web_hit) {
            h.web_cume.reset();
            h.under_effect = false;
            updatePlayerImg(obj, "default");
        } else {
            h.under_effect = true;
        }
    }

    double world = obj.game ? obj.game->speedMultiplier : 1;
    if (h.under_effect && h.web_hit) {
        // The web's cap tightens with time: half speed at 0, 0.35 at half of WEB_FORCE_DELAY, and
        // 0.2 from the full delay on. A web hit whose timer is not set counts as time 0.
        double t = h.web_cume.value_or(0);
        s.wind_max_speed = c.PLAYER_MAX_SPEED * s.player_speed_multiplier *
                           std::max(0.5 - 0.3 * t / c.WEB_FORCE_DELAY, 0.2);
    } else if (h.under_effect) {
        s.wind_max_speed = c.PLAYER_MIN_SPEED * world;
    } else {
        s.wind_max_speed = c.PLAYER_MAX_SPEED * s.player_speed_multiplier * world;
    }
}

void obstaclesCleanUp(GameObject& obj) {
    Squire& s = squire(obj);
    if (s.hazards.xbow_arrow) s.hazards.xbow_arrow->removeSelf();
    s.hazards.xbow_arrow.reset();
}

}  // namespace

Squire& squire(GameObject& obj) {
    Squire& s = obj.state<Squire>();
    // Loads once, so later changes to these values in play are not overwritten by the data. A
    // missing tap force multiplier leaves the struct's own default.
    if (!s.loaded) {
        s.loaded = true;
        const json& d = obj.data;
        s.wind_force = utils::num(d, "wind_force", 5);
        if (auto f = utils::optNum(d, "player_tapForce_multiplier"))
            s.player_tapForce_multiplier = *f;
        s.player_speed_multiplier = utils::num(d, "player_speed_multiplier", 1);
        s.player_effect_multiplier = utils::num(d, "player_effect_multiplier", 1);
        s.wind_mana_start = s.wind_mana = utils::num(d, "wind_mana_start", 100);
    }
    return s;
}

// Mana 0 gives 230, 50 gives 115 and 100 gives about 0, so a smaller offset means a fuller bar.
double manaMaskTarget(double mana) {
    return kMaskEmpty - mana * kMaskStep;
}

void clearHazards(Squire& s) {
    HazardEffectState& h = s.hazards;
    h.xbow_cume.reset();
    h.axe_cume.reset();
    h.fire_cume.reset();
    h.cannon_cume.reset();
    h.web_cume.reset();
    h.axe_hit = h.web_hit = false;
    if (h.xbow_arrow) h.xbow_arrow->removeSelf();
    h.xbow_arrow.reset();
}

void updatePlayerImg(GameObject& obj, const std::string& mode) {
    static const char* const kFaces[] = {"pain", "default", "fire", "stare"};
    for (const char* f : kFaces) {
        if (mode != f) continue;
        squire(obj).face = mode;
        showFace(obj, mode);
    }
}

// Calling this during a boost does not add to it: the elapsed time returns to 0 and the new length
// and break value replace the old ones.
void startBoosting(GameObject& obj, std::optional<double> breakValue,
                   std::optional<double> durationMs) {
    Squire& s = squire(obj);
    s.wr_boosting = true;
    obj.state<BreakValue>().break_val = breakValue.value_or(1);
    s.wr_boost_dt = 0;
    s.wr_boost_dur = durationMs.value_or(1000);
    vibrateIfOn(obj);
    if (obj.soundMgr) obj.soundMgr->playEffect("speedBoost");
    SquireRig& r = rig(obj);
    // A rune's colours stay while its trigger effect runs.
    if (r.rune_complete) {
        if (s.wind_tint) s.wind_tint->setFillColor(kTintBoost);
        tintGlows(obj, kAuraBoost);
    }
    r.glow_dt = 0;
    if (r.glow) r.glow->isVisible = true;
    // A boost frees him from hazards. under_effect keeps its old value until the next
    // obstaclesUpdate, which then finds no effect and restores the full speed cap.
    clearHazards(s);
    updatePlayerImg(obj, "default");
}

void stopBoosting(GameObject& obj) {
    Squire& s = squire(obj);
    s.wr_boosting = false;
    obj.state<BreakValue>().break_val = 0;
    if (s.wind_tint) s.wind_tint->setFillColor(kTintRest);
    tintGlows(obj, kAuraRest, engine::Color::rgb(255, 255, 255));
    if (auto& glow = rig(obj).glow) glow->isVisible = false;
}

void preCollision(GameObject&, const PhysicsEvent& e) {
    // The setter may be empty, so it is tested before the call.
    if (e.setBounce) e.setBounce(0);
}

const Behavior general{.init = generalInit, .update = generalUpdate, .cleanUp = generalCleanUp};
const Behavior mana{.init = manaInit, .update = manaUpdate, .cleanUp = manaCleanUp};
const Behavior obstacles{
    .init = obstaclesInit, .update = obstaclesUpdate, .cleanUp = obstaclesCleanUp};
// These two have no callbacks; they are registered so that their names have an entry in the table.
const Behavior rune{};
const Behavior sprite{};

void registerEntries(BehaviorTable& table) {
    table.add("player", "general", &general);
    table.add("player", "mana", &mana);
    table.add("player", "obstacles", &obstacles);
    table.add("player", "rune", &rune);
    table.add("player", "sprite", &sprite);
}

}  // namespace game::player
