#pragma once
// A world on real Box2D physics, without gravity unless a level asks for it, and an audio
// manager that records the effects it is asked for.
#include <memory>
#include <string>
#include <vector>

#include "game/behavior/player.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

struct EffectRecorder : game::AudioPort {
    std::vector<std::string> effects;
    void playEffect(const std::string& key) override { effects.push_back(key); }
};

class BehaviorWorldTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        port = std::make_unique<game::EnginePhysics>(*rt);
        services->physics = port.get();
        services->audio = &sounds;
    }
    void TearDown() override {
        WorldTest::TearDown();
        port.reset();
    }
    // Level 01_01 running on real physics without gravity; the test's own objects stand far to
    // the side of the shaft, out of the level's way.
    void physicsRun() {
        startLevel(1, 2);
        port->setGravity(0, 0);
    }
    static constexpr double kSide = 3000;
    // The tower's squire, still, undamped, at (kSide + x, y), breaking what the given break
    // value breaks: 1 is a real upward swipe through the wind controls, 2 the break-boost runes'
    // boost, 0 plain flight.
    game::ObjectPtr squire(double x, double y, double breakVal) {
        auto p = world->player;
        if (breakVal == 1) swipeUp();
        if (breakVal == 2) game::player::startBoosting(*p, 2);
        p->setX(kSide + x);
        p->setY(y);
        auto& body = bodyOf(p);
        body.setLinearDamping(0);
        body.setLinearVelocity(0, 0);
        return p;
    }
    // A quick upward swipe of a finger on the screen, over two frames.
    void swipeUp() {
        rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 800);
        frames(1);
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 400);
        frames(1);
    }
    // A wooden plank or iron bar as the levels have them.
    static nlohmann::json barrier(const std::string& name, double x, double y, double mat,
                                  double rotation = 0) {
        return {{"name", name},
                {"img", mat >= 3 ? "art/platforms/iron_1.png" : "art/platforms/wood_1.png"},
                {"rotation", rotation},
                {"start_x", kSide + x},
                {"start_y", y},
                {"layer", 4},
                {"con_break_breaker", "player"},
                {"con_break_mat", mat},
                {"bhvrs",
                 {{{"type", "physics"}, {"key", "conditional_breaker"}},
                  {{"type", "destroyable"}, {"key", mat >= 3 ? "disappear" : "woodplank"}}}},
                {"physics",
                 {{"bodyType", "static"},
                  {"body",
                   {{"density", 1e-07},
                    {"friction", 0},
                    {"bounce", 0.5},
                    {"filter", {{"categoryBits", 2}, {"maskBits", 5}}}}}}}};
    }
    engine::physics::Body& bodyOf(const game::ObjectPtr& o) { return *game::bodyOf(*o); }
    int chunksAlive() const {
        int n = 0;
        for (const auto& o : world->objects) n += o->name.rfind("wood_chunk", 0) == 0;
        return n;
    }

    std::unique_ptr<game::EnginePhysics> port;
    EffectRecorder sounds;
};

// The tower's level 01_01 in play on real physics without gravity, its intro over, the squire
// at hand.
class SquireInPlayTest : public BehaviorWorldTest {
  protected:
    void SetUp() override {
        BehaviorWorldTest::SetUp();
        physicsRun();
        world->startFirstLevel();
        p = world->player;
        ASSERT_TRUE(p);
    }
    game::ObjectPtr p;
};
