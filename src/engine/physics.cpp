/*
 * Gives display objects Box2D bodies and keeps the two in agreement. Each frame step pushes the
 * moves game code made into the bodies, advances the b2World, then runs the work put off while
 * that world was locked; syncObjects afterwards copies the moving bodies' results back to their
 * objects. Contacts pass from ContactRelay to dispatch, which calls the listeners of both objects
 * and then the global ones. Listeners can add, change or remove bodies because changes Box2D
 * forbids in a step wait in a queue, while a removed Body is marked dead at once.
 */
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/log.h"
#include "engine/runtime.h"

namespace engine::physics {

namespace {

// Multiplying by it turns degrees into Box2D's radians and dividing turns them back: 180 * kDeg is
// pi.
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kMinHalfExtent = 0.5;  // points; Box2D cannot weigh a shape without area
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// By BodyType.
constexpr b2BodyType kBox2dTypes[] = {b2_staticBody, b2_dynamicBody, b2_kinematicBody};
// Indexed by the BodyType value like the table above, so a new or reordered type has to change
// both.
constexpr const char* kTypeNames[] = {"static", "dynamic", "kinematic"};

b2BodyType toBox2d(BodyType t) {
    return kBox2dTypes[static_cast<int>(t)];
}

// Lengths, positions and linear velocities go through here on their way into Box2D; gravity,
// forces and impulses are passed on unscaled.
float metres(double points) {
    return static_cast<float>(points / kPointsPerMetre);
}

b2Filter toBox2d(const Filter& f) {
    b2Filter out;
    out.categoryBits = f.categoryBits;
    out.maskBits = f.maskBits;
    out.groupIndex = f.groupIndex;
    return out;
}

std::string label(std::string_view owner) {
    return owner.empty() ? std::string("physics") : "physics (" + std::string(owner) + ")";
}

// Reads a 16-bit filter field; anything else is reported and keeps the default.
void readBits(const nlohmann::json& v, const char* key, uint16_t& out, std::string_view owner) {
    if (!v.contains(key)) return;
    const auto& x = v[key];
    // The range test comes before the cast, which would otherwise wrap: 65536 would become 0, a
    // filter that matches nothing.
    if (x.is_number_integer() && x.get<int64_t>() >= 0 && x.get<int64_t>() <= 0xFFFF) {
        out = static_cast<uint16_t>(x.get<int64_t>());
    } else {
        console(label(owner) + ": filter " + key + " must be a whole number from 0 to 65535, not " +
                x.dump());
    }
}

}  // namespace

// Listeners of one object (or the global ones). Shared so that a dispatch in progress keeps the
// list alive when its object goes away; entries are marked removed and erased after dispatch.
struct ListenerEntry {
    ListenerId id;
    EventKind kind;
    CollisionListener fn;
    bool removed = false;
};
struct ListenerSet {
    std::vector<std::shared_ptr<ListenerEntry>> entries;
    // Indexed by EventKind. markRemoved lowers a count at once, though the entry stays until
    // prune, so dispatch can turn away a contact that nobody listens to before it builds an event.
    int count[2] = {0, 0};  // live listeners per kind
};

const char* bodyTypeName(BodyType t) {
    return kTypeNames[static_cast<int>(t)];
}

// Only the exact lower-case names match: "dynamic" is found, "Dynamic" gives nullopt.
std::optional<BodyType> bodyTypeFromName(std::string_view name) {
    for (BodyType t : {BodyType::Static, BodyType::Dynamic, BodyType::Kinematic}) {
        if (name == bodyTypeName(t)) return t;
    }
    return std::nullopt;
}

// Never fails as a whole: a bad or unknown entry is reported under the owner's label, its default
// stays, and the other entries are still read. A null table quietly gives all defaults.
BodyParams BodyParams::fromJson(const nlohmann::json& table, std::string_view owner) {
    BodyParams p;
    if (!table.is_object()) {
        if (!table.is_null()) console(label(owner) + ": body parameters must be a table");
        return p;
    }
    for (const auto& [key, v] : table.items()) {
        // Writes to out only when the value passes, so density = -1 is reported and leaves
        // p.density at its default.
        auto number = [&](double& out, double min) {
            if (v.is_number() && v.get<double>() >= min && std::isfinite(v.get<double>())) {
                out = v.get<double>();
            } else {
                console(label(owner) + ": " + key + " must be a number of at least " +
                        nlohmann::json(min).dump() + ", not " + v.dump());
            }
        };
        if (key == "density") {
            number(p.density, 0);
        } else if (key == "friction") {
            number(p.friction, 0);
        } else if (key == "bounce") {
            number(p.bounce, 0);
        } else if (key == "radius") {
            // A radius of 0 passes the number check without a report but leaves p.radius unset, so
            // make builds a box instead of a circle.
            double r = 0;
            number(r, 0);
            if (r > 0) p.radius = r;
        } else if (key == "isSensor") {
            if (v.is_boolean()) {
                p.isSensor = v.get<bool>();
            } else {
                console(label(owner) + ": isSensor must be true or false");
            }
        } else if (key == "filter") {
            if (!v.is_object()) {
                console(label(owner) + ": filter must be a table");
                continue;
            }
            readBits(v, "categoryBits", p.filter.categoryBits, owner);
            readBits(v, "maskBits", p.filter.maskBits, owner);
            if (v.contains("groupIndex")) {
                const auto& g = v["groupIndex"];
                // The field is a signed 16-bit number; without this check the cast would turn
                // 40000 into -25536 and put the body in a different group.
                if (g.is_number_integer() && g.get<int64_t>() >= -32768 &&
                    g.get<int64_t>() <= 32767) {
                    p.filter.groupIndex = static_cast<int16_t>(g.get<int64_t>());
                } else {
                    console(label(owner) + ": filter groupIndex must be a whole number");
                }
            }
        } else {
            console(label(owner) + ": unknown body parameter " + key);
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Body

Body::Body(World& w, DisplayObject* obj, BodyType type, const BodyParams& p)
    : world_(&w),
      obj_(obj),
      weak_(obj->weak_from_this()),
      type_(type),
      params_(p),
      sensor_(p.isSensor),
      filter_(p.filter) {}

// Runs a change that needs an unlocked world. It is applied at once if the b2Body exists and no
// step is running, and otherwise queued for flush. The queued call holds a shared pointer to this
// Body, so callers may capture this, and it looks again at alive_ and body_ because the body may
// be destroyed before its turn. Callers store the new value in a field first; make reads those
// fields when the b2Body is still to be created.
void Body::structural(std::function<void(b2Body&)> fn) {
    if (!alive_) return;
    if (body_ && !world_->stepping()) {
        fn(*body_);
        return;
    }
    world_->defer([self = shared_from_this(), fn = std::move(fn)] {
        if (self->alive_ && self->body_) fn(*self->body_);
    });
}

// For changes Box2D accepts even in the middle of a step. A Body added during a step has no b2Body
// yet; its change then goes through structural and lands in the queue behind the creation that
// addBody put there first.
void Body::direct(const std::function<void(b2Body&)>& fn) {
    if (!alive_) return;
    if (body_) {
        fn(*body_);
    } else {
        structural(fn);
    }
}

void Body::setBodyType(BodyType t) {
    type_ = t;
    structural([this, t](b2Body& b) {
        b.SetType(toBox2d(t));
        // Only listed movers are copied back by syncObjects, so the list has to follow the type: a
        // static body turned dynamic would otherwise fall while its object stayed in place.
        world_->setMoving(*this, t != BodyType::Static);
    });
}

void Body::setSensor(bool on) {
    sensor_ = on;
    structural([on](b2Body& b) {
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
        b.SetAwake(true);
    });
}

void Body::setBodyActive(bool on) {
    active_ = on;
    structural([on](b2Body& b) { b.SetEnabled(on); });
}

void Body::setFixedRotation(bool on) {
    fixedRotation_ = on;
    structural([on](b2Body& b) { b.SetFixedRotation(on); });
}

void Body::setFilter(const Filter& f) {
    filter_ = f;
    structural([f](b2Body& b) {
        for (b2Fixture* fx = b.GetFixtureList(); fx; fx = fx->GetNext()) {
            fx->SetFilterData(toBox2d(f));
        }
    });
}

// A Body added during a step has no b2Body until the flush; until then this gives Box2D's starting
// value of 1.
double Body::gravityScale() const {
    return body_ ? body_->GetGravityScale() : 1;
}
void Body::setGravityScale(double s) {
    direct([s](b2Body& b) {
        b.SetGravityScale(static_cast<float>(s));
        // Box2D does not simulate a sleeping body, so without this it would stay where it is under
        // the new scale until something else woke it.
        b.SetAwake(true);
    });
}

double Body::linearDamping() const {
    return body_ ? body_->GetLinearDamping() : 0;
}
void Body::setLinearDamping(double d) {
    direct([d](b2Body& b) { b.SetLinearDamping(static_cast<float>(d)); });
}

double Body::angularDamping() const {
    return body_ ? body_->GetAngularDamping() : 0;
}
void Body::setAngularDamping(double d) {
    direct([d](b2Body& b) { b.SetAngularDamping(static_cast<float>(d)); });
}

bool Body::isAwake() const {
    return body_ && body_->IsAwake();
}
void Body::setAwake(bool on) {
    direct([on](b2Body& b) { b.SetAwake(on); });
}

bool Body::isBullet() const {
    return body_ && body_->IsBullet();
}
void Body::setBullet(bool on) {
    direct([on](b2Body& b) { b.SetBullet(on); });
}

// Sets a property by its name and returns true when the value was passed to the setter. An unknown
// name or a value of the wrong type is reported, changes nothing and returns false.
bool Body::setProperty(std::string_view name, const nlohmann::json& v) {
    auto bad = [&](const char* want) {
        console("physics: " + std::string(name) + " must be " + want + ", not " + v.dump());
        return false;
    };
    using Flag = void (Body::*)(bool);
    using Number = void (Body::*)(double);
    // The setters are reached through member pointers, so a new on/off property needs just a row
    // here, and a new numeric one a row in the next table.
    static const std::pair<const char*, Flag> flags[] = {
        {"isSensor", &Body::setSensor}, {"isFixedRotation", &Body::setFixedRotation},
        {"isAwake", &Body::setAwake},   {"isBodyActive", &Body::setBodyActive},
        {"isBullet", &Body::setBullet},
    };
    static const std::pair<const char*, Number> numbers[] = {
        {"gravityScale", &Body::setGravityScale},
        {"linearDamping", &Body::setLinearDamping},
        {"angularDamping", &Body::setAngularDamping},
    };
    if (name == "bodyType") {
        auto t = v.is_string() ? bodyTypeFromName(v.get<std::string>()) : std::nullopt;
        if (!t) return bad("\"static\", \"dynamic\" or \"kinematic\"");
        setBodyType(*t);
        return true;
    }
    for (const auto& [key, fn] : flags) {
        if (name != key) continue;
        if (!v.is_boolean()) return bad("true or false");
        (this->*fn)(v.get<bool>());
        return true;
    }
    for (const auto& [key, fn] : numbers) {
        if (name != key) continue;
        if (!v.is_number() || !std::isfinite(v.get<double>())) return bad("a number");
        (this->*fn)(v.get<double>());
        return true;
    }
    console("physics: unknown body property " + std::string(name));
    return false;
}

Point Body::linearVelocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * kPointsPerMetre, v.y * kPointsPerMetre};
}

void Body::setLinearVelocity(double vx, double vy) {
    direct([v = b2Vec2(metres(vx), metres(vy))](b2Body& b) { b.SetLinearVelocity(v); });
}

// Degrees per second: a body turning at pi radians per second reads as 180.
double Body::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / kDeg : 0;
}

void Body::setAngularVelocity(double degPerSec) {
    direct([w = static_cast<float>(degPerSec * kDeg)](b2Body& b) { b.SetAngularVelocity(w); });
}

// The values are in Box2D's units, not points, so the same impulse changes a heavy body's speed
// less than a light one's. It acts at the centre of mass and so adds no spin; true wakes a
// sleeping body.
void Body::applyLinearImpulse(double ix, double iy) {
    direct([i = b2Vec2(static_cast<float>(ix), static_cast<float>(iy))](b2Body& b) {
        b.ApplyLinearImpulseToCenter(i, true);
    });
}

// Box2D clears forces at the end of a step, so a steady push has to be applied again for each one.
void Body::applyForce(double fx, double fy) {
    direct([f = b2Vec2(static_cast<float>(fx), static_cast<float>(fy))](b2Body& b) {
        b.ApplyForceToCenter(f, true);
    });
}

double Body::mass() const {
    return body_ ? body_->GetMass() : 0;
}

Point Body::position() const {
    if (!body_) return {};
    b2Vec2 p = body_->GetPosition();
    return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
}

double Body::angle() const {
    return body_ ? body_->GetAngle() / kDeg : 0;
}

// ---------------------------------------------------------------------------------------------
// Contact

bool Contact::isTouching() const {
    return c_->IsTouching();
}
bool Contact::isEnabled() const {
    return c_->IsEnabled();
}
// Box2D enables a contact again whenever it updates it, so switching one off works from a
// pre-collision listener and has to be repeated for as long as the bodies should pass through each
// other.
void Contact::setEnabled(bool on) {
    c_->SetEnabled(on);
}
double Contact::bounce() const {
    return c_->GetRestitution();
}
void Contact::setBounce(double b) {
    c_->SetRestitution(static_cast<float>(b));
}
double Contact::friction() const {
    return c_->GetFriction();
}
void Contact::setFriction(double f) {
    c_->SetFriction(static_cast<float>(f));
}

// ---------------------------------------------------------------------------------------------
// World

class World::ContactRelay : public b2ContactListener {
  public:
    explicit ContactRelay(World& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.dispatch(EventKind::Collision, "began", c); }
    // Besides Step, Box2D calls this when a body with touching contacts is destroyed, disabled or
    // given another type. dispatch can therefore run outside a step, and it ignores bodies that
    // destroy has already marked dead.
    void EndContact(b2Contact* c) override { w_.dispatch(EventKind::Collision, "ended", c); }
    // Box2D calls this before it solves a touching contact that involves no sensor, in step after
    // step while the bodies rest on each other, so these listeners run far more often than the
    // "began" ones.
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        // Changes made by pre-collision listeners hold for this step only.
        c->ResetRestitution();
        c->ResetFriction();
        w_.dispatch(EventKind::PreCollision, {}, c);
    }

