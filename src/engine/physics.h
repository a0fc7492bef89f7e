#pragma once
// The physics world: Box2D behind a facade in content units.
//
// Box2D works in metres; the game in content points, 30 to the metre, with y growing downward
// in both, so that angles turn clockwise on screen in both and only their unit changes (degrees
// here, radians inside). Velocities are in points per second. Impulses and forces go to Box2D as
// they are (kilogram metres per second and newtons), so the content's tuned numbers keep the
// feel they were tuned for: a ball of radius 32 and density 10 (35.7 kg) gains about 112
// points/s from an impulse of 133.
//
// A body belongs to a display object and lives in the object's parent's coordinates: the body
// sits at the object's x and y and turns with its rotation. The frame copies body transforms to
// their objects after each step; moving or turning an object by hand moves its body.
//
// Collision events are delivered inside the step. Whatever Box2D refuses while it steps (type
// changes, enabling, moving, fixture changes, creating and destroying bodies) is queued and
// applied in order right after the step.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/display.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace engine {

class Runtime;

namespace physics {

inline constexpr double kPointsPerMetre = 30;

enum class BodyType { Static, Dynamic, Kinematic };
// "static", "dynamic" or "kinematic".
const char* bodyTypeName(BodyType t);
std::optional<BodyType> bodyTypeFromName(std::string_view name);

struct Filter {
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

// The shape and material of a body.
struct BodyParams {
    double density = 1;
    double friction = 0.3;
    double bounce = 0;
    // A circle of this radius (points) centred on the object; else the object's unrotated
    // rectangle times its scale.
    std::optional<double> radius;
    Filter filter;
    bool isSensor = false;

    // From a content table: density, friction, bounce, radius, isSensor and filter
    // (categoryBits, maskBits, groupIndex). Unknown keys and values of the wrong kind are
    // reported on the console and left at their defaults.
    static BodyParams fromJson(const nlohmann::json& table, std::string_view owner = {});
};

class World;
struct ListenerSet;

// A body of the world. Held by shared pointer; once its object is removed (or the body is
// removed) it is dead: setters do nothing and getters return neutral values.
class Body : public std::enable_shared_from_this<Body> {
  public:
    DisplayObject* object() const { return obj_; }
    bool alive() const { return alive_; }

    // Properties that may be set at any time; those Box2D refuses during a step take effect
    // right after it, but read back at once as set.
    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType t);
    bool isSensor() const { return sensor_; }
    void setSensor(bool on);
    bool isBodyActive() const { return active_; }
    void setBodyActive(bool on);
    bool isFixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool on);
    void setFilter(const Filter& f);
    const Filter& filter() const { return filter_; }

    double gravityScale() const;
    void setGravityScale(double s);
    double linearDamping() const;
    void setLinearDamping(double d);
    double angularDamping() const;
    void setAngularDamping(double d);
    bool isAwake() const;
    void setAwake(bool on);
    bool isBullet() const;
    void setBullet(bool on);

    // By the content's names ("bodyType", "isSensor", "gravityScale", "linearDamping",
    // "angularDamping", "isFixedRotation", "isAwake", "isBodyActive", "isBullet"). Returns false,
    // with a console line, for an unknown name or a value of the wrong kind.
    bool setProperty(std::string_view name, const nlohmann::json& value);

    // Points per second.
    Point linearVelocity() const;
    void setLinearVelocity(double vx, double vy);
    // Degrees per second, clockwise.
    double angularVelocity() const;
    void setAngularVelocity(double degPerSec);
    // At the centre of mass, in Box2D's units (kg m/s, N).
    void applyLinearImpulse(double ix, double iy);
    void applyForce(double fx, double fy);
    // Kilograms.
    double mass() const;
    // The body's place in its object's parent coordinates (points) and its angle (degrees).
    Point position() const;
    double angle() const;

    b2Body* box2d() const { return body_; }

  private:
    friend class World;
    Body(World& w, DisplayObject* obj, BodyType type, const BodyParams& p);
    // Runs fn on the Box2D body after the step when Box2D may not be touched now (or the body
    // is not made yet), else at once.
    void structural(std::function<void(b2Body&)> fn);
    // Runs fn at once when the body exists, else after it is made.
    void direct(const std::function<void(b2Body&)>& fn);

    World* world_;
    DisplayObject* obj_;
    std::weak_ptr<DisplayObject> weak_;
    b2Body* body_ = nullptr;  // null until made (a body asked for during a step) and once dead
    bool alive_ = true;
    BodyType type_;
    BodyParams params_;
    bool sensor_, active_ = true, fixedRotation_ = false;
    Filter filter_;
    size_t track_ = 0;                        // its entry in the world's tracks, once made
    size_t mover_ = SIZE_MAX;                 // its entry in the world's movers, if it moves
    std::shared_ptr<ListenerSet> listeners_;  // its object's, shared with the world
};
using BodyPtr = std::shared_ptr<Body>;

