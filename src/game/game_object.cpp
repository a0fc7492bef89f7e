/*
 * Builds a game object from a JSON record and runs its behaviours. init stores the record and
 * applies the keys it knows to the display group and the fields; buildObject then lays the class
 * record over them and makes the picture, mask, body and start position. Behaviours start
 * separately, in initBhvr, and later operations reach their hooks through eachEntry. Physics
 * events take their own path, through dispatchPhysicsEvent to the listeners registered under the
 * event's name. cleanUp runs the last hooks and lets go of what the object holds.
 */
#include "game/game_object.h"

#include <set>

#include "common/shapes.h"
#include "common/utils.h"
#include "engine/log.h"
#include "game/content.h"
#include "game/services.h"
#include "game/world.h"

namespace game {

namespace {

engine::BlendMode blendFrom(const json& data) {
    return utils::str(data, "blendMode") == "add" ? engine::BlendMode::Add
                                                  : engine::BlendMode::Normal;
}

}  // namespace

// Null when the module or the key is unknown, and callers then skip the behaviour. The static set
// holds the module names already reported, so fifty objects naming the same unknown module give
// one console line.
const Behavior* entryFor(const BehaviorRef& ref) {
    const BehaviorTable& table = behaviors();
    if (!table.hasModule(ref.type)) {
        static std::set<std::string> reported;
        if (reported.insert(ref.type).second)
            engine::console("behaviour module '" + ref.type + "' does not exist yet; skipped");
        return nullptr;
    }
    return table.find(ref.type, ref.key);
}

GameObject::GameObject() : group(engine::newGroup()) {}

GameObject::~GameObject() {
    // cleanUp may have removed the group already; this covers an object dropped without it.
    if (group && !group->removed()) group->removeSelf();
}

// The order matters: init reaches the physics and audio services through home, and makeBody takes
// a weak pointer to the object, which works only once a shared pointer owns it.
ObjectPtr GameObject::create(const json& record, World& home) {
    ObjectPtr obj(new GameObject());
    obj->home = &home;
    obj->init(record);
    return obj;
}

ObjectPtr GameObject::create(json&& record, World& home) {
    ObjectPtr obj(new GameObject());
    obj->home = &home;
    obj->init(std::move(record));
    return obj;
}

void GameObject::init(const json& rec) {
    if (!rec.is_object()) return;
    bhvrs.clear();
    loadData(rec);
    finishInit();
}

void GameObject::init(json&& rec) {
    if (!rec.is_object()) return;
    bhvrs.clear();
    // Only a fresh object is made this way: what loadData does for one, without its copy.
    data = std::move(rec);
    // Reads from data because rec has been moved from by now.
    for (auto it = data.begin(); it != data.end(); ++it) applyField(it.key(), it.value());
    finishInit();
}

void GameObject::finishInit() {
    buildObject();
    // These are the object's own handlers, which behaviours can add from initBhvr on. The engine
    // world's collision listeners, added while the body was made, are not touched.
    listeners_.clear();
    bhvr_paused = false;
    running_script = false;
    soundMgr = home->services.audio;
}

// A value of the wrong kind leaves the field as it was, and a key not named here has no effect
// beyond its place in data.
void GameObject::applyField(const std::string& key, const json& v) {
    auto number = [&](auto setter) {
        if (v.is_number()) setter(v.get<double>());
    };
    engine::Group& g = *group;
    if (key == "x")
        number([&](double d) { g.x = d; });
    else if (key == "y")
        number([&](double d) { g.y = d; });
    else if (key == "xScale")
        number([&](double d) { g.xScale = d; });
    else if (key == "yScale")
        number([&](double d) { g.yScale = d; });
    else if (key == "alpha")
        number([&](double d) { g.alpha = d; });
    else if (key == "rotation")
        number([&](double d) { g.rotation = d; });
    else if (key == "isVisible" && v.is_boolean())
        g.isVisible = v.get<bool>();
    else if (key == "name" && v.is_string())
        name = v.get<std::string>();
    else if (key == "layer")
        number([&](double d) { layer = d; });
    else if (key == "groupID" && v.is_string())
        groupID = v.get<std::string>();
    else if (key == "scroll_factor")
        number([&](double d) { scroll_factor = d; });
    else if (key == "bhvrs" && v.is_array()) {
        // Replaces the list: a class record that names behaviours takes the place of the object's
        // own, it does not add to them.
        bhvrs.clear();
        for (const auto& r : v) bhvrs.push_back({utils::str(r, "type"), utils::str(r, "key")});
    }
}

void GameObject::loadData(const json& rec) {
    if (!rec.is_object()) return;
    // A fresh object takes the whole record in one copy, without a lookup per key.
    if (data.is_null() || data.empty()) {
        data = utils::copyTable(rec);
        for (auto it = rec.begin(); it != rec.end(); ++it) applyField(it.key(), it.value());
        return;
    }
    // Merges by top-level key. An object with x 5 and alpha 1 under a class with alpha 0.5 ends
    // with x 5 and alpha 0.5, while a nested record such as physics is replaced whole.
    for (auto it = rec.begin(); it != rec.end(); ++it) {
        data[it.key()] = utils::copyTable(it.value());
        applyField(it.key(), it.value());
    }
}

// A radius in the body record sets the size without a picture, so a sprite object that has one
// gets its body at once.
bool GameObject::waitsForSprite(const json& physicsRec) const {
    if (disp || !utils::has(data, "sprite")) return false;
    auto bodyRec = physicsRec.find("body");
    return bodyRec == physicsRec.end() || !bodyRec->is_object() || !bodyRec->contains("radius");
}

void GameObject::buildObject() {
    // Class record: its fields are laid over the object's own.
    if (utils::has(data, "class") && utils::has(data, "class_file")) {
        const json& classes = content::load("data/" + utils::str(data, "class_file"));
        std::string cls = utils::str(data, "class");
        if (classes.is_object() && classes.contains(cls)) loadData(classes[cls]);
    }
    // Image, else the shape.
    if (utils::has(data, "img")) {
        std::string img = utils::str(data, "img");
        // The size counts only when both numbers are given; with img_w alone the picture is made
        // without a set size.
        auto w = utils::optNum(data, "img_w"), h = utils::optNum(data, "img_h");
        std::shared_ptr<engine::ImageObject> image =
            (w && h) ? engine::newImageRect(nullptr, img, *w, *h) : engine::newImage(nullptr, img);
        // A picture that is missing or does not decode is reported by the display, once per
        // picture however many objects show it; the object keeps its shape.
        if (image && image->loaded()) {
            disp = image;
            data.erase("shape");
        }
    }
    if (!disp && utils::has(data, "shape")) disp = shapes::makeShape(data["shape"]);
    if (disp) {
        // The picture sits at the group's origin, because position, scale and rotation are applied
        // to the group.
        disp->x = disp->y = 0;
        disp->blendMode = blendFrom(data);
        group->insert(disp);
    }
    // Mask over the whole group.
    if (utils::has(data, "mask")) group->mask = engine::newMask(utils::str(data, "mask"));
    // Body: body parameters go to the physics world, every other key onto the object.
    if (auto phys = data.find("physics"); phys != data.end() && phys->is_object()) {
        // The object's fields live in map nodes, so this reference stays valid while the body
        // properties are added beside it.
        const json& physicsRec = *phys;
        // A key here wins over one of the same name on the object. "physics" is skipped because
        // writing it would replace the record this loop is walking.
        for (auto it = physicsRec.begin(); it != physicsRec.end(); ++it)
            if (it.key() != "body" && it.key() != "physics") data[it.key()] = it.value();
        // An object drawn only by its sprite (a potion) has no size until the sprite is made:
        // its body is made with the sprite, from the sprite's picture.
        if (!waitsForSprite(physicsRec)) body = home->services.physics->makeBody(*this, physicsRec);
    }
    // Position.
    if (auto sx = utils::optNum(data, "start_x")) group->x = *sx;
    if (auto sy = utils::optNum(data, "start_y")) group->y = *sy;
    start_x = group->x;
    start_y = group->y;
    // Written back so that renew returns the object to its start. A record with x 100 and no
    // start_x stores start_x 100; if the object has moved to 300 by the time it is rebuilt, the
    // stored value puts the group back at 100.
    data["start_x"] = start_x;
    data["start_y"] = start_y;
    if (!utils::has(data, "scroll_factor")) scroll_factor = 1;
    if (!utils::has(data, "groupID")) groupID = "Default";
}

// Calls fn for the behaviours in list order, passing over those without an entry. If a hook calls
// cleanUp, the remaining behaviours still get their turn from the copy.
template <typename Fn>
void GameObject::eachEntry(Fn fn) {
    // A copy: an operation may change the list.
    std::vector<BehaviorRef> refs = bhvrs;
    for (const auto& ref : refs)
        if (const Behavior* e = entryFor(ref)) fn(*e);
}

void GameObject::initBhvr() {
    auto self = shared_from_this();
    eachEntry([&](const Behavior& e) {
        if (e.init) e.init(*this);
        // Updates are registered only when game is set, so it must be set before this call;
        // without it the behaviour gets its init and no updates.
        if (e.update && game) game->addObjectForUpdates(self, &e);
    });
}

// The hooks run first, while game, player, dragon and body can still be used. keep holds the
// object until the end, even if a hook or the removal lets go of its last other owner.
void GameObject::cleanUp() {
    auto keep = shared_from_this();
    eachEntry([&](const Behavior& e) {
        if (e.cleanUp) e.cleanUp(*this);
    });
    bhvrs.clear();
    listeners_.clear();
    game = nullptr;
    player.reset();
    dragon.reset();
    body.reset();
    if (group && !group->removed()) group->removeSelf();
}

HandlerId GameObject::addObjectEventListener(const std::string& eventName, PhysicsHandler handler) {
    HandlerId id = nextHandler_++;
    listeners_[eventName].push_back({id, std::move(handler)});
    return id;
}

// An unknown event name or id does nothing, so removing a handler twice is harmless.
void GameObject::removeObjectEventListener(const std::string& eventName, HandlerId id) {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h) {
        if (h->id == id) {
            list.erase(h);
            return;
        }
    }
}

