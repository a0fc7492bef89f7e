// Cost of a physics step of a level-sized world (300 static bodies, 40 dynamic, 3 sensors)
// through the engine's physics world, against the same step on a bare Box2D world built alike.
// The goal: the facade costs at most 1.2 times the bare step. The ratio is also taken with
// 3,000 and 30,000 static bodies (planks stacked up a taller shaft): at most 1.15 and 1.2.
//
// The balls fly without gravity and bounce without loss between the walls and planks, so they
// never sleep and every step costs about the same however long the benchmark runs.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "config.h"
#include "engine/physics.h"
#include "engine/runtime.h"

using namespace engine;
using namespace engine::physics;

namespace {

struct Rect {
    double cx, cy, w, h;
    bool sensor;
};
struct Ball {
    double x, y, vx, vy;
};

// The level: a shaft 640 wide and 4000 high with planks across it and three trigger areas.
struct Level {
    std::vector<Rect> statics;
    std::vector<Ball> balls;
    explicit Level(size_t planks = 300) {
        statics.push_back({320, -10, 680, 20, false});
        statics.push_back({320, 4010, 680, 20, false});
        statics.push_back({-10, 2000, 20, 4040, false});
        statics.push_back({650, 2000, 20, 4040, false});
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 1);
        while (statics.size() < planks) {
            size_t i = statics.size() - 4;
            statics.push_back({40 + (i % 8) * 80.0, 60 + (i / 8) * 105.0 + u(rng) * 20,
                               40 + u(rng) * 20, 12, false});
        }
        for (int i = 0; i < 3; ++i) statics.push_back({320, 1000.0 + i * 1000, 600, 80, true});
        for (int i = 0; i < 40; ++i) {
            balls.push_back({30 + (i % 8) * 80.0, 100 + (i / 8) * 700.0, u(rng) * 600 - 300,
                             u(rng) * 600 - 300});
        }
    }
};

constexpr double kScale = kPointsPerMetre;

struct FacadeWorld {
    Runtime rt{Runtime::headlessOptions(config::content())};
    World world{rt};
    std::vector<DisplayPtr> objects;
    int events = 0;
    explicit FacadeWorld(const Level& level) {
        world.setGravity(0, 0);
        auto layer = newGroup(&rt.stage());
        for (const Rect& r : level.statics) {
            auto o = newRect(layer.get(), r.cx - r.w / 2, r.cy - r.h / 2, r.w, r.h);
            auto b = world.addBody(o, BodyType::Static, {.friction = 0, .bounce = 1});
            if (r.sensor) {
                b->setSensor(true);
                world.addListener(o.get(), EventKind::Collision,
                                  [this](const CollisionEvent&) { ++events; });
            }
            objects.push_back(o);
        }
        for (const Ball& ball : level.balls) {
            auto o = newCircle(layer.get(), ball.x, ball.y, 12);
            auto b =
                world.addBody(o, BodyType::Dynamic, {.friction = 0, .bounce = 1, .radius = 12});
            b->setLinearVelocity(ball.vx, ball.vy);
            objects.push_back(o);
        }
        // A pre-collision listener as the squire has one, setting the bounce of each of his
        // contacts (to what it is anyway, so that both worlds move alike).
        world.addListener(objects.back().get(), EventKind::PreCollision,
                          [](const CollisionEvent& e) { e.contact->setBounce(1); });
    }
    void step() {
        world.step();
        world.syncObjects();
    }
};

struct RawWorld {
    b2World world{b2Vec2(0, 0)};
    explicit RawWorld(const Level& level) {
        for (const Rect& r : level.statics) {
            b2BodyDef def;
            def.position.Set(r.cx / kScale, r.cy / kScale);
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(r.w / 2 / kScale, r.h / 2 / kScale);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0;
            fd.restitution = 1;
            fd.isSensor = r.sensor;
            b->CreateFixture(&fd);
        }
        for (const Ball& ball : level.balls) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(ball.x / kScale, ball.y / kScale);
            def.linearVelocity.Set(ball.vx / kScale, ball.vy / kScale);
            b2Body* b = world.CreateBody(&def);
            b2CircleShape c;
            c.m_radius = 12 / kScale;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.density = 1;
            fd.friction = 0;
            fd.restitution = 1;
            b->CreateFixture(&fd);
        }
    }
    void step() { world.Step(1.0f / 60, 8, 3); }
};

constexpr int kWarmUp = 120;

void BM_PhysicsStepFacade(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Level level;
    FacadeWorld w(level);
    for (int i = 0; i < kWarmUp; ++i) w.step();
    for (auto _ : state) w.step();
    benchmark::DoNotOptimize(w.events);
}
BENCHMARK(BM_PhysicsStepFacade)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepRaw(benchmark::State& state) {
    Level level;
    RawWorld w(level);
    for (int i = 0; i < kWarmUp; ++i) w.step();
    for (auto _ : state) w.step();
}
BENCHMARK(BM_PhysicsStepRaw)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, so that both see the same machine; reports facade / raw.
void BM_PhysicsFacadeOverRaw(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Level level(size_t(state.range(0)));
    FacadeWorld facade(level);
    RawWorld raw(level);
    for (int i = 0; i < kWarmUp; ++i) {
        facade.step();
        raw.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration facadeTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        facade.step();
        auto t1 = Clock::now();
        raw.step();
        auto t2 = Clock::now();
        facadeTime += t1 - t0;
        rawTime += t2 - t1;
    }
    state.counters["ratio"] = double(facadeTime.count()) / double(rawTime.count());
    state.counters["facade_us"] =
        std::chrono::duration<double, std::micro>(facadeTime).count() / double(state.iterations());
    state.counters["raw_us"] =
        std::chrono::duration<double, std::micro>(rawTime).count() / double(state.iterations());
}
BENCHMARK(BM_PhysicsFacadeOverRaw)->Unit(benchmark::kMicrosecond)->Arg(300)->Arg(3000)->Arg(30000);

}  // namespace

BENCHMARK_MAIN();
