/*
 * Puts the equipped rune into the squire's state and draws it in the holder, then turns a touch on
 * the holder into a running rune controller. The two steps are joined by held_rune and rune_ready:
 * the first sets both, and the use needs both but clears only rune_ready.
 */
#include "game/behavior/player_rune.h"

#include "common/utils.h"
#include "engine/services/analytics.h"
#include "game/animator.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/squire_hud_state.h"
#include "game/behavior/squire_state.h"
#include "game/behavior/world_of.h"
#include "game/game_object.h"
#include "game/world.h"
#include "objects/rune_factory.h"

namespace game::player {

namespace {

constexpr const char* kGlowSheet = "art/runes/rune_glow_sprite_sheet";

std::string equippedRune(const GameObject& squire) {
    const json* pd = squire.game ? squire.game->player_data : nullptr;
    // An empty key means no rune, and holdEquippedRune then leaves the state untouched.
    if (!pd || !pd->is_object() || !pd->contains("equip") || !(*pd)["equip"].is_object()) return {};
    return utils::str((*pd)["equip"], "rune");
}

}  // namespace

engine::Color runeColorOf(const std::string& key, double alpha) {
    auto c = objects::rune_factory::getRuneColor(key);
    return engine::Color::rgb(c[0], c[1], c[2], alpha);
}

void holdEquippedRune(GameObject& obj) {
    std::string key = equippedRune(obj);
    if (key.empty()) return;
    Squire& s = squire(obj);
    s.held_rune = objects::rune_factory::newRune(key);
    if (!s.held_rune) return;
    s.held_rune_name = key;
    s.rune_ready = true;
    SquireHud& h = hud(obj);
    // The rune is already held and ready here; without a holder group it only goes undrawn.
    if (!h.runep_ui) return;
    h.heldRuneSprite = animator::spriteFactory(kGlowSheet).newSprite(h.runep_ui.get());
    h.heldRuneSprite->x = 30;
    h.heldRuneSprite->y = 50;
    h.heldRuneSprite->xScale = h.heldRuneSprite->yScale = 3;
    h.heldRuneSprite->setFillColor(runeColorOf(key, 200));
    h.heldRuneSprite->blendMode = engine::BlendMode::Add;
    h.heldRuneSprite->play();
    h.heldRuneImg = engine::newImage(h.runep_ui.get(), objects::rune_factory::getRuneImg(key));
    h.heldRuneImg->x = 30;
    h.heldRuneImg->y = 50;
    h.heldRuneImg->xScale = h.heldRuneImg->yScale = 1.5;
}

bool pickup_handleTouch(GameObject& obj, const engine::TouchEvent& ev) {
    if (ev.phase != engine::TouchPhase::Began || obj.dead() || !obj.game) return false;
    Squire& s = squire(obj);
    // A touch refused here returns false and changes nothing, so the rune can still be used later.
    if (!s.rune_ready || obj.running_script || !s.held_rune) return false;
    World& w = *obj.game;
    engine::analytics().logEvent("RUNE USE " + s.held_rune_name, {{"location", levelTag(w)}});
    // The controller joins the running list, from which the rune's own end removes it.
    if (auto controller = w.dynamicLoadObject(*s.held_rune)) w.currentRunes.push_back(controller);
    engine::Color c = runeColorOf(s.held_rune_name);
    startRuneTrigger(obj, c);
    // Spent even if no controller was created. held_rune stays set here, so a pickup touched
    // afterwards still finds him holding one.
    s.rune_ready = false;
    SquireHud& h = hud(obj);
    h.rune_fadeOut = true;
    h.rune_fade_dt = 0;
    return true;
}

}  // namespace game::player
