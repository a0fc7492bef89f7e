#pragma once
// A level of the real tower whose squire has a recording body: every impulse and velocity the
// wind controls give him is kept, and the velocity follows the impulses (mass from the body's
// record), so tests see what was asked of physics frame by frame.
#include <cmath>
#include <numbers>
#include <vector>

#include "game/behavior/controls.h"
#include "game/behavior/player.h"
#include "world_fixture.h"

struct RecordingBody : game::PhysicsBody {
    double massKg = 1;
    engine::Point v;
    double gravity = 1;
    std::vector<engine::Point> impulses;
    engine::Point linearVelocity() const override { return v; }
    void setLinearVelocity(double vx, double vy) override { v = {vx, vy}; }
    // Box2D units: kg m/s at 30 points a metre.
    void applyLinearImpulse(double ix, double iy) override {
        impulses.push_back({ix, iy});
        v.x += ix / massKg * 30;
        v.y += iy / massKg * 30;
    }
    double gravityScale() const override { return gravity; }
    void setGravityScale(double s) override { gravity = s; }
    double mass() const override { return massKg; }
};

struct RecordingPhysics : game::PhysicsPort {
    std::vector<std::shared_ptr<RecordingBody>> made;
    std::shared_ptr<game::PhysicsBody> makeBody(game::GameObject&,
                                                const nlohmann::json& physics) override {
        auto b = std::make_shared<RecordingBody>();
        const auto& body = physics.value("body", nlohmann::json::object());
        double r = body.value("radius", 0.0) / 30, density = body.value("density", 1.0);
        if (r > 0) b->massKg = std::numbers::pi * r * r * density;
        made.push_back(b);
        return b;
    }
};

class SquireTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        services->physics = &recording;
        startLevel(1, 2);
        squire = world->player;
        ASSERT_TRUE(squire);
        body = std::static_pointer_cast<RecordingBody>(squire->body);
    }
    game::player::Squire& s() { return game::player::squire(*squire); }
    game::controls::WindState& wind() { return squire->state<game::controls::WindState>(); }
    // A touch delivered on the next frame, which is run.
    void touch(engine::TouchPhase phase, int64_t id, double x, double y) {
        rt->input().queueTouch(phase, id, x, y);
        frames(1);
    }
    static double length(engine::Point p) { return std::hypot(p.x, p.y); }

    RecordingPhysics recording;
    game::ObjectPtr squire;
    std::shared_ptr<RecordingBody> body;
};
