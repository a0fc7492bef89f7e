/*
 * Places a rune in the level and gives it to the squire on contact. pickupInit decides from the
 * saved record whether the rune is unlocked; only then does it get a glow and the collision
 * listener that runs take, while a locked one gets just its disabled image. Per-pickup state keeps
 * what pickupCleanUp must undo.
 */
#include "game/behavior/rune_pickup.h"

#include "common/utils.h"
#include "game/animator.h"
#include "game/behavior/player.h"
#include "game/behavior/player_rune.h"
#include "game/behavior/world_of.h"
#include "game/game_object.h"
#include "game/world.h"
#include "objects/rune_factory.h"

namespace game::obstacles {

namespace {

struct RunePickupState {
    bool enabled = false;  // its rune is unlocked
    std::shared_ptr<engine::Sprite> glow;
    engine::DisplayPtr image;
    std::optional<HandlerId> handler;
};

bool unlocked(const World* w, const std::string& key) {
    const json* pd = w ? w->player_data : nullptr;
    if (!pd || !pd->is_object()) return false;
    auto unlock = pd->find("unlock");
    // Each level of the record is checked before it is read, so a missing or malformed unlock
    // table counts as locked.
    if (unlock == pd->end() || !unlock->is_object()) return false;
    auto runes = unlock->find("rune");
    if (runes == unlock->end() || !runes->is_array()) return false;
    for (const auto& r : *runes)
        if (r.is_string() && r.get<std::string>() == key) return true;
    return false;
}

void take(GameObject& pickup, const PhysicsEvent& e) {
    if (e.phase != "began" || !e.other || pickup.dead()) return;
    auto squire = pickup.player.lock();
    // Other bodies touch the pickup too; only the squire it knows may take it.
    if (!squire || e.other != squire.get()) return;
    player::Squire& s = player::squire(*squire);
    if (s.held_rune) return;  // he passes through and it stays
    std::string key = utils::str(pickup.data, "rune_type");
    auto rec = objects::rune_factory::newRune(key);
    // A key the factory has no record for leaves the pickup lying there, without a sound.
    if (!rec) return;
    if (pickup.soundMgr) pickup.soundMgr->playEffect("runePowerUp");
    s.held_rune_name = key;
    // rune_ready is not set here, so pickup_handleTouch does not fire this rune yet.
    s.held_rune = std::move(rec);
    // Removal is deferred because this runs inside the pickup's own collision event; held_rune,
    // now set, already turns away a second contact.
    worldOf(pickup).delayKillObject(pickup.shared_from_this());
}

void pickupInit(GameObject& obj) {
    RunePickupState& p = obj.state<RunePickupState>();
    // Starts from a clean state, so no handler or picture from an earlier init is carried over.
    p = RunePickupState{};
    std::string key = utils::str(obj.data, "rune_type");
    p.enabled = !key.empty() && unlocked(obj.game, key);
    std::string img;
    if (p.enabled) {
        if (std::string sheet = utils::str(obj.data, "sprite"); !sheet.empty()) {
            p.glow = animator::spriteFactory(sheet).newSprite(obj.group.get());
            p.glow->xScale = p.glow->yScale = 2;
            p.glow->setFillColor(player::runeColorOf(key, 50));
            p.glow->blendMode = engine::BlendMode::Add;
            if (std::string anim = utils::str(obj.data, "default_anim"); !anim.empty())
                p.glow->play(anim);
            else
                p.glow->play();
        }
        // The id is kept because pickupCleanUp needs it to remove the listener.
        p.handler = obj.addObjectEventListener("collision", take);
        img = objects::rune_factory::getRuneImg(key);
    } else {
        img = objects::rune_factory::getRuneImgDisabled(key);
    }
    // Levels place no rune pickups; this is where the game puts one from its placed x.
    obj.setX(obj.start_x + 2000);
    if (!img.empty()) p.image = engine::newImage(obj.group.get(), img);
}

void pickupCleanUp(GameObject& obj) {
    RunePickupState& p = obj.state<RunePickupState>();
    if (p.glow) p.glow->removeSelf();
    if (p.image) p.image->removeSelf();
    p.glow.reset();
    p.image.reset();
    if (p.enabled && p.handler) obj.removeObjectEventListener("collision", *p.handler);
    p.handler.reset();
}

}  // namespace

const Behavior runePickup{.init = pickupInit, .cleanUp = pickupCleanUp};

void registerRunePickup(BehaviorTable& table) {
    table.add("obstacles", "runePickup", &runePickup);
}

}  // namespace game::obstacles
