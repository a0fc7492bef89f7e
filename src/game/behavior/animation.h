#pragma once
// The effect behaviours: an explosion that grows and fades (splosion), an object that removes
// itself after a while (normal), an object that shows a sprite-sheet animation in step with the
// world's pause (sprite), and follow_player, which does nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sprite.h"
#include "engine/sprite_descriptor.h"
#include "game/behavior.h"

namespace game {
class GameObject;
}

namespace game::animation {

struct EffectState {
    double ani_cume = 0;
    double ani_duration = 0;
    double dScale = 0, dAlpha = 0;
};

struct SpriteState {
    std::unique_ptr<engine::SpriteFactory> spriteFactory;
    std::shared_ptr<engine::Sprite> sprite_anim;
    bool startup = true;
    bool played = false;
    // Asked of the sprite before its first update; carried out once it exists.
    std::optional<std::string> pendingPlay;
    bool pendingHide = false;
    // Set by the behaviour that drives the sprite; called after each playAnimation.
    std::function<void(GameObject&)> playCallback;
};

extern const Behavior normal, splosion, follow_player, sprite;

// Plays the named sequence on the object's sprite, then calls its playCallback.
void playAnimation(GameObject& obj, const std::string& sequence);
// Hides the object's sprite (the object stays visible).
void hide(GameObject& obj);

void registerEntries(BehaviorTable& table);

}  // namespace game::animation
