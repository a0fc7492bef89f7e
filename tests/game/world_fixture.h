#pragma once
// A headless runtime with the build's resources and a world of the test's own.
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/runtime_fixture.h"
#include "game/content.h"
#include "game/engine_physics.h"
#include "game/world.h"
#include "support/ports_guard.h"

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
        world = std::make_unique<game::World>();
    }
    void TearDown() override {
        world->cleanUp();
        world.reset();
        RuntimeTest::TearDown();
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
        world = std::make_unique<game::World>();
        world->gameView = engine::newGroup(&rt->stage());
        for (int i = 0; i < game::kLayerCount; ++i)
            world->gamePLayers.push_back(engine::newGroup(world->gameView.get()));
        world->gameCamera = world->gamePLayers.back();
    }
    game::ObjectPtr named(const std::string& name) { return world->findObject(name); }

    std::unique_ptr<game::World> world;
    PortsGuard ports;
};

// A world on the game's own physics: a fresh Box2D world for each run.
class PhysicsWorldTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        ports.physics(&game::box2dPhysics());
    }
};
