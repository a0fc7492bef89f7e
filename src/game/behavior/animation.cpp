/*
 * Runs timed effects and sprite objects from values in each object's data. The timed effects
 * gather dt in EffectState and hand the object to the world's delayed kill once their duration has
 * passed. A sprite object gets its factory in init but its sprite only at the first update, so
 * playAnimation and hide leave requests in SpriteState until then. Cleaning up lets go of the
 * sprite and then the factory, after which updates do nothing.
 */
#include "game/behavior/animation.h"

#include <algorithm>

#include "common/utils.h"
#include "engine/log.h"
#include "game/behavior/world_of.h"
#include "game/game_object.h"
#include "game/ports.h"
#include "game/world.h"

namespace game::animation {

namespace {

void kill(GameObject& obj) {
    worldOf(obj).delayKillObject(obj.shared_from_this());
}

// A missing or non-positive duration would divide by zero; such an effect is over at once.
void readDuration(GameObject& obj, EffectState& s) {
    s.ani_cume = 0;
    s.ani_duration = utils::num(obj.data, "ani_duration", 0);
    if (s.ani_duration <= 0) {
        engine::console("effect " + obj.name + " has no ani_duration; it ends at once");
        s.ani_duration = 0;
    }
}

void normalInit(GameObject& obj) {
    readDuration(obj, obj.state<EffectState>());
}

void normalUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<EffectState>();
    s.ani_cume += dt;
    // The test for zero is needed because the comparison is strict: a first update with dt 0 would
    // otherwise leave an effect without a duration alive.
    if (s.ani_cume > s.ani_duration || s.ani_duration == 0) kill(obj);
}

void splosionInit(GameObject& obj) {
    auto& s = obj.state<EffectState>();
    readDuration(obj, s);
    // Rates per millisecond that take the scale from 1 toward 11 and the alpha from 1 toward 0
    // over the whole duration. With a duration of 500 they are 0.02 and 0.002, so at 250 ms the
    // scale is 6 and the alpha 0.5.
    s.dScale = s.ani_duration > 0 ? 10 / s.ani_duration : 0;
    s.dAlpha = s.ani_duration > 0 ? 1 / s.ani_duration : 0;
}

void splosionUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<EffectState>();
    s.ani_cume += dt;
    if (s.ani_cume >= s.ani_duration) {
        kill(obj);
        return;
    }
    obj.group->alpha = std::max(1 - s.dAlpha * s.ani_cume, 0.0);
    obj.group->xScale = obj.group->yScale = 1 + s.dScale * s.ani_cume;
}

void spriteInit(GameObject& obj) {
    auto& s = obj.state<SpriteState>();
    std::string sheet = utils::str(obj.data, "sprite");
    if (sheet.empty())
        engine::console("sprite object " + obj.name + " names no sprite sheet");
    else
        s.spriteFactory = std::make_unique<engine::SpriteFactory>(sheet);
    s.startup = true;
    s.played = false;
}

void startPlaying(GameObject& obj, SpriteState& s, const std::string& sequence) {
    s.sprite_anim->play(sequence);
    if (s.playCallback) s.playCallback(obj);
}

void makeSprite(GameObject& obj, SpriteState& s) {
    // Cleared first, so the sprite is made once; spriteUpdate must call this before it touches
    // sprite_anim.
    s.startup = false;
    s.sprite_anim = s.spriteFactory->newSprite(obj.group.get());
    if (auto x = utils::optNum(obj.data, "offset_x")) s.sprite_anim->x = *x;
    if (auto y = utils::optNum(obj.data, "offset_y")) s.sprite_anim->y = *y;
    std::string first = utils::str(obj.data, "default_anim");
    if (first.empty())
        s.sprite_anim->play();
    else
        s.sprite_anim->play(first);
    // A waiting request overrides the default sequence started above. The exchange empties
    // pendingPlay before playCallback runs, so the callback finds no stale request.
    if (s.pendingPlay) startPlaying(obj, s, *std::exchange(s.pendingPlay, std::nullopt));
    if (s.pendingHide) s.sprite_anim->isVisible = false;
    // The body the object waited for, the size of the sprite's picture.
    if (auto phys = obj.data.find("physics");
        !obj.body && phys != obj.data.end() && phys->is_object() && obj.waitsForSprite(*phys))
        obj.body = worldOf(obj).services.physics->makeBody(obj, *phys);
}

void spriteUpdate(GameObject& obj, double) {
    auto& s = obj.state<SpriteState>();
    if (!s.spriteFactory) return;
    if (s.startup) makeSprite(obj, s);
    // The sprite stops in the zero-time frame that begins a pause and goes on after it.
    if (worldOf(obj).pause_soon >= 1) {
        s.sprite_anim->pause();
        // Clearing played makes the first update after the pause call play once; while the sprite
        // runs on, the flag keeps play from being called again every frame.
        s.played = false;
    } else if (!s.played) {
        s.sprite_anim->play();
        s.played = true;
    }
}

void spriteCleanUp(GameObject& obj) {
    auto& s = obj.state<SpriteState>();
    if (s.sprite_anim) {
        // The listeners go before the sprite is removed, and the sprite before the factory that
        // made it. Both pointers end up null, so a second call does nothing.
        s.sprite_anim->removeEventListeners();
        s.sprite_anim->removeSelf();
        s.sprite_anim.reset();
    }
    if (s.spriteFactory) s.spriteFactory->dispose();
    s.spriteFactory.reset();
}

}  // namespace

const Behavior normal{.init = normalInit, .update = normalUpdate};
const Behavior splosion{.init = splosionInit, .update = splosionUpdate};
const Behavior follow_player{};
const Behavior sprite{.init = spriteInit, .update = spriteUpdate, .cleanUp = spriteCleanUp};

// Before the sprite exists only the latest sequence asked for is kept, and playCallback waits with
// it until makeSprite.
void playAnimation(GameObject& obj, const std::string& sequence) {
    auto& s = obj.state<SpriteState>();
    if (s.sprite_anim)
        startPlaying(obj, s, sequence);
    else
        s.pendingPlay = sequence;
}

void hide(GameObject& obj) {
    auto& s = obj.state<SpriteState>();
    if (s.sprite_anim)
        s.sprite_anim->isVisible = false;
    else
        s.pendingHide = true;
}

void registerEntries(BehaviorTable& table) {
    table.add("animation", "normal", &normal);
    table.add("animation", "splosion", &splosion);
    table.add("animation", "follow_player", &follow_player);
    table.add("animation", "sprite", &sprite);
}

}  // namespace game::animation
