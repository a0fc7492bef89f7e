#pragma once
// The world's physics on the engine's Box2D world: bodies for game objects from their records'
// physics tables, and collision and pre-collision events handed to the objects' own handlers.
#include <memory>
#include <unordered_map>

#include "engine/physics.h"
#include "game/ports.h"

namespace engine {
class Runtime;
}

namespace game {

// The body a game object holds; behaviours push it through `body`.
class EngineBody : public PhysicsBody {
  public:
    explicit EngineBody(engine::physics::BodyPtr b) : body(std::move(b)) {}
    engine::Point linearVelocity() const override { return body->linearVelocity(); }
    void setLinearVelocity(double vx, double vy) override { body->setLinearVelocity(vx, vy); }
    void applyLinearImpulse(double ix, double iy) override { body->applyLinearImpulse(ix, iy); }
    double gravityScale() const override { return body->gravityScale(); }
    void setGravityScale(double s) override { body->setGravityScale(s); }
    double mass() const override { return body->mass(); }
    engine::physics::BodyPtr body;
};

// The engine body of an object, or null when it has none.
engine::physics::Body* bodyOf(const GameObject& obj);

class EnginePhysics : public PhysicsPort {
  public:
    // Must go before the runtime does.
    explicit EnginePhysics(engine::Runtime& rt);
    ~EnginePhysics() override;

    void start() override;
    void stop() override;
    void pause() override;
    void resume() override;
    void setDrawMode(const std::string& mode) override;
    void setGravity(double x, double y) override;
    void setTimeStep(double s) override;
    std::shared_ptr<PhysicsBody> makeBody(GameObject& obj, const nlohmann::json& physics) override;
    bool removeBody(GameObject& obj) override;

    engine::physics::World& world() { return world_; }
    // The game object whose group is obj, while it lives.
    std::shared_ptr<GameObject> objectOf(const engine::DisplayObject* obj) const;

  private:
    engine::physics::World world_;
    std::unordered_map<const engine::DisplayObject*, std::weak_ptr<GameObject>> owners_;
};

}  // namespace game