  private:
    World& w_;
};

// Stepping and copying back are separate frame stages, and neither does anything while running_ is
// false. Gravity starts at 9.8 along y.
World::World(Runtime& rt)
    : rt_(rt),
      world_(std::make_unique<b2World>(b2Vec2(0, 9.8f))),
      relay_(std::make_unique<ContactRelay>(*this)),
      global_(std::make_shared<ListenerSet>()) {
    world_->SetContactListener(relay_.get());
    rt_.setFrameStage(FrameStage::Physics, [this](uint64_t) {
        if (running_) step();
    });
    rt_.setFrameStage(FrameStage::BodySync, [this](uint64_t) {
        if (running_) syncObjects();
    });
    removalHook_ = addRemovalHook([this](DisplayObject* obj) { onObjectRemoved(obj); });
}

// The hook and both stages capture this, so they are taken back first. Game code may still hold a
// BodyPtr: each Body is marked dead and loses its b2Body pointer, which the b2World frees, so that
// its setters return before they use world_.
World::~World() {
    removeRemovalHook(removalHook_);
    rt_.setFrameStage(FrameStage::Physics, nullptr);
    rt_.setFrameStage(FrameStage::BodySync, nullptr);
    setDebugDraw(false);
    // Objects that outlive the world stop telling it of their moves.
    for (Track& t : tracks_)
        if (auto o = t.body->weak_.lock(); o && o->moveWatcher() == &watch_)
            o->setMoveWatcher(nullptr);
    for (auto& [obj, b] : bodies_) {
        b->alive_ = false;
        b->body_ = nullptr;
    }
    world_->SetContactListener(nullptr);
}