void GameObject::dispatchPhysicsEvent(const PhysicsEvent& e) {
    auto it = listeners_.find(e.name);
    if (it == listeners_.end()) return;
    auto keep = shared_from_this();
    // Handlers may change the list while it runs. One added during the event waits for the next
    // event; one removed is skipped, because each id is looked up again before its call. With
    // handlers 1 and 2, if 1 removes 2, then 2 is not called.
    std::vector<Handler> snapshot = it->second;
    for (const auto& h : snapshot) {
        auto now = listeners_.find(e.name);
        if (now == listeners_.end()) return;  // cleaned up meanwhile
        bool still = false;
        for (const auto& c : now->second) still = still || c.id == h.id;
        if (still) h.fn(*this, e);
    }
}

// While a script runs, the call is dropped whole: neither the flag nor the behaviours change, and
// nothing is made up for afterwards.
void GameObject::pauseBhvr() {
    if (running_script) return;
    bhvr_paused = true;
    eachEntry([&](const Behavior& e) {
        if (e.disable) e.disable(*this);
    });
}

void GameObject::unpauseBhvr() {
    if (running_script) return;
    bhvr_paused = false;
    eachEntry([&](const Behavior& e) {
        if (e.enable) e.enable(*this);
    });
}

// Reaches only the behaviours marked as control and leaves bhvr_paused alone, so the others carry
// on.
void GameObject::disableControl() {
    if (running_script) return;
    eachEntry([&](const Behavior& e) {
        if (e.isControl && e.disable) e.disable(*this);
    });
}

void GameObject::enableControl() {
    if (running_script) return;
    eachEntry([&](const Behavior& e) {
        if (e.isControl && e.enable) e.enable(*this);
    });
}

void GameObject::hide() {
    group->isVisible = false;
    // Kept in data as well, so that the record agrees with the group.
    data["isVisible"] = false;
    eachEntry([&](const Behavior& e) {
        if (e.hide) e.hide(*this);
    });
}

void GameObject::show() {
    group->isVisible = true;
    data["isVisible"] = true;
    eachEntry([&](const Behavior& e) {
        if (e.show) e.show(*this);
    });
}

// Rebuilds the object in place. The old picture must go first, since buildObject makes a shape
// only when disp is empty. Just the behaviours' cleanUp hooks run, not the object's own cleanUp,
// so the behaviour list, listeners and game are still there for initBhvr.
void GameObject::renew() {
    if (disp) {
        disp->removeSelf();
        disp.reset();
    }
    eachEntry([&](const Behavior& e) {
        if (e.cleanUp) e.cleanUp(*this);
    });
    buildObject();
    initBhvr();
}

}  // namespace game
