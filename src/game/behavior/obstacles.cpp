/*
 * Gives the hazard behaviours their common helpers and enters them in the table under "obstacles".
 * The helpers tell the squire from other colliders, test his break value, and start and stop
 * listening for collisions.
 */
#include "game/behavior/obstacles.h"

#include "common/utils.h"
#include "engine/services/native.h"
#include "game/behavior/world_of.h"
#include "game/break_value.h"
#include "game/ports.h"

namespace game::obstacles {

namespace detail {

GameObject* squireIn(GameObject& obj, const PhysicsEvent& e) {
    // Compared by identity. The pointer returned does not own the squire, so use it within the
    // event and do not store it.
    auto p = obj.player.lock();
    return p && e.other == p.get() ? p.get() : nullptr;
}

bool breaksThrough(GameObject& squire, double material) {
    // Equality is enough: a value of 2 breaks material 2 but not 3. A squire without a value
    // breaks nothing.
    const auto& bv = squire.state<BreakValue>().break_val;
    return bv && *bv >= material;
}

void vibrate(GameObject& obj) {
    if (utils::flag(worldOf(obj).services.shared(), "vibrate", false)) engine::native().vibrate();
}

HandlerId listen(GameObject& obj, void (*fn)(GameObject&, const PhysicsEvent&)) {
    return obj.addObjectEventListener("collision", fn);
}

void unlisten(GameObject& obj, HandlerId& id) {
    // An id of 0 means not listening, so calling this twice, or before listen, does no harm.
    if (id) obj.removeObjectEventListener("collision", id);
    id = 0;
}

void playEffect(GameObject& obj, const char* key) {
    if (obj.soundMgr) obj.soundMgr->playEffect(key);
}

engine::DisplayPtr hiddenImage(GameObject& obj, const std::string& path, double x, double y) {
    auto img = engine::newImage(obj.group.get(), path);
    // Null when the image could not be made; callers must allow for that.
    if (!img) return nullptr;
    img->x = x;
    img->y = y;
    img->isVisible = false;
    return img;
}

}  // namespace detail

void registerEntries(BehaviorTable& table) {
    // The behaviours are constants with static lifetime, so their addresses stay valid for the
    // whole run.
    const std::pair<const char*, const Behavior*> entries[] = {
        {"web", &web},
        {"directional", &directional},
        {"waterfall", &waterfall},
        {"magnet", &magnet},
        {"magnet_field", &magnet_field},
        {"magnet_field_ring", &magnet_field_ring},
        {"magnet_swinging", &magnet_swinging},
        {"axe", &axe},
        {"swinging", &swinging},
        {"axe_head", &axe_head},
        {"firedisp", &firedisp},
        {"fire", &fire},
        {"cannon", &cannon},
        {"cannon_ball", &cannon_ball},
        {"xbow", &xbow},
        {"xbow_arrow", &xbow_arrow},
        {"bonusObject", &bonusObject},
        {"magicRefill", &magicRefill},
    };
    for (const auto& [key, entry] : entries) table.add("obstacles", key, entry);
}

}  // namespace game::obstacles