// Metres per second squared, not points, and the same in gravity().
void World::setGravity(double gx, double gy) {
    world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

Point World::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void World::setTimeStep(double seconds) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is turned
    // away too.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        console("physics: the time step must be above 0 seconds, not " + std::to_string(seconds));
        return;
    }
    timeStep_ = seconds;
}

void World::setTimeScale(double s) {
    // A scale of 0 is allowed and freezes motion: step still runs, but with a time of 0. With a
    // time step of 0.02 and a scale of 0.5, each step advances the world by 0.01 seconds.
    if (!(s >= 0) || !std::isfinite(s)) {
        console("physics: the time scale must be 0 or more, not " + std::to_string(s));
        return;
    }
    timeScale_ = s;
}

// True while Box2D is inside Step, which includes the contact listeners called from there. Bodies
// must not be created or destroyed then.
bool World::stepping() const {
    return world_->IsLocked();
}

void World::defer(std::function<void()> fn) {
    deferred_.push_back(std::move(fn));
}

void World::flush() {
    // Work queued by this work runs too, after it, in order.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // The function is moved out and reached by index because it may call defer, and the
        // growing list could invalidate an iterator or a reference to the running entry.
        auto fn = std::move(deferred_[i]);
        fn();
    }
    deferred_.clear();
}

