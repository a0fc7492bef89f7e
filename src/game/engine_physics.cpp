#include "game/engine_physics.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "game/game_object.h"

namespace game {

namespace ph = engine::physics;

engine::physics::Body* bodyOf(const GameObject& obj) {
    auto* b = dynamic_cast<EngineBody*>(obj.body.get());
    return b && b->body && b->body->alive() ? b->body.get() : nullptr;
}

EnginePhysics::EnginePhysics(engine::Runtime& rt) : world_(rt) {}

EnginePhysics::~EnginePhysics() = default;

void EnginePhysics::start() {
    PhysicsPort::start();
    world_.start();
}

void EnginePhysics::stop() {
    PhysicsPort::stop();
    world_.pause();
}

void EnginePhysics::pause() {
    PhysicsPort::pause();
    world_.pause();
}

void EnginePhysics::resume() {
    PhysicsPort::resume();
    if (running) world_.start();
}

void EnginePhysics::setDrawMode(const std::string& mode) {
    PhysicsPort::setDrawMode(mode);
    world_.setDebugDraw(mode == "hybrid" || mode == "debug");
}

void EnginePhysics::setGravity(double x, double y) {
    PhysicsPort::setGravity(x, y);
    world_.setGravity(x, y);
}

void EnginePhysics::setTimeStep(double s) {
    PhysicsPort::setTimeStep(s);
    world_.setTimeStep(s);
}

bool EnginePhysics::removeBody(GameObject& obj) {
    return obj.group && world_.removeBody(obj.group.get());
}

std::shared_ptr<GameObject> EnginePhysics::objectOf(const engine::DisplayObject* obj) const {
    auto it = owners_.find(obj);
    return it == owners_.end() ? nullptr : it->second.lock();
}

std::shared_ptr<PhysicsBody> EnginePhysics::makeBody(GameObject& obj,
                                                     const nlohmann::json& physics) {
    if (!obj.group) return nullptr;
    ph::BodyType type = ph::BodyType::Dynamic;
    if (physics.contains("bodyType") && physics["bodyType"].is_string()) {
        if (auto t = ph::bodyTypeFromName(physics["bodyType"].get<std::string>())) {
            type = *t;
        } else {
            engine::console("physics: unknown bodyType for " + obj.name);
        }
    }
    static const nlohmann::json kNoParams = nlohmann::json::object();
    const nlohmann::json& table = physics.contains("body") ? physics["body"] : kNoParams;
    auto body = world_.addBody(obj.group, type, ph::BodyParams::fromJson(table, obj.name));
    if (!body) return nullptr;
    for (auto it = physics.begin(); it != physics.end(); ++it) {
        if (it.key() == "body" || it.key() == "bodyType") continue;
        body->setProperty(it.key(), it.value());
    }

    engine::DisplayObject* key = obj.group.get();
    // A rebuilt body keeps the listeners its object already has.
    if (objectOf(key).get() == &obj) return std::make_shared<EngineBody>(std::move(body));
    owners_[key] = obj.weak_from_this();
    obj.group->onRemove([this, key] { owners_.erase(key); });
    std::weak_ptr<GameObject> self = obj.weak_from_this();
    world_.addListener(key, ph::EventKind::Collision, [this, self](const ph::CollisionEvent& e) {
        auto o = self.lock();
        if (!o) return;
        PhysicsEvent pe;
        pe.name = "collision";
        pe.phase = std::string(e.phase);
        auto other = objectOf(e.other.get());
        pe.other = other.get();
        o->dispatchPhysicsEvent(pe);
    });
    world_.addListener(key, ph::EventKind::PreCollision, [this, self](const ph::CollisionEvent& e) {
        auto o = self.lock();
        if (!o) return;
        PhysicsEvent pe;
        pe.name = "preCollision";
        auto other = objectOf(e.other.get());
        pe.other = other.get();
        ph::Contact* c = e.contact;
        pe.setContactEnabled = [c](bool on) {
            if (c) c->setEnabled(on);
        };
        o->dispatchPhysicsEvent(pe);
    });
    return std::make_shared<EngineBody>(std::move(body));
}

}  // namespace game
