/*
 * Gives each run one Box2D world, builds bodies in it from JSON records and passes its contacts
 * back to the game objects. The base port is told of each change first; apply then copies gravity,
 * time step and draw mode into the engine world, if there is one. Contacts arrive with display
 * objects, so owners_ leads from a group back to its game object through a weak pointer, which
 * keeps no object alive.
 */
#include "game/engine_physics.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "game/game_object.h"

namespace game {

namespace phys = engine::physics;

// Null covers three cases: no body, a body that is not an EngineBody, and an engine body that is
// no longer alive.
phys::Body* bodyOf(const GameObject& obj) {
    auto* b = dynamic_cast<EngineBody*>(obj.body.get());
    return b && b->body && b->body->alive() ? b->body.get() : nullptr;
}

EnginePhysics::~EnginePhysics() {
    world_.reset();
}

void EnginePhysics::start() {
    PhysicsPort::start();
    auto* rt = home_;
    if (!world_ || rt_ != rt) {
        world_.reset();
        // Emptied with the old world: an object still listed here would look as if it had its
        // listeners, and makeBody would add none for it in the new world.
        owners_.clear();
        world_ = std::make_unique<phys::World>(*rt);
        rt_ = rt;
    }
    apply();
    // A held world gets its settings but does not run until hold(false).
    if (!held) world_->start();
}

void EnginePhysics::stop() {
    PhysicsPort::stop();
    world_.reset();
    rt_ = nullptr;
    owners_.clear();
}

void EnginePhysics::pause() {
    PhysicsPort::pause();
    if (world_) world_->pause();
}

void EnginePhysics::resume() {
    PhysicsPort::resume();
    // Three states decide together: a resume during a hold leaves the world still, and releasing
    // the hold during a pause does too.
    if (world_ && running && !held) world_->start();
}

void EnginePhysics::hold(bool on) {
    PhysicsPort::hold(on);
    if (!world_) return;
    if (on)
        world_->pause();
    else if (running && !paused)
        world_->start();
}

void EnginePhysics::setDrawMode(const std::string& mode) {
    PhysicsPort::setDrawMode(mode);
    apply();
}

void EnginePhysics::setGravity(double x, double y) {
    PhysicsPort::setGravity(x, y);
    apply();
}

void EnginePhysics::setTimeStep(double s) {
    PhysicsPort::setTimeStep(s);
    apply();
}

void EnginePhysics::apply() {
    if (!world_) return;
    world_->setGravity(gravityX, gravityY);
    world_->setTimeStep(timeStep);
    world_->setDebugDraw(drawMode == "debug" || drawMode == "hybrid");
}

bool EnginePhysics::removeBody(GameObject& obj) {
    return world_ && obj.group && world_->removeBody(obj.group.get());
}

// Null for a display object that no game object owns and for an owner that is gone or dead, so a
// handler may get a contact without an other object.
std::shared_ptr<GameObject> EnginePhysics::objectOf(const engine::DisplayObject* obj) const {
    auto it = owners_.find(obj);
    if (it == owners_.end()) return nullptr;
    auto o = it->second.lock();
    return o && !o->dead() ? o : nullptr;
}

std::shared_ptr<PhysicsBody> EnginePhysics::makeBody(GameObject& obj,
                                                     const nlohmann::json& physics) {
    if (!world_) start();
    if (!world_ || !obj.group) return nullptr;
    auto given = physics.find("bodyType");
    std::string typeName =
        given != physics.end() && given->is_string() ? given->get<std::string>() : "dynamic";
    auto type = phys::bodyTypeFromName(typeName);
    // A missing bodyType means dynamic without a message; an unknown name also ends as dynamic,
    // but with a console line.
    if (!type) {
        engine::console("body type " + typeName + " of " + obj.name + " is unknown; dynamic");
        type = phys::BodyType::Dynamic;
    }
    static const nlohmann::json kNoBody = nlohmann::json::object();
    auto bodyRec = physics.find("body");
    auto params =
        phys::BodyParams::fromJson(bodyRec != physics.end() ? *bodyRec : kNoBody, obj.name);
    if (physics.contains("isSensor") && physics["isSensor"].is_boolean())
        params.isSensor = physics["isSensor"].get<bool>();
    auto body = world_->addBody(obj.group, *type, params);
    if (!body) return nullptr;
    for (auto it = physics.begin(); it != physics.end(); ++it)
        if (it.key() != "body" && it.key() != "bodyType" && it.key() != "isSensor")
            body->setProperty(it.key(), it.value());
    // A rebuilt body keeps the listeners its object already has.
    if (objectOf(obj.group.get()).get() == &obj)
        return std::make_shared<EngineBody>(std::move(body));
    // The weak pointer needs an object already held by a shared pointer, so a body cannot be made
    // from GameObject's constructor. The listeners capture it weakly, so they do not keep the
    // object alive.
    std::weak_ptr<GameObject> self = obj.weak_from_this();
    for (auto kind : {phys::EventKind::Collision, phys::EventKind::PreCollision}) {
        world_->addListener(obj.group.get(), kind,
                            [this, self](const phys::CollisionEvent& e) { relay(self, e); });
    }
    owners_[obj.group.get()] = self;
    return std::make_shared<EngineBody>(std::move(body));
}

void EnginePhysics::relay(const std::weak_ptr<GameObject>& self, const phys::CollisionEvent& e) {
    auto obj = self.lock();
    if (!obj || obj->dead()) return;
    PhysicsEvent pe;
    pe.name = std::string(e.name);
    pe.phase = std::string(e.phase);
    auto other = e.other ? objectOf(e.other.get()) : nullptr;
    pe.other = other.get();
    // An event without a contact leaves both setters unset.
    if (e.contact) {
        phys::Contact* c = e.contact;
        pe.setContactEnabled = [c](bool on) { c->setEnabled(on); };
        pe.setBounce = [c](double b) { c->setBounce(b); };
    }
    obj->dispatchPhysicsEvent(pe);
}

}  // namespace game