// Returns null, with a report, for a null or removed object and for one that already has a body.
// The Body is entered in bodies_ at once, even during a step, so bodyOf finds it and a second add
// is refused while its b2Body still waits for the flush.
BodyPtr World::addBody(const DisplayPtr& obj, BodyType type, const BodyParams& params) {
    if (!obj || obj->removed()) {
        console("physics: cannot add a body to a removed object");
        return nullptr;
    }
    if (bodies_.count(obj.get())) {
        console("physics: " + (obj->name.empty() ? std::string("an object") : obj->name) +
                " already has a body");
        return nullptr;
    }
    BodyPtr b(new Body(*this, obj.get(), type, params));
    // Listeners may be added before the body exists; the Body then shares the object's set.
    // addListener covers the opposite order.
    if (auto it = listeners_.find(obj.get()); it != listeners_.end()) b->listeners_ = it->second;
    bodies_.emplace(obj.get(), b);
    if (stepping()) {
        defer([this, b] {
            // A listener may remove the body again in the same step; no b2Body is made for it
            // then.
            if (b->alive_) make(*b);
        });
    } else {
        make(*b);
    }
    return b;
}

// Builds the b2Body, its fixture and its tracking record; the world must be unlocked. Position and
// rotation are read now, so a body added during a step starts where its object is at the flush.
void World::make(Body& b) {
    DisplayObject& obj = *b.obj_;
    b2BodyDef def;
    def.type = toBox2d(b.type_);
    def.position.Set(metres(obj.x), metres(obj.y));
    def.angle = static_cast<float>(obj.rotation * kDeg);
    def.fixedRotation = b.fixedRotation_;
    def.enabled = b.active_;
    // dispatch gets back from a fixture to its Body through this raw pointer. It stays valid
    // because destroy holds the BodyPtr until DestroyBody has returned.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body_ = world_->CreateBody(&def);
    b.track_ = tracks_.size();
    tracks_.push_back({&b, &obj, b.body_, obj.x, obj.y, obj.rotation, false, false});
    // Must follow the push above, as setMoving looks up the record through b.track_.
    setMoving(b, b.type_ != BodyType::Static);
    obj.setMoveWatcher(&watch_);

    const BodyParams& p = b.params_;
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (p.radius) {
        // The circle is centred on the object's x and y and, unlike the box, takes no account of
        // its scale or bounds.
        circle.m_radius = metres(*p.radius);
        fd.shape = &circle;
    } else {
        // The object's own rectangle, unrotated, times its scale, placed relative to the point
        // that x and y denote.
        Bounds lb = obj.kind() == Kind::Group ? static_cast<Group&>(obj).contentLocalBounds()
                                              : obj.localGeometryBounds();
        Point ref = obj.referenceOffset();
        // A mirrored object has a negative scale, but a half extent must be positive: 40 points
        // wide at an xScale of -2 gives 2 * 40 / 2 = 40.
        double hw = std::abs(obj.xScale) * lb.width() / 2;
        double hh = std::abs(obj.yScale) * lb.height() / 2;
        if (lb.empty || hw < kMinHalfExtent || hh < kMinHalfExtent) {
            console("physics: " + (obj.name.empty() ? std::string("an object") : obj.name) +
                    " has no size; its body is a " + std::to_string(2 * kMinHalfExtent) +
                    "-point square");
            hw = std::max(hw, kMinHalfExtent);
            hh = std::max(hh, kMinHalfExtent);
        }
        // The sign of the scale is kept here, so the box lands on the mirrored side. With bounds
        // from 0 to 40, a reference of 0 and an xScale of -2, the centre is -2 * 20 = -40, left of
        // the object's x.
        double cx = lb.empty ? 0 : obj.xScale * ((lb.xMin + lb.xMax) / 2 - ref.x);
        double cy = lb.empty ? 0 : obj.yScale * ((lb.yMin + lb.yMax) / 2 - ref.y);
        box.SetAsBox(metres(hw), metres(hh), b2Vec2(metres(cx), metres(cy)), 0);
        fd.shape = &box;
    }
    fd.density = static_cast<float>(p.density);
    fd.friction = static_cast<float>(p.friction);
    fd.restitution = static_cast<float>(p.bounce);
    // Sensor and filter come from the Body's fields, not from params_, because setters may have
    // changed them since addBody.
    fd.isSensor = b.sensor_;
    fd.filter = toBox2d(b.filter_);
    b.body_->CreateFixture(&fd);
}

