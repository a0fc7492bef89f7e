// A suspension reaches a level through the real start-up: the level, also while it fades in
// from the title, comes back paused with its pause screen up.
#include <gtest/gtest.h>

#include "bitmap_text/font_maker.h"
#include "scenes/game_scene.h"
#include "scenes_fixture.h"
#include "startup.h"
#include "ui/pause_screen.h"
#include "ui/title_screen.h"

namespace {

class SuspendTest : public ScenesTest {
  protected:
    // The start-up as the game runs it, then Play on the title; returns when the game scene has
    // begun to fade in.
    void startAndPlay() {
        ASSERT_TRUE(player_data::write(recordWithProgress({6})));
        startup::Hooks hooks;
        hooks.loadFonts = [] { bitmap_text::fontMaker().init(); };
        hooks.startLevel = [this](engine::Runtime&, level::LevelAddress address) {
            scenes::startLevel(*services, address);
        };
        hooks.showTitle = [this](engine::Runtime&) { scenes::showTitle(*services); };
        hooks.pauseWorld = [this] { scenes::pauseForSuspend(*services); };
        testing::internal::CaptureStdout();
        startup::run(*rt, hooks);
        until(rt->now() + 600);
        auto* title = dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene));
        ASSERT_TRUE(title && title->titleScreen);
        tap(*title->titleScreen->start_btn);
        for (int i = 0; i < 120 && current() != scenes::kGameScene; ++i) frames(1);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(current(), scenes::kGameScene);
        ASSERT_TRUE(rt->scenes().transitioning());
    }
    void suspend() {
        rt->input().queueSystem("applicationSuspend");
        frames(1);
    }
    bool pauseScreenUp() {
        auto* scene = scenes::currentGameScene(*rt);
        return scene && scene->pauseScreen() && scene->pauseScreen()->active();
    }
};

TEST_F(SuspendTest, ASuspensionDuringTheFadeIntoTheLevelPausesIt) {
    startAndPlay();
    frames(3);
    suspend();
    EXPECT_TRUE(rt->scenes().transitioning());
    until(rt->now() + 300);
    EXPECT_FALSE(rt->scenes().transitioning());
    EXPECT_TRUE(world->game_paused);
    EXPECT_TRUE(pauseScreenUp());
    // A second suspension once it is shown opens no second screen.
    rt->input().queueSystem("applicationResume");
    suspend();
    int screens = 0;
    for (auto& c : scenes::currentGameScene(*rt)->view().children())
        screens += dynamic_cast<ui::PauseScreen*>(c.get()) != nullptr;
    EXPECT_EQ(screens, 1);
    scenes::currentGameScene(*rt)->pauseScreen()->onResume();
    frames(2);
    EXPECT_FALSE(world->game_paused);
}

TEST_F(SuspendTest, ASuspensionInPlayPausesTheLevel) {
    startAndPlay();
    until(rt->now() + 500);
    EXPECT_FALSE(world->game_paused);
    suspend();
    frames(1);
    EXPECT_TRUE(world->game_paused);
    EXPECT_TRUE(pauseScreenUp());
}

// Quit to the title from the pause screen, then a suspension: the world that was left is not
// running, so nothing of it is paused and the title's music plays on.
TEST_F(SuspendTest, ASuspensionOnTheTitleAfterQuittingALevelKeepsItsMusic) {
    startAndPlay();
    until(rt->now() + 500);
    suspend();
    ASSERT_TRUE(pauseScreenUp());
    rt->input().queueSystem("applicationResume");
    frames(1);
    auto pause = scenes::currentGameScene(*rt)->pauseScreen();
    tap(*pause->pause_mm_btn);
    tap(*pause->exit_confirm_btn);
    for (int i = 0; i < 120 && (current() != scenes::kTitleScene || rt->scenes().transitioning());
         ++i)
        frames(1);
    ASSERT_EQ(current(), scenes::kTitleScene);
    until(rt->now() + 500);
    EXPECT_FALSE(world->running());
    size_t before = calls->size();
    int pauseSoon = world->pause_soon;
    suspend();
    frames(2);
    for (size_t i = before; i < calls->size(); ++i) {
        const auto& c = (*calls)[i];
        EXPECT_TRUE(c.op != "stop" && c.op != "pause" && c.op != "fade")
            << c.op << " " << c.target << " after the suspension";
    }
    EXPECT_EQ(world->pause_soon, pauseSoon) << "the world left behind was paused";
}

}  // namespace
