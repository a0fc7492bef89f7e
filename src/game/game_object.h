#pragma once
// A game object: a display group built from an object record, with an image or a shape, an
// optional physics body and the behaviours its record names. The object keeps a deep copy of
// its record in `data`; behaviours read their fields from it and keep their running values in
// typed state structs (state<T>()).
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "game/behavior.h"
#include "game/ports.h"

namespace game {

class World;
class GameObject;
using ObjectPtr = std::shared_ptr<GameObject>;
using json = nlohmann::json;

// A physics event as the object's listeners receive it.
struct PhysicsEvent {
    std::string name;   // "collision" or "preCollision"
    std::string phase;  // "began" or "ended" for collisions
    GameObject* other = nullptr;
    // Enables or disables the contact (pre-collision).
    std::function<void(bool)> setContactEnabled;
    // Changes the contact's bounce for this step (pre-collision).
    std::function<void(double)> setBounce;
};
using PhysicsHandler = std::function<void(GameObject&, const PhysicsEvent&)>;
using HandlerId = uint64_t;

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    // Builds an object of the world from a record (nothing is built from a null record).
    static ObjectPtr create(const json& record, World& home);
    // The same from a record copied for it ahead (the next level's, while the score is up): the
    // copy becomes the object's data as it is.
    static ObjectPtr create(json&& record, World& home);
    ~GameObject();

    // The record's keys as copied onto the object, with later changes.
    json data;
    engine::GroupPtr group;
    engine::DisplayPtr disp;  // the image or shape, when one could be made
    std::shared_ptr<PhysicsBody> body;

    std::string name;  // empty until named
    double layer = 0;
    std::string groupID = "Default";
    double scroll_factor = 1;
    double start_x = 0, start_y = 0;
    std::vector<BehaviorRef> bhvrs;
    bool bhvr_paused = false;
    bool running_script = false;
    bool destroyed = false;
    std::function<void(GameObject&)> destroyEvent, disappearEvent;
    AudioPort* soundMgr = nullptr;

    // The world the object was made in; it outlives the link below.
    World* home = nullptr;
    // Links set by the world and cleared by cleanUp.
    World* game = nullptr;
    std::weak_ptr<GameObject> player, dragon;

    // Killed by the world: never updated and never given a queued event again.
    bool dead() const { return dead_; }

    double x() const { return group->x; }
    double y() const { return group->y; }
    void setX(double v) { group->x = v; }
    void setY(double v) { group->y = v; }

    // Per-object behaviour state, made on first use.
    template <typename T>
    T& state() {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    void loadData(const json& rec);
    void buildObject();
    // Whether the body of the physics record waits for the object's sprite: the object has no
    // picture of its own, names a sprite sheet and gives its body no radius.
    bool waitsForSprite(const nlohmann::json& physicsRec) const;
    void initBhvr();
    void cleanUp();

    HandlerId addObjectEventListener(const std::string& eventName, PhysicsHandler handler);
    void removeObjectEventListener(const std::string& eventName, HandlerId id);
    // Calls every handler of the event's name in the order added. A handler removed during the
    // dispatch is not called afterwards, and its removal never makes the walk skip another.
    void dispatchPhysicsEvent(const PhysicsEvent& e);
    bool listensTo(const std::string& eventName) const { return listeners_.count(eventName) > 0; }

    void pauseBhvr();
    void unpauseBhvr();
    void disableControl();
    void enableControl();
    void hide();
    void show();
    void renew();
    void reset() { renew(); }

  private:
    GameObject();
    void init(const json& rec);
    void init(json&& rec);
    void finishInit();
    void applyField(const std::string& key, const json& v);
    template <typename Fn>
    void eachEntry(Fn fn);

    struct Handler {
        HandlerId id;
        PhysicsHandler fn;
    };
    std::map<std::string, std::vector<Handler>> listeners_;
    HandlerId nextHandler_ = 1;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    bool dead_ = false;
    friend class World;
};

// The behaviour entries of a reference list, skipping unknown keys. A type that names no module
// gets one console line (once per type).
const Behavior* entryFor(const BehaviorRef& ref);

}  // namespace game