bool World::removeBody(DisplayObject* obj) {
    auto it = bodies_.find(obj);
    if (it == bodies_.end()) return false;
    // Passes a copy: destroy erases the map entry, and a reference to the pointer inside it would
    // dangle.
    destroy(BodyPtr(it->second));
    return true;
}

void World::destroy(const BodyPtr& b) {
    if (!b->alive_) return;
    // Dead at once: no event reaches it from here on, even from the step in progress, and its
    // object may take a new body.
    b->alive_ = false;
    bodies_.erase(b->obj_);
    // The record goes before the b2Body does, so neither pushObjectMoves nor syncObjects can meet
    // a freed body.
    if (b->body_) untrack(*b);
    auto finish = [this, b] {
        // body_ is null when the Body was added and removed within one step, as its creation was
        // skipped.
        if (b->body_) world_->DestroyBody(b->body_);
        b->body_ = nullptr;
    };
    if (stepping()) {
        defer(finish);
    } else {
        finish();
    }
}

BodyPtr World::bodyOf(const DisplayObject* obj) const {
    auto it = bodies_.find(obj);
    return it == bodies_.end() ? nullptr : it->second;
}

void World::onObjectRemoved(DisplayObject* obj) {
    if (auto it = bodies_.find(obj); it != bodies_.end()) destroy(BodyPtr(it->second));
    if (auto it = listeners_.find(obj); it != listeners_.end()) {
        // A dispatch in progress may be walking this set through its own shared pointer; the marks
        // make callSet skip the entries that are left.
        for (auto& e : it->second->entries) e->removed = true;
        listeners_.erase(it);
    }
}

