// Starting a level from the command line through the game scene, and the state dump.
#include <gtest/gtest.h>

#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "engine/texture_memory.h"
#include "game/services.h"
#include "game/state_dump.h"
#include "game/world.h"
#include "scenes/game_scene.h"
#include "world_fixture.h"

TEST(GameSceneTest, StartingALevelLoadsItAndTheSummaryListsItsObjects) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    engine::Runtime rt(engine::Runtime::headlessOptions(config::content()));
    ASSERT_NE(rt.renderer(), nullptr);  // as in a window: pictures are decoded as they are made
    game::Services services(rt);
    game::World w(services);
    services.world = &w;
    scenes::startLevel(services, {1, 2, 14});
    for (int i = 0; i < 3; ++i) rt.step();
    EXPECT_EQ(w.level_id, "02_14");
    EXPECT_EQ(w.address(), (level::LevelAddress{1, 2, 14}));
    // The scene keeps the level it plays, for its return from a cut-scene.
    EXPECT_EQ(level::fromShared(rt.scenes().shared()), w.address());
    EXPECT_EQ(w.speedMultiplier, 1.55);
    nlohmann::json summary = game::stateSummary(w);
    EXPECT_EQ(summary["game_paused"], false);
    int cages = 0;
    for (auto& o : summary["objects"]) {
        cages += o["name"].get<std::string>().starts_with("bonus_cage");
        if (o["name"] == "wood_np_67") {
            EXPECT_EQ(o["x"], 432);
            EXPECT_EQ(o["y"], -8664 - 580);
            EXPECT_EQ(o["layerGroup"], 10);
            EXPECT_EQ(o["groupID"], "02_14");
        }
    }
    EXPECT_EQ(cages, 2);
    // The back key opens the pause once; the pause takes effect a frame later. Its pictures
    // were decoded with the level.
    size_t decoded = engine::textures::decodedBytes();
    rt.input().queueKey("back", "down");
    rt.step();
    rt.step();
    EXPECT_TRUE(w.game_paused);
    EXPECT_EQ(engine::textures::decodedBytes(), decoded);
    // Leaving and purging the scene tears the world down.
    rt.scenes().registerScene("title_scene", [] { return std::make_unique<engine::Scene>(); });
    rt.scenes().gotoScene("title_scene");
    rt.scenes().purgeScene(scenes::kGameScene);
    EXPECT_TRUE(w.objects.empty());
    EXPECT_FALSE(w.running());
}
