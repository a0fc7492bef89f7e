#pragma once
// The world's physics on the engine's Box2D world: one engine world from each run's start to its
// stop, bodies made from the objects' records, and collision and pre-collision events handed to
// the two objects' own "collision" and "preCollision" handlers.
#include <memory>
#include <unordered_map>

#include "engine/physics.h"
#include "game/ports.h"

namespace engine {
class Runtime;
}

namespace game {

// The body a game object holds; behaviours push it through the PhysicsBody calls or reach the
// engine body through `body`.
class EngineBody : public PhysicsBody {
  public:
    explicit EngineBody(engine::physics::BodyPtr b) : body(std::move(b)) {}
    engine::Point linearVelocity() const override { return body->linearVelocity(); }
    void setLinearVelocity(double vx, double vy) override { body->setLinearVelocity(vx, vy); }
    void applyLinearImpulse(double ix, double iy) override { body->applyLinearImpulse(ix, iy); }
    void applyForce(double fx, double fy) override { body->applyForce(fx, fy); }
    double gravityScale() const override { return body->gravityScale(); }
    void setGravityScale(double s) override { body->setGravityScale(s); }
    double mass() const override { return body->mass(); }
    bool isBodyActive() const override { return body->isBodyActive(); }
    void setBodyActive(bool on) override { body->setBodyActive(on); }
    engine::physics::BodyPtr body;
};

// The engine body of an object, or null when it has none.
engine::physics::Body* bodyOf(const GameObject& obj);

class EnginePhysics : public PhysicsPort {
  public:
    // Runs on rt's frame.
    explicit EnginePhysics(engine::Runtime& rt) : home_(&rt) {}
    ~EnginePhysics() override;

    void start() override;
    // The bodies die with the engine world; the next run makes a fresh one.
    void stop() override;
    void pause() override;
    void resume() override;
    void hold(bool on) override;
    void setDrawMode(const std::string& mode) override;
    void setGravity(double x, double y) override;
    void setTimeStep(double s) override;
    // Starts the engine world when there is none yet.
    std::shared_ptr<PhysicsBody> makeBody(GameObject& obj, const nlohmann::json& physics) override;
    bool removeBody(GameObject& obj) override;

    // The engine world of the run, null between runs.
    engine::physics::World* world() { return world_.get(); }
    // The live game object whose group is obj.
    std::shared_ptr<GameObject> objectOf(const engine::DisplayObject* obj) const;

  private:
    void apply();
    void relay(const std::weak_ptr<GameObject>& self, const engine::physics::CollisionEvent& e);

    engine::Runtime* home_ = nullptr;
    engine::Runtime* rt_ = nullptr;
    std::unique_ptr<engine::physics::World> world_;
    std::unordered_map<const engine::DisplayObject*, std::weak_ptr<GameObject>> owners_;
};

}  // namespace game