// Returns 0, without a report, for a null or removed object. The object needs no body yet.
ListenerId World::addListener(DisplayObject* obj, EventKind kind, CollisionListener fn) {
    if (!obj || obj->removed()) return 0;
    auto& set = listeners_[obj];
    if (!set) {
        set = std::make_shared<ListenerSet>();
        if (auto it = bodies_.find(obj); it != bodies_.end()) it->second->listeners_ = set;
    }
    set->entries.push_back(std::make_shared<ListenerEntry>(nextListener_, kind, std::move(fn)));
    ++set->count[int(kind)];
    return nextListener_++;
}

namespace {
void markRemoved(ListenerSet& set, ListenerId id, bool& pruneDue) {
    for (auto& e : set.entries) {
        // Testing removed as well keeps a second removal of the same id from lowering the count
        // twice.
        if (e->id == id && !e->removed) {
            e->removed = true;
            --set.count[int(e->kind)];
            pruneDue = true;
        }
    }
}
}  // namespace

void World::removeListener(DisplayObject* obj, ListenerId id) {
    if (auto it = listeners_.find(obj); it != listeners_.end()) {
        markRemoved(*it->second, id, pruneDue_);
    }
    // Erasing entries would shift the ones callSet is indexing, so while a dispatch or a step runs
    // this is left to its end.
    if (dispatching_ == 0) prune();
}

ListenerId World::addGlobalListener(EventKind kind, CollisionListener fn) {
    global_->entries.push_back(std::make_shared<ListenerEntry>(nextListener_, kind, std::move(fn)));
    ++global_->count[int(kind)];
    return nextListener_++;
}

void World::removeGlobalListener(ListenerId id) {
    markRemoved(*global_, id, pruneDue_);
    if (dispatching_ == 0) prune();
}

void World::prune() {
    if (!pruneDue_) return;
    pruneDue_ = false;
    auto dead = [](const std::shared_ptr<ListenerEntry>& e) { return e->removed; };
    std::erase_if(global_->entries, dead);
    for (auto& [obj, set] : listeners_) std::erase_if(set->entries, dead);
}

void World::callSet(ListenerSet& set, EventKind kind, const CollisionEvent& e, const Body* target) {
    // Listeners added meanwhile wait for the next event; removed ones are skipped.
    const size_t n = set.entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied because the listener may add another one: the vector could then reallocate and
        // leave a reference dangling in mid-call.
        std::shared_ptr<ListenerEntry> entry = set.entries[i];
        if (entry->removed || entry->kind != kind) continue;
        // An earlier listener of this set may have removed the target's body; the remaining ones
        // then hear nothing.
        if (target && !target->alive_) return;
        entry->fn(e);
    }
}