// A contact as the events hand it over; valid only during the listener call.
class Contact {
  public:
    explicit Contact(b2Contact* c) : c_(c) {}
    bool isTouching() const;
    bool isEnabled() const;
    // Disables (or enables) the contact for this step.
    void setEnabled(bool on);
    double bounce() const;
    void setBounce(double b);  // for this step
    double friction() const;
    void setFriction(double f);  // for this step
    b2Contact* box2d() const { return c_; }

  private:
    b2Contact* c_;
};

struct CollisionEvent {
    std::string_view name;   // "collision" or "preCollision"
    std::string_view phase;  // "began" or "ended" for collisions; empty for pre-collisions
    DisplayPtr target;       // the object whose listener is called (null for global listeners)
    DisplayPtr other;        // the other object (null for global listeners)
    DisplayPtr object1, object2;
    Contact* contact = nullptr;
};
using CollisionListener = std::function<void(const CollisionEvent&)>;

enum class EventKind { Collision, PreCollision };

class World {
  public:
    // Hooks itself into the runtime's frame (step, then copy body transforms) and into object
    // removal. Starts paused: start() begins the steps.
    explicit World(Runtime& rt);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void start() { running_ = true; }
    void pause() { running_ = false; }
    bool running() const { return running_; }

    // Metres per second squared, y down (default 0, 9.8).
    void setGravity(double gx, double gy);
    Point gravity() const;
    // One step is timeStep seconds times the time scale.
    void setTimeStep(double seconds);
    double timeStep() const { return timeStep_; }
    void setTimeScale(double s);
    double timeScale() const { return timeScale_; }

    // Outlines of every body drawn over the stage.
    void setDebugDraw(bool on);
    bool debugDraw() const { return debugGroup_ != nullptr; }

    // A body for obj, or null (with a console line) when obj is removed or already has one.
    BodyPtr addBody(const DisplayPtr& obj, BodyType type, const BodyParams& params = {});
    // Destroys obj's body (right after the step when asked for during it). False when none.
    bool removeBody(DisplayObject* obj);
    BodyPtr bodyOf(const DisplayObject* obj) const;
    size_t bodyCount() const { return bodies_.size(); }

    // Listeners of one object's events (the object is target, the other body's object other).
    ListenerId addListener(DisplayObject* obj, EventKind kind, CollisionListener fn);
    void removeListener(DisplayObject* obj, ListenerId id);
    // Listeners of every event (object1 and object2 name the two objects).
    ListenerId addGlobalListener(EventKind kind, CollisionListener fn);
    void removeGlobalListener(ListenerId id);

    // One step: move bodies whose objects were moved, step Box2D, apply what was queued during
    // the step. The runtime calls it each frame while running.
    void step();
    // Copies the transforms of moving bodies to their objects.
    void syncObjects();
    bool stepping() const;

    b2World& box2d() { return *world_; }

  private:
    friend class Body;
    class ContactRelay;

    void defer(std::function<void()> fn);
    void flush();
    void make(Body& b);
    void destroy(const BodyPtr& b);
    void pushObjectMoves();
    void dispatch(EventKind kind, std::string_view phase, b2Contact* c);
    // Calls the listeners of one kind; stops when target (if any) dies.
    void callSet(ListenerSet& set, EventKind kind, const CollisionEvent& e, const Body* target);
    void prune();
    void drawDebug();
    void onObjectRemoved(DisplayObject* obj);

    Runtime& rt_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRelay> relay_;
    bool running_ = false;
    double timeStep_ = 1.0 / 60, timeScale_ = 1;
    std::unordered_map<const DisplayObject*, BodyPtr> bodies_;
    // Every made, living body with the transform last written to or read from its object, to
    // see whether game code moved the object.
    struct Track {
        Body* body;
        DisplayObject* obj;
        b2Body* b2;
        double x, y, rot;
        bool moving;  // not static in Box2D
        bool queued;  // in pushed_
    };
    std::vector<Track> tracks_;
    // Only what can have moved is looked at each step: the bodies whose objects were placed
    // by game code since the last step (told by the objects), and the bodies Box2D moves.
    struct Watch : MoveWatcher {
        explicit Watch(World& w) : world(w) {}
        void moved(DisplayObject& obj) override;
        World& world;
    };
    Watch watch_{*this};
    bool syncing_ = false;  // the objects are being placed from their bodies
    std::vector<BodyPtr> pushed_, pushing_;
    std::vector<Body*> movers_;  // the bodies that are not static
    void setMoving(Body& b, bool on);
    void moveBody(Track& t);
    void untrack(Body& b);
    std::vector<std::function<void()>> deferred_;
    std::unordered_map<const DisplayObject*, std::shared_ptr<ListenerSet>> listeners_;
    std::shared_ptr<ListenerSet> global_;
    ListenerId nextListener_ = 1;
    int dispatching_ = 0;  // depth of event dispatch
    bool pruneDue_ = false;
    uint64_t removalHook_ = 0;
    std::shared_ptr<Group> debugGroup_;
};

}  // namespace physics
}  // namespace engine
