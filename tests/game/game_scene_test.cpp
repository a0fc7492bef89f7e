// Starting a level from the command line through the game scene, and the state dump.
#include <gtest/gtest.h>

#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "engine/texture_memory.h"
#include "game/services.h"
#include "game/state_dump.h"
#include "game/world.h"
#include "scenes/cinematic_scene.h"
#include "scenes/game_scene.h"
#include "scenes/title_scene.h"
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

// The panels' pictures, held with the level so that a panel never decodes in the frame that
// opens it, go as the level is left: the cut-scene after the last stage comes in (and decodes
// its own) while the level fades out, and only what is still on screen keeps its pictures.
TEST(GameSceneTest, LeavingTheLevelLetsThePanelsPicturesGoBeforeTheFadeEnds) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    engine::Runtime rt(engine::Runtime::headlessOptions(config::content()));
    rt.collectFrameStats();  // headless frames are drawn: pictures no one holds are let go
    game::Services services(rt);
    game::World w(services);
    services.world = &w;
    scenes::registerScenes(services);
    scenes::startLevel(services, {1, 5, 20});
    for (int i = 0; i < 3; ++i) rt.step();
    ASSERT_EQ(w.level_id, "05_20");
    const std::string parchment = engine::files::pathFor("art/ui/game_screens/death_parchment.png",
                                                         engine::files::Base::Resource)
                                      ->string();
    EXPECT_TRUE(engine::textures::shownArea(parchment).has_value());
    w.checkPointFinish();  // the last stage's last level done: the outro follows
    for (int i = 0; i < 2; ++i) rt.step();
    EXPECT_EQ(rt.scenes().currentSceneName(), scenes::kCutScene);
    EXPECT_TRUE(w.running()) << "the level is still fading out";
    EXPECT_FALSE(engine::textures::shownArea(parchment).has_value());
}

// From a stage's cut-scene into its first level: the level fades in over the cut-scene with its
// own pictures, and the panels' are held (and decoded) once the fade is over and the cut-scene
// has let its pictures go.
TEST(GameSceneTest, ThePanelsPicturesAreHeldOnceTheLevelHasFadedIn) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    engine::Runtime rt(engine::Runtime::headlessOptions(config::content()));
    rt.collectFrameStats();
    game::Services services(rt);
    game::World w(services);
    services.world = &w;
    scenes::registerScenes(services);
    scenes::startLevel(services, {1, 1, 21});  // the tutorial comes first
    for (int i = 0; i < 3; ++i) rt.step();
    ASSERT_EQ(w.level_id, "01_20");
    const std::string parchment = engine::files::pathFor("art/ui/game_screens/death_parchment.png",
                                                         engine::files::Base::Resource)
                                      ->string();
    w.checkPointFinish();  // the stage done: its cut-scene follows
    for (int i = 0; i < 30; ++i) rt.step();
    auto* cut = dynamic_cast<scenes::CinematicScene*>(rt.scenes().scene(scenes::kCutScene));
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(engine::textures::shownArea(parchment).has_value());
    cut->handOver();
    rt.step();
    ASSERT_EQ(rt.scenes().currentSceneName(), scenes::kGameScene);
    EXPECT_FALSE(engine::textures::shownArea(parchment).has_value()) << "during the fade";
    for (int i = 0; i < 30; ++i) rt.step();
    EXPECT_EQ(w.level_id, "02_01");
    EXPECT_FALSE(rt.scenes().scene(scenes::kCutScene)->viewPtr());
    EXPECT_TRUE(engine::textures::shownArea(parchment).has_value());
}
