/*
 * Installs hooks on objects and carries out the ends they bring. For planks, fall and disappear,
 * the init only stores a function in destroyEvent or disappearEvent, and nothing happens until
 * that event is run, for instance when destroywithUpdate queues it on the world. Debris and linked
 * objects work from their update instead. Fade times and links live in the object's own state, so
 * init must run before the update or event that reads them.
 */
#include "game/behavior/destroyable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/behavior/bodies.h"
#include "game/behavior/world_of.h"
#include "game/game_object.h"
#include "game/world.h"
#include "objects/stone_chunk.h"
#include "objects/wood_chunk.h"

namespace game::destroyable {

namespace {

constexpr double kContentHeight = 960;

// --- planks ---

// Four chunks along the plank, 25 and 75 points either side of its centre, turned like it.
void burst(GameObject& plank, nlohmann::json (*newChunk)()) {
    // The offset d is measured along the plank, so at rotation 0 the chunks lie from x - 75 to x +
    // 75 on one height, and at 90 the cosine is 0 and the sine 1, which stacks them from y - 75 to
    // y + 75.
    World& w = worldOf(plank);
    double rot = plank.group->rotation;
    double c = std::cos(rot * std::numbers::pi / 180), s = std::sin(rot * std::numbers::pi / 180);
    for (double d : {-75.0, -25.0, 25.0, 75.0}) {
        nlohmann::json rec = newChunk();
        rec["start_x"] = plank.x() + d * c;
        rec["start_y"] = plank.y() + d * s;
        rec["rotation"] = rot;
        w.dynamicLoadObject(rec);
    }
    bodies::setSensor(plank, true);
    w.delayKillObject(plank.shared_from_this());
}

void woodDestroy(GameObject& plank) {
    if (onScreen(worldOf(plank).world_y, plank.y()) && plank.soundMgr)
        plank.soundMgr->playEffect("barrierCrash");
    burst(plank, objects::newWoodChunk);
}

void stoneDestroy(GameObject& plank) {
    // Unlike wood, stone ignores the event unless the destroyed flag is already set;
    // destroywithUpdate sets it before queuing.
    if (!plank.destroyed) return;
    burst(plank, objects::newStoneChunk);
}

void woodInit(GameObject& obj) {
    obj.destroyEvent = woodDestroy;
}
void stoneInit(GameObject& obj) {
    obj.destroyEvent = stoneDestroy;
}

// --- fading ---

// disappear_delay and fade_duration, the fade defaulting to the delay.
FadeState& readFade(GameObject& obj) {
    auto& s = obj.state<FadeState>();
    s.disappear_cume = 0;
    s.disappear_delay = utils::optNum(obj.data, "disappear_delay");
    s.fade_duration = utils::optNum(obj.data, "fade_duration");
    // The test is for a missing value, not for zero: a delay of 500 alone gives a fade of 500,
    // while a fade given as 0 stays 0.
    if (!s.fade_duration && s.disappear_delay) s.fade_duration = s.disappear_delay;
    return s;
}

void removeAsSensor(GameObject& obj) {
    bodies::setSensor(obj, true);
    worldOf(obj).delayKillObject(obj.shared_from_this());
}

void chunkInit(GameObject& obj) {
    auto& s = readFade(obj);
    // Without a fade length a chunk would fade at an endless rate; it goes at once instead.
    if (!s.fade_duration || *s.fade_duration <= 0) {
        engine::console("debris " + obj.name + " has no fade_duration; removed at once");
        s.fade_duration = 0;
    }
    // Alpha lost per millisecond: a fade of 500 gives 0.002, so a step of 16 ms takes 0.032.
    s.da = *s.fade_duration > 0 ? 1 / *s.fade_duration : 0;
}

void chunkUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<FadeState>();
    double delay = s.disappear_delay.value_or(0), fade = s.fade_duration.value_or(0);
    s.disappear_cume += dt;
    // With a delay of 300 and a fade of 500 the chunk keeps its alpha up to 300 ms, fades until
    // 800 and is then removed. The step that crosses the delay subtracts its whole dt, so alpha
    // can reach zero slightly early and is held there.
    if (s.disappear_cume >= delay + fade) {
        removeAsSensor(obj);
    } else if (s.disappear_cume > delay) {
        obj.group->alpha = std::max(obj.group->alpha - s.da * dt, 0.0);
    }
}

void disappearStart(GameObject& obj) {
    auto* rt = &runtimeOf(obj);
    const auto& s = obj.state<FadeState>();
    engine::TweenOptions opts;  // the tweens' own length when the record gives none
    if (s.fade_duration) opts.time = *s.fade_duration;
    if (s.disappear_delay) opts.delay = *s.disappear_delay;
    // A weak pointer, so that a running tween does not keep the object alive.
    std::weak_ptr<GameObject> weak = obj.shared_from_this();
    opts.onComplete = [weak](engine::DisplayObject&) {
        // A fade that ends after its object was killed changes nothing.
        auto o = weak.lock();
        if (!o || o->dead()) return;
        bodies::setSensor(*o, true);
        worldOf(*o).delayKillObject(o);
    };
    rt->transitionTo(obj.group, {{engine::Prop::Alpha, 0}}, std::move(opts));
}

void disappearInit(GameObject& obj) {
    readFade(obj);
    obj.disappearEvent = disappearStart;
}

// --- destroyed with others ---

void destroywithInit(GameObject& obj) {
    auto& s = obj.state<DestroyWithState>();
    s.destroywith_objs.clear();
    const nlohmann::json names = obj.data.value("destroywith_names", nlohmann::json::array());
    if (!names.is_array()) {
        engine::console("destroywith_names of " + obj.name + " is not a list of names");
        return;
    }
    // Names are resolved once, here, so a linked object must already be in the world; names not
    // found are dropped without a message.
    for (const auto& n : names)
        if (n.is_string())
            if (auto found = worldOf(obj).findObject(n.get<std::string>()))
                s.destroywith_objs.push_back(found);
}

void destroywithUpdate(GameObject& obj, double) {
    if (obj.destroyed) return;
    auto& s = obj.state<DestroyWithState>();
    for (const auto& other : s.destroywith_objs) {
        if (!other->destroyed) continue;
        // Setting the flag first makes this run once, and lets links chain: an object tied to this
        // one sees the flag in its own update. The hooks are queued, not called here.
        obj.destroyed = true;
        bodies::setSensor(obj, true);
        World& w = worldOf(obj);
        auto self = obj.shared_from_this();
        if (obj.disappearEvent) w.addObjectEvent(self, obj.disappearEvent);
        if (obj.destroyEvent) w.addObjectEvent(self, obj.destroyEvent);
        return;
    }
}

void destroywithCleanUp(GameObject& obj) {
    // Two objects that name each other hold each other alive through these pointers until the list
    // is emptied.
    obj.state<DestroyWithState>().destroywith_objs.clear();
}

// --- falling ---

void fallDestroy(GameObject& obj) {
    // Nothing is removed here: the object stays and falls. As a sensor it passes through what it
    // meets, and the dynamic type lets gravity act on it. Without a shattered image it keeps its
    // look.
    if (auto& shattered = obj.state<ShatteredLook>().shatteredImage) {
        if (obj.disp) obj.disp->isVisible = false;
        shattered->isVisible = true;
        shattered->alpha = 1;
    }
    bodies::setSensor(obj, true);
    bodies::setBodyType(obj, "dynamic");
    bodies::setGravityScale(obj, 1);
}

void fallInit(GameObject& obj) {
    obj.destroyEvent = fallDestroy;
}

}  // namespace

bool onScreen(double worldY, double y) {
    return worldY < y && y < worldY + kContentHeight;
}

const Behavior woodplank{.init = woodInit};
const Behavior stoneplank{.init = stoneInit};
const Behavior fall{.init = fallInit};
const Behavior destroywith{
    .init = destroywithInit, .update = destroywithUpdate, .cleanUp = destroywithCleanUp};
const Behavior disappear{.init = disappearInit};
const Behavior chunkDisappear{.init = chunkInit, .update = chunkUpdate};

void registerEntries(BehaviorTable& table) {
    table.add("destroyable", "woodplank", &woodplank);
    table.add("destroyable", "stoneplank", &stoneplank);
    table.add("destroyable", "fall", &fall);
    table.add("destroyable", "destroywith", &destroywith);
    table.add("destroyable", "disappear", &disappear);
    table.add("destroyable", "chunkDisappear", &chunkDisappear);
}

}  // namespace game::destroyable
