/*
 * Logs the lifecycle calls of small recording scenes and compares them with the order expected
 * from the scene manager. The first test follows one cross-fade along the virtual clock, then
 * purges and removes scenes; the second starts a change while another is still running.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "runtime_fixture.h"

using namespace engine;

namespace {

struct Recorder : Scene {
    Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void create(const nlohmann::json& p) override {
        // A number passed as "n" is appended to the entry, which shows that the parameters of
        // gotoScene reach create: {"n", 3} gives "game.create3", no parameters just
        // "title.create".
        log_.push_back(tag_ + ".create" +
                       (p.contains("n") ? std::to_string(p["n"].get<int>()) : ""));
    }
    void willEnter(const nlohmann::json&) override { log_.push_back(tag_ + ".willEnter"); }
    void enter(const nlohmann::json&) override { log_.push_back(tag_ + ".enter"); }
    void exit() override { log_.push_back(tag_ + ".exit"); }
    void didExit() override { log_.push_back(tag_ + ".didExit"); }
    void destroy() override { log_.push_back(tag_ + ".destroy"); }
    std::vector<std::string>& log_;
    std::string tag_;
};

}  // namespace

using SceneTest = RuntimeTest;

TEST_F(SceneTest, CrossFadeTakesTwoHundredMillisecondsAndEventsComeInOrder) {
    std::vector<std::string> log;
    auto& sm = rt->scenes();
    sm.registerScene("title", [&] { return std::make_unique<Recorder>(log, "title"); });
    sm.registerScene("game", [&] { return std::make_unique<Recorder>(log, "game"); });

    sm.gotoScene("title");  // the first change is immediate
    EXPECT_EQ(log, (std::vector<std::string>{"title.create", "title.willEnter", "title.enter"}));
    log.clear();

    frames(1);
    uint64_t start = rt->now();
    sm.gotoScene("game", {.effect = SceneEffect::CrossFade, .time = 200, .params = {{"n", 3}}});
    // These three calls happen inside gotoScene itself; title.didExit and game.enter wait until
    // the fade is over.
    EXPECT_EQ(log, (std::vector<std::string>{"game.create3", "game.willEnter", "title.exit"}));
    // The names change as soon as the fade starts, not when it ends.
    EXPECT_EQ(sm.currentSceneName(), "game");
    EXPECT_EQ(sm.previousSceneName(), "title");
    Scene* game = sm.scene("game");
    Scene* title = sm.scene("title");
    until(start + 100);
    EXPECT_GT(game->view().alpha, 0.3);
    EXPECT_LT(game->view().alpha, 0.7);
    // The two views fade in opposite directions, so their alphas add up to 1: at 0.5 for one, the
    // other is at 0.5 too.
    EXPECT_NEAR(title->view().alpha, 1 - game->view().alpha, 0.01);
    EXPECT_TRUE(sm.transitioning());
    until(start + 180);
    EXPECT_TRUE(sm.transitioning());
    until(start + 200);
    EXPECT_FALSE(sm.transitioning());
    EXPECT_EQ(log.back(), "game.enter");
    // The old scene is told it has gone before the new one is told it has arrived.
    EXPECT_EQ(log[log.size() - 2], "title.didExit");
    EXPECT_FALSE(title->view().isVisible);

    // Purge destroys the view (not the scene on screen); the next visit creates it again.
    log.clear();
    sm.purgeScene("game");
    // Purging the current scene does nothing, so its view survives and no destroy is logged.
    EXPECT_TRUE(log.empty());
    sm.purgeScene("title");
    EXPECT_EQ(log, (std::vector<std::string>{"title.destroy"}));
    log.clear();
    sm.gotoScene("title");
    EXPECT_EQ(log.front(), "title.create");
    // Remove forgets the instance too.
    sm.removeScene("game");
    EXPECT_EQ(sm.scene("game"), nullptr);
}

TEST_F(SceneTest, ChangeDuringAChangeFinishesTheFirst) {
    std::vector<std::string> log;
    auto& sm = rt->scenes();
    for (std::string n : {"a", "b", "c"}) {
        // The name is captured by value because the factory runs after the loop variable has gone.
        sm.registerScene(n, [&log, n] { return std::make_unique<Recorder>(log, n); });
    }
    sm.gotoScene("a");
    sm.gotoScene("b", {.effect = SceneEffect::CrossFade});
    // Two frames are about 34 ms, which leaves the fade to b unfinished when c is requested.
    frames(2);
    sm.gotoScene("c", {.effect = SceneEffect::CrossFade});
    // b gets its enter call within the second gotoScene, without another frame being stepped.
    EXPECT_NE(std::find(log.begin(), log.end(), "b.enter"), log.end());
    until(rt->now() + 250);
    EXPECT_EQ(log.back(), "c.enter");
    EXPECT_EQ(sm.scene("b")->view().alpha, 1);  // reset once hidden
    EXPECT_EQ(sm.overlay().parent(), &rt->stage());
    // After both changes the overlay is still the last child of the stage, in front of the scenes.
    EXPECT_EQ(rt->stage().indexOf(&sm.overlay()), rt->stage().numChildren() - 1);
}
