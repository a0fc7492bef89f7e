#pragma once
// What a contact does to an object: a barrier that its breaker (the squire) breaks when his
// break value reaches its material (conditional_breaker, and the same decision on plain
// collisions in conditional_breaker_sensor), and an object that a pusher knocks off and that
// stuns what it lands on (push_object).
#include <memory>
#include <optional>

#include "game/behavior.h"
#include "game/game_object.h"

namespace game::physics_bhvr {

struct BreakerState {
    std::weak_ptr<GameObject> con_break_object;
    bool con_break_collide = false;  // armed
    HandlerId listener = 0;
};

struct PushState {
    std::weak_ptr<GameObject> po_object;
    std::optional<int> po_collide;  // 2: waiting for the push, 1: for the landing
    std::optional<int> po_update;   // 2: falling and scaling, 1: stunning
    double po_cume = 0;             // seconds
    double push_obj_scale = 1, push_obj_time = 1, push_obj_stun = 1;
};

// A collision in the form every body's contacts are reported in, naming both objects.
struct PushContact {
    GameObject* object1 = nullptr;
    GameObject* object2 = nullptr;
};

extern const Behavior conditional_breaker, conditional_breaker_sensor, push_object;

// The barrier's decision before each contact of its body.
void preCollision(GameObject& obj, const PhysicsEvent& e);
// The sensor form's decision on each collision.
void handleCollision(GameObject& obj, const PhysicsEvent& e);
// The push object's reaction to a contact; nothing in the game connects it to one yet.
void collision(GameObject& obj, const PushContact& e);

void registerEntries(BehaviorTable& table);

}  // namespace game::physics_bhvr
