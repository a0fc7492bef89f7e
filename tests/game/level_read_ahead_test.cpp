// A level started in real time has what its start reads read ahead while the splash shows: its
// records decoded on the content's worker, every sprite sheet's descriptor read. What that
// start builds is what a start that reads everything in the frame that builds the level builds.
#include <gtest/gtest.h>

#include <regex>

#include "common/random.h"
#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "game/content.h"
#include "game/game_object.h"
#include "game/services.h"
#include "game/state_dump.h"
#include "game/world.h"
#include "scenes/game_scene.h"

namespace {

struct Built {
    nlohmann::json objects;  // every object as the state dump tells it, with its own record
    bool readAhead = false;  // the level's record was in memory before its start
};

// The barrier's pieces are numbered on from one level to the next ("cpEnd4", "cpTreasureChild17")
// for the life of the process: a second build in one process numbers them on.
std::string unnumbered(const std::string& name) {
    static const std::regex piece("^(cp[A-Za-z]+|checkpointShard)[0-9]+$");
    return std::regex_replace(name, piece, "$1#");
}

// The level started after as many frames as the splash's preparation takes (so both runs start
// on the same clock), with or without that preparation, and its first frame played.
Built startAfterTheSplash(bool prepare, int splashFrames) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    content::clear();
    rnd::seed(7);
    engine::Runtime rt(engine::Runtime::headlessOptions(config::content()));
    rt.renderer();  // as in a window: pictures are decoded as they are made
    game::Services services(rt);
    game::World w(services);
    services.world = &w;
    const level::LevelAddress address{1, 1, 2};
    if (prepare) scenes::prepareLevel(services, address);
    for (int i = 0; i < splashFrames; ++i) rt.step();
    Built out;
    out.readAhead = content::held("data/tower1/levels/01_01");
    EXPECT_FALSE(scenes::preparing()) << "the splash's preparation outlasted its frames";
    scenes::startLevel(services, address);
    rt.step();
    EXPECT_EQ(w.level_id, "01_01");
    nlohmann::json summary = game::stateSummary(w);
    out.objects = summary["objects"];
    // The dump lists the world's objects in their order.
    EXPECT_EQ(out.objects.size(), w.objects.size());
    for (size_t i = 0; i < out.objects.size() && i < w.objects.size(); ++i) {
        nlohmann::json& o = out.objects[i];
        o["record"] = w.objects[i]->data;
        o["name"] = unnumbered(o.value("name", ""));
        o["record"]["name"] = unnumbered(o["record"].value("name", ""));
    }
    w.cleanUp();
    return out;
}

TEST(LevelReadAheadTest, ALevelReadWhileTheSplashShowsIsBuiltAsOneReadInTheFrameThatBuildsIt) {
    constexpr int kSplashFrames = 90;
    Built ahead = startAfterTheSplash(true, kSplashFrames);
    Built cold = startAfterTheSplash(false, kSplashFrames);
    EXPECT_TRUE(ahead.readAhead);
    EXPECT_FALSE(cold.readAhead);
    // The squire, the dragon, the level's planks and the barrier's treasures drawn by chance.
    EXPECT_GT(ahead.objects.size(), 150u);
    ASSERT_EQ(ahead.objects.size(), cold.objects.size());
    // Object by object, so that a difference names its object.
    for (size_t i = 0; i < ahead.objects.size(); ++i)
        EXPECT_EQ(ahead.objects[i].dump(), cold.objects[i].dump()) << "object " << i;
}

}  // namespace