// Tells the listeners of the first body's object, then those of the second, then the global ones.
// When a crate meets a floor, the crate's listeners get the crate as target and the floor as
// other, the floor's get them swapped, and the global ones get null for both.
void World::dispatch(EventKind kind, std::string_view phase, b2Contact* c) {
    Body* a = reinterpret_cast<Body*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
    Body* b = reinterpret_cast<Body*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
    if (!a || !b || !a->alive_ || !b->alive_) return;
    const int k = int(kind);
    const bool toA = a->listeners_ && a->listeners_->count[k] > 0;
    const bool toB = b->listeners_ && b->listeners_->count[k] > 0;
    if (!toA && !toB && global_->count[k] == 0) return;
    DisplayPtr pa = a->weak_.lock(), pb = b->weak_.lock();
    if (!pa || !pb) return;
    // Keep the listener sets alive whatever the listeners remove.
    auto setA = a->listeners_, setB = b->listeners_, global = global_;
    ++dispatching_;
    Contact contact(c);
    CollisionEvent e{kind == EventKind::Collision ? "collision" : "preCollision",
                     phase,
                     pa,
                     pb,
                     pa,
                     pb,
                     &contact};
    if (toA) callSet(*setA, kind, e, a);
    // Checked again before each later group, since a listener just called may have removed either
    // body.
    if (toB && a->alive_ && b->alive_) {
        e.target = pb;
        e.other = pa;
        callSet(*setB, kind, e, b);
    }
    if (global->count[k] > 0 && a->alive_ && b->alive_) {
        e.target = nullptr;
        e.other = nullptr;
        callSet(*global, kind, e, nullptr);
    }
    if (--dispatching_ == 0) prune();
}

void World::Watch::moved(DisplayObject& obj) {
    // syncObjects writes to the objects itself; those writes must not come back as moves made by
    // the game.
    if (world.syncing_) return;
    auto it = world.bodies_.find(&obj);
    if (it == world.bodies_.end() || !it->second->body_) return;
    Track& t = world.tracks_[it->second->track_];
    // However often an object moves between two steps, its body is listed once: the flag stays set
    // until pushObjectMoves clears it.
    if (t.queued) return;
    t.queued = true;
    world.pushed_.push_back(it->second);
}

void World::setMoving(Body& b, bool on) {
    tracks_[b.track_].moving = on;
    bool listed = b.mover_ != SIZE_MAX;
    if (on && !listed) {
        b.mover_ = movers_.size();
        movers_.push_back(&b);
    } else if (!on && listed) {
        // Removal fills the gap with the last mover so that it costs the same for any list length:
        // taking A out of A, B, C leaves C, B with C's index set to 0. The order of the list
        // therefore carries no meaning.
        movers_[b.mover_] = movers_.back();
        movers_[b.mover_]->mover_ = b.mover_;
        movers_.pop_back();
        b.mover_ = SIZE_MAX;
    }
}

void World::untrack(Body& b) {
    // Has to come first: it uses b.track_, which belongs to another body's record after the swap
    // below.
    setMoving(b, false);
    if (auto o = b.weak_.lock(); o && o->moveWatcher() == &watch_) o->setMoveWatcher(nullptr);
    Track& t = tracks_[b.track_];
    t = tracks_.back();
    t.body->track_ = b.track_;
    tracks_.pop_back();
}

// Places the body where its object is, keeping its velocity. SetTransform needs an unlocked world,
// so this runs only before or after Step. The stored values mark the object as unmoved for the
// next comparison.
void World::moveBody(Track& t) {
    const DisplayObject& o = *t.obj;
    t.b2->SetTransform(b2Vec2(metres(o.x), metres(o.y)), static_cast<float>(o.rotation * kDeg));
    t.b2->SetAwake(true);
    t.x = o.x;
    t.y = o.y;
    t.rot = o.rotation;
}

void World::pushObjectMoves() {
    // Two lists that trade places keep their room: a level's worth of placed bodies costs no
    // allocation after the first.
    std::vector<BodyPtr> pushed;
    pushed.swap(pushing_);
    pushed.swap(pushed_);
    for (const BodyPtr& b : pushed) {
        if (!b->alive_ || !b->body_) continue;
        Track& t = tracks_[b->track_];
        t.queued = false;
        const DisplayObject& o = *t.obj;
        // Compares with the last agreed position, so an object moved from 10 to 20 and back to 10
        // between steps does not disturb or wake its body.
        if (o.x != t.x || o.y != t.y || o.rotation != t.rot) moveBody(t);
    }
    pushed.clear();
    pushing_.swap(pushed);
}

// The order matters: moves made by game code go in before the step, and put-off work runs only
// once the world is unlocked. Raising dispatching_ keeps listener lists from being pruned between
// the contacts of one step; that work can raise contact events too, so prune comes last.
void World::step() {
    pushObjectMoves();
    ++dispatching_;
    world_->Step(static_cast<float>(timeStep_ * timeScale_), kVelocityIterations,
                 kPositionIterations);
    --dispatching_;
    flush();
    prune();
}

