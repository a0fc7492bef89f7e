// A level built over the frames of its loading screen, as a window in real time builds it, is the
// level built in the frame that starts it: object for object and picture for picture, the
// backgrounds' tiles and the barrier's treasures drawn alike, and it plays alike. A suspension,
// the back key or a scene change in the middle leaves no level half built.
#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "common/random.h"
#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "engine/services/native.h"
#include "game/content.h"
#include "game/engine_physics.h"
#include "game/game_object.h"
#include "game/services.h"
#include "game/state_dump.h"
#include "game/world.h"
#include "scenes/game_scene.h"
#include "ui/pause_screen.h"

namespace {

// The barrier's pieces are numbered on from one level to the next for the life of the process.
std::string unnumbered(const std::string& name) {
    static const std::regex piece("^(cp[A-Za-z]+|checkpointShard)[0-9]+$");
    return std::regex_replace(name, piece, "$1#");
}

// What a display object shows, and everything inside it. A sprite's frame is left out: the
// sprites started in the build's first frames have played on while the rest was built.
nlohmann::json look(const engine::DisplayObject& d) {
    nlohmann::json out = {{"kind", static_cast<int>(d.kind())},
                          {"x", static_cast<double>(d.x)},
                          {"y", static_cast<double>(d.y)},
                          {"rotation", static_cast<double>(d.rotation)},
                          {"alpha", d.alpha},
                          {"visible", d.isVisible}};
    if (auto* image = dynamic_cast<const engine::ImageObject*>(&d)) out["image"] = image->path();
    if (auto* group = dynamic_cast<const engine::Group*>(&d)) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < group->numChildren(); ++i) children.push_back(look(*group->child(i)));
        out["children"] = std::move(children);
    }
    return out;
}

// Every object as the state dump tells it, with its record and its look.
nlohmann::json level(const game::World& w) {
    nlohmann::json objects = game::stateSummary(w)["objects"];
    for (size_t i = 0; i < objects.size() && i < w.objects.size(); ++i) {
        nlohmann::json& o = objects[i];
        o["name"] = unnumbered(o.value("name", ""));
        o["record"] = w.objects[i]->data;
        o["record"]["name"] = unnumbered(o["record"].value("name", ""));
        o["look"] = look(*w.objects[i]->group);
    }
    return objects;
}

// The game as main wires it, on the virtual clock, given --level-build-ms or not. Its frames are
// all 20 ms long: at 60 a second they are 17, 17 and 16 ms, and a level that starts a frame
// later than another plays on frames of other lengths.
struct Game {
    explicit Game(std::optional<std::string> buildMs)
        : rt(options(buildMs)), physics(rt), services(rt) {
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        content::clear();
        rnd::seed(7);
        rt.renderer();  // as in a window: pictures are decoded as they are made
        services.physics = &physics;
        services.world = &w;
        w.addLevelListener({.started = [this](game::World&) { ++starts; }});
        for (int i = 0; i < 5; ++i) rt.step();
        scenes::startLevel(services, {1, 1, 2});
    }
    ~Game() { w.cleanUp(); }
    static engine::RuntimeOptions options(const std::optional<std::string>& buildMs) {
        engine::ContentSettings content = config::content();
        content.fps = 50;
        auto opts = engine::Runtime::headlessOptions(content);
        if (buildMs) opts.game["level-build-ms"] = *buildMs;
        return opts;
    }
    // Frames until the level is built; how many it took.
    int build() {
        int frames = 0;
        while (w.building() && frames < 10000) {
            rt.step();
            ++frames;
        }
        return frames;
    }

    engine::Runtime rt;
    game::EnginePhysics physics;
    game::Services services;
    game::World w{services};
    int starts = 0;
};

// A thousandth of a millisecond a frame: about one object made or started each frame.
constexpr const char* kOnePartAFrame = "0.001";

// Only one game at a time: the sprites play on the clock of the runtime made last.
struct Played {
    nlohmann::json built, summary;  // as the level's build ends
    nlohmann::json played;          // the summary after the frames of play
};

nlohmann::json unnumberedObjects(nlohmann::json summary) {
    for (auto& o : summary["objects"]) o["name"] = unnumbered(o["name"]);
    return summary;
}

