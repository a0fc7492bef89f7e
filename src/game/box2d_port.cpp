/*
 * Runs the game's physics port on an engine world that lives from start to stop. The base port
 * takes each setting first, and apply then copies the stored values into the world, so settings
 * made before a world exists take effect at the next start. makeBody turns an object's record into
 * an engine body and hooks up its listeners. The engine's collision events pass through relay,
 * which uses owners_ to turn the other display object back into a game object.
 */
#include "game/box2d_port.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/game_object.h"

namespace game {

namespace {

namespace phys = engine::physics;

// A thin handle that keeps no motion state of its own: each call goes straight to the engine body.
class Box2dBody : public PhysicsBody {
  public:
    explicit Box2dBody(phys::BodyPtr b) : b_(std::move(b)) {}
    engine::Point linearVelocity() const override { return b_->linearVelocity(); }
    void setLinearVelocity(double vx, double vy) override { b_->setLinearVelocity(vx, vy); }
    void applyLinearImpulse(double ix, double iy) override { b_->applyLinearImpulse(ix, iy); }
    double gravityScale() const override { return b_->gravityScale(); }
    void setGravityScale(double s) override { b_->setGravityScale(s); }
    double mass() const override { return b_->mass(); }

  private:
    phys::BodyPtr b_;
};

class Box2dPort : public PhysicsPort {
  public:
    void start() override {
        PhysicsPort::start();
        auto* rt = engine::Runtime::current();
        if (!rt) return;
        // The old world is reset first because a plain assignment would build the new one while
        // the old still stood. Starting again under the same runtime keeps the world and its
        // bodies.
        if (!world_ || rt_ != rt) {
            world_.reset();
            world_ = std::make_unique<phys::World>(*rt);
            rt_ = rt;
        }
        apply();
        world_->start();
    }
    void stop() override {
        PhysicsPort::stop();
        // The bodies die with the engine world; the next run makes a fresh one.
        world_.reset();
        rt_ = nullptr;
        owners_.clear();
    }
    void pause() override {
        PhysicsPort::pause();
        if (world_) world_->pause();
    }
    void resume() override {
        PhysicsPort::resume();
        // Without the running check, a resume could set the world going outside a run.
        if (world_ && running) world_->start();
    }
    void setDrawMode(const std::string& mode) override {
        PhysicsPort::setDrawMode(mode);
        apply();
    }
    void setGravity(double x, double y) override {
        PhysicsPort::setGravity(x, y);
        apply();
    }
    void setTimeStep(double s) override {
        PhysicsPort::setTimeStep(s);
        apply();
    }

    std::shared_ptr<PhysicsBody> makeBody(GameObject& obj, const nlohmann::json& physics) override {
        // A body asked for before the run has started starts it; with no current runtime there is
        // still no world, and the caller gets null.
        if (!world_) start();
        if (!world_) return nullptr;
        std::string typeName = physics.value("bodyType", std::string("dynamic"));
        auto type = phys::bodyTypeFromName(typeName);
        if (!type) {
            engine::console("body type " + typeName + " of " + obj.name + " is unknown; dynamic");
            type = phys::BodyType::Dynamic;
        }
        auto params =
            phys::BodyParams::fromJson(physics.value("body", nlohmann::json::object()), obj.name);
        // A boolean here overrides what the "body" part gave; a value of another type is ignored,
        // and is not passed on as a property below either.
        if (physics.contains("isSensor") && physics["isSensor"].is_boolean())
            params.isSensor = physics["isSensor"].get<bool>();
        auto body = world_->addBody(obj.group, *type, params);
        if (!body) return nullptr;
        for (auto it = physics.begin(); it != physics.end(); ++it)
            if (it.key() != "body" && it.key() != "bodyType" && it.key() != "isSensor")
                body->setProperty(it.key(), it.value());
        // A rebuilt body keeps the listeners its object already has.
        if (auto it = owners_.find(obj.group.get());
            it != owners_.end() && it->second.lock().get() == &obj)
            return std::make_shared<Box2dBody>(body);
        // Held weakly, so that a listener does not keep its object alive.
        std::weak_ptr<GameObject> self = obj.weak_from_this();
        for (auto kind : {phys::EventKind::Collision, phys::EventKind::PreCollision}) {
            world_->addListener(obj.group.get(), kind,
                                [this, self](const phys::CollisionEvent& e) { relay(self, e); });
        }
        owners_[obj.group.get()] = self;
        return std::make_shared<Box2dBody>(body);
    }

    // Leaves the entry in owners_, by which makeBody knows, when the same object gets a body
    // again, not to add its listeners twice.
    bool removeBody(GameObject& obj) override {
        return world_ && obj.group && world_->removeBody(obj.group.get());
    }

  private:
    void apply() {
        if (!world_) return;
        world_->setGravity(gravityX, gravityY);
        world_->setTimeStep(timeStep);
        world_->setDebugDraw(drawMode == "debug" || drawMode == "hybrid");
    }

    void relay(const std::weak_ptr<GameObject>& self, const phys::CollisionEvent& e) {
        auto obj = self.lock();
        if (!obj || obj->dead()) return;
        PhysicsEvent pe;
        pe.name = std::string(e.name);
        pe.phase = std::string(e.phase);
        if (e.other) {
            auto it = owners_.find(e.other.get());
            if (it != owners_.end()) {
                auto other = it->second.lock();
                // An other object that is gone or dead is passed as null, but the event still goes
                // out.
                pe.other = other && !other->dead() ? other.get() : nullptr;
            }
        }
        if (e.contact) {
            phys::Contact* c = e.contact;
            // Holds a bare pointer to the contact, so a listener should call it during the
            // dispatch and not store it.
            pe.setContactEnabled = [c](bool on) { c->setEnabled(on); };
        }
        obj->dispatchPhysicsEvent(pe);
    }

    std::unique_ptr<phys::World> world_;
    engine::Runtime* rt_ = nullptr;
    // Keyed by bare address, which a later group may reuse; makeBody therefore also compares the
    // object behind the weak pointer.
    std::unordered_map<const engine::DisplayObject*, std::weak_ptr<GameObject>> owners_;
};

}  // namespace

PhysicsPort& box2dPhysics() {
    static Box2dPort port;
    return port;
}

}  // namespace game