void World::syncObjects() {
    syncing_ = true;
    for (Body* b : movers_) {
        Track& t = tracks_[b->track_];
        DisplayObject& o = *t.obj;
        if (o.x != t.x || o.y != t.y || o.rotation != t.rot) {
            // Moved by a listener during the step: the object wins. (Static bodies are left to
            // the next step's check, which comes before they can matter.)
            moveBody(t);
            continue;
        }
        if (!t.b2->IsAwake()) continue;
        const b2Transform& xf = t.b2->GetTransform();
        // The object and its record get the very same value, so the exact comparison with t.x sees
        // a difference only when something else moves the object.
        o.x = t.x = xf.p.x * kPointsPerMetre;
        o.y = t.y = xf.p.y * kPointsPerMetre;
        o.rotation = t.rot = t.b2->GetAngle() / kDeg;
    }
    syncing_ = false;
    if (debugGroup_) drawDebug();
}

// ---------------------------------------------------------------------------------------------
// Debug drawing: outlines of every body over the stage, made again after every step.

void World::setDebugDraw(bool on) {
    // Asking for the state already in force does nothing; the group's existence is the flag.
    if (on == (debugGroup_ != nullptr)) return;
    if (on) {
        debugGroup_ = newGroup(&rt_.stage());
        debugGroup_->name = "physics debug";
        drawDebug();
    } else {
        auto g = std::move(debugGroup_);
        debugGroup_.reset();
        g->removeSelf();
    }
}

void World::drawDebug() {
    debugGroup_->toFront();
    while (debugGroup_->numChildren() > 0) debugGroup_->child(0)->removeSelf();
    for (const Track& t : tracks_) {
        Body* b = t.body;
        // A body's coordinates are its object's x and y, which are relative to the parent, so the
        // parent's transform takes them to the stage.
        Affine toStage = b->obj_->parent() ? b->obj_->parent()->contentTransform() : Affine{};
        Color color = !b->active_                       ? Color::rgb(128, 128, 128)
                      : b->type_ == BodyType::Static    ? Color::rgb(80, 230, 80)
                      : b->type_ == BodyType::Kinematic ? Color::rgb(80, 160, 255)
                                                        : Color::rgb(255, 170, 60);
        if (b->sensor_) color.a = 128;
        const b2Transform& xf = b->body_->GetTransform();
        for (b2Fixture* f = b->body_->GetFixtureList(); f; f = f->GetNext()) {
            std::vector<b2Vec2> pts;
            if (f->GetType() == b2Shape::e_circle) {
                auto* c = static_cast<b2CircleShape*>(f->GetShape());
                constexpr int kSegments = 24;
                // Runs to kSegments inclusive: 25 points make 24 segments, the last point falling
                // on the first to close the outline.
                for (int i = 0; i <= kSegments; ++i) {
                    double a = 2 * std::numbers::pi * i / kSegments;
                    pts.push_back(c->m_p + b2Vec2(static_cast<float>(c->m_radius * std::cos(a)),
                                                  static_cast<float>(c->m_radius * std::sin(a))));
                }
                pts.push_back(c->m_p);  // a spoke shows the body's turn
            } else if (f->GetType() == b2Shape::e_polygon) {
                auto* poly = static_cast<b2PolygonShape*>(f->GetShape());
                // The modulo returns to the first corner to close the outline: a box with 4
                // vertices gives 0, 1, 2, 3, 0.
                for (int i = 0; i <= poly->m_count; ++i)
                    pts.push_back(poly->m_vertices[i % poly->m_count]);
            }
            if (pts.size() < 2) continue;
            auto stagePoint = [&](b2Vec2 local) {
                b2Vec2 w = b2Mul(xf, local);
                return toStage.apply({w.x * kPointsPerMetre, w.y * kPointsPerMetre});
            };
            Point p0 = stagePoint(pts[0]), p1 = stagePoint(pts[1]);
            // A line starts with two points, which is why shapes that gave fewer were skipped; the
            // rest are appended.
            auto line = newLine(debugGroup_.get(), p0.x, p0.y, p1.x, p1.y);
            for (size_t i = 2; i < pts.size(); ++i) {
                Point p = stagePoint(pts[i]);
                line->append(p);
            }
            line->setFillColor(color);
            line->strokeWidth = 2;
        }
    }
}

}  // namespace engine::physics
