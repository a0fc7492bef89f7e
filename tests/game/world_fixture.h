#pragma once
// A headless runtime with the build's resources, services of the test's own (quiet audio, no
// bodies, no panels until the test hands them some) and a world on them.
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/runtime_fixture.h"
#include "game/content.h"
#include "game/engine_physics.h"
#include "game/services.h"
#include "game/world.h"

// What the test behaviours saw.
struct BehaviorLog {
    std::vector<std::string> calls;
    std::vector<double> dts;
};
BehaviorLog& behaviorLog();
// Registers the "test" behaviour module once: keys "recorder" (init, update recording dt),
// "spawner" (init adds a child with initLoadObject), "counter" (init only), "first" and
// "second" (each adds a collision handler), "quitter" (a handler that takes itself out).
void registerTestBehaviors();

class WorldTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        registerTestBehaviors();
        behaviorLog() = {};
        services = std::make_unique<game::Services>(*rt);
        newWorld();
    }
    void TearDown() override {
        world->cleanUp();
        world.reset();
        services.reset();
        RuntimeTest::TearDown();
    }
    // A fresh world on the test's services, in place of the one before.
    void newWorld() {
        world = std::make_unique<game::World>(*services);
        services->world = world.get();
    }
    // Starts a level of tower 1 as a replay would (no cut-scene). Without intro the run's
    // opening script is left out, so the squire and the dragon stay where the level put them.
    void startLevel(int stage, int level, bool intro = false) {
        rt->scenes().shared()["returnState"] = "cinematicComplete";
        world->initTower({1, stage, level});
        if (!intro) {
            world->cur_script = nullptr;
            world->onScriptComplete = nullptr;
        }
    }
    // A world with layer groups and no level, for objects of the test's own.
    void emptyRun() {
        startLevel(1, 2);
        world->cleanUp();
        newWorld();
        world->gameView = engine::newGroup(&rt->stage());
        for (int i = 0; i < game::kLayerCount; ++i)
            world->gamePLayers.push_back(engine::newGroup(world->gameView.get()));
        world->gameCamera = world->gamePLayers.back();
    }
    game::ObjectPtr named(const std::string& name) { return world->findObject(name); }

    std::unique_ptr<game::Services> services;
    std::unique_ptr<game::World> world;
};

// A world on the game's own physics: a fresh Box2D world for each run.
class PhysicsWorldTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        physics = std::make_unique<game::EnginePhysics>(*rt);
        services->physics = physics.get();
    }
    void TearDown() override {
        WorldTest::TearDown();
        physics.reset();
    }
    std::unique_ptr<game::EnginePhysics> physics;
};