// The level built and played for 900 frames (the opening, the climb without a player, and the
// dragon's catch), with what is seen in the middle of a build over several frames.
Played buildAndPlay(std::optional<std::string> buildMs) {
    Game g(buildMs);
    if (!buildMs) {
        EXPECT_FALSE(g.w.building()) << "a fixed frame clock builds the level as it starts";
    } else {
        EXPECT_TRUE(g.w.building());
        g.rt.step();
        EXPECT_TRUE(engine::native().activityIndicator()) << "the loading screen's";
        // Until the last part nothing of the level shows, nothing moves and nothing is told.
        for (int i = 0; i < 150; ++i) g.rt.step();
        EXPECT_TRUE(g.w.building());
        EXPECT_TRUE(engine::native().activityIndicator()) << "three seconds into the build";
        EXPECT_FALSE(g.w.running());
        EXPECT_EQ(g.starts, 0);
        EXPECT_FALSE(g.w.gameCamera->isVisible);
        EXPECT_FALSE(g.w.gameHUD->isVisible);
        const double squireY = g.w.player->y();
        EXPECT_GT(g.build(), 100) << "one part a frame";
        EXPECT_EQ(g.w.player->y(), squireY) << "the squire fell while the level was built";
        EXPECT_TRUE(g.w.gameCamera->isVisible);
        EXPECT_TRUE(g.w.gameHUD->isVisible);
        EXPECT_FALSE(engine::native().activityIndicator());
    }
    EXPECT_TRUE(g.w.running());
    EXPECT_EQ(g.starts, 1);
    Played out;
    out.built = level(g.w);
    out.summary = unnumberedObjects(game::stateSummary(g.w));
    for (int i = 0; i < 900; ++i) g.rt.step();
    out.played = unnumberedObjects(game::stateSummary(g.w));
    return out;
}

TEST(LevelBuildTest, ALevelBuiltOverManyFramesIsTheLevelBuiltInTheFrameThatStartsIt) {
    const Played whole = buildAndPlay(std::nullopt);
    const Played stepped = buildAndPlay(kOnePartAFrame);
    // The squire, the dragon, the level's planks and the barrier's treasures drawn by chance.
    EXPECT_GT(whole.built.size(), 150u);
    ASSERT_EQ(stepped.built.size(), whole.built.size());
    for (size_t i = 0; i < whole.built.size(); ++i)
        EXPECT_EQ(stepped.built[i].dump(), whole.built[i].dump()) << "object " << i;
    EXPECT_EQ(stepped.summary.dump(), whole.summary.dump());
    // And it plays alike, to the frame the dragon catches the squire.
    EXPECT_NE(whole.played["world_y"], whole.summary["world_y"]) << "the camera follows the climb";
    EXPECT_TRUE(whole.played["game_paused"]) << "the dragon's catch pauses the level";
    ASSERT_EQ(stepped.played["objects"].size(), whole.played["objects"].size());
    for (size_t i = 0; i < whole.played["objects"].size(); ++i)
        EXPECT_EQ(stepped.played["objects"][i].dump(), whole.played["objects"][i].dump())
            << "object " << i << " after 900 frames";
    for (const char* key : {"world_x", "world_y", "game_paused", "pause_soon", "level_id"})
        EXPECT_EQ(stepped.played[key], whole.played[key]) << key;
}

// What comes in the middle of the build, through the game's own wiring.
struct Interruption {
    const char* name;
    void (*happen)(Game&);
    bool levelWhole;  // the level is then built whole (and paused), or taken down
};

TEST(LevelBuildTest, NothingIsLeftHalfBuiltBySomethingInTheMiddleOfTheBuild) {
    size_t wholeCount = 0;
    {
        Game whole(std::nullopt);
        wholeCount = whole.w.objects.size();
    }
    const Interruption cases[] = {
        {"a suspension", [](Game& g) { g.rt.input().queueSystem("applicationSuspend"); }, true},
        {"the back key", [](Game& g) { g.rt.input().queueKey("back", "down"); }, true},
        {"a scene change",
         [](Game& g) {
             g.rt.scenes().registerScene("elsewhere",
                                         [] { return std::make_unique<engine::Scene>(); });
             g.rt.scenes().gotoScene("elsewhere");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(kOnePartAFrame);
        for (int i = 0; i < 120; ++i) g.rt.step();
        ASSERT_TRUE(g.w.building());
        c.happen(g);
        g.rt.step();
        EXPECT_FALSE(g.w.building());
        EXPECT_FALSE(engine::native().activityIndicator());
        if (c.levelWhole) {
            EXPECT_EQ(g.w.objects.size(), wholeCount);
            EXPECT_EQ(g.starts, 1);
            EXPECT_TRUE(g.w.gameCamera->isVisible);
            auto* scene = scenes::currentGameScene(g.rt);
            ASSERT_NE(scene, nullptr);
            ASSERT_NE(scene->pauseScreen(), nullptr);
            EXPECT_TRUE(scene->pauseScreen()->active());
            g.rt.step();
            EXPECT_TRUE(g.w.game_paused);
            EXPECT_FALSE(g.physics.world()->running());
        } else {
            EXPECT_TRUE(g.w.objects.empty());
            EXPECT_EQ(g.physics.world(), nullptr);
        }
        // Nothing goes on building behind it.
        for (int i = 0; i < 30; ++i) g.rt.step();
        EXPECT_EQ(g.starts, c.levelWhole ? 1 : 0);
        EXPECT_EQ(g.w.objects.size(), c.levelWhole ? wholeCount : 0u);
    }
}

}  // namespace
