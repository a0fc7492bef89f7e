// The game scene's pause triggers and the pause overlay's buttons.
#include <gtest/gtest.h>

#include "game/behavior/controls.h"
#include "game/behavior/player_hud.h"
#include "game/world.h"
#include "scenes/game_scene.h"
#include "scenes_fixture.h"
#include "ui/pause_screen.h"
#include "ui/widgets.h"

using nlohmann::json;

// Starts a saved level on the headless runtime, drives it with queued keys, system events and
// touches or with direct calls, and checks how the pause overlay opens, resumes, restarts and
// quits. Queued input waits for the next frame, so a test queues, steps and then looks. Most
// checks rest on two things that must agree: world->game_paused and the number of overlays, one
// while paused and none while running. SetUp has to store the record before it starts the level,
// and it fetches the scene after a few frames.
class PauseTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        json rec = recordWithProgress({21, 3});  // stage 2 entry 3 saved with bestScore 52
        rec["money"] = 1250;
        ASSERT_TRUE(player_data::write(rec));
        // The record goes to the file and to the shared copy alike, before the level starts, so a
        // reader of either one finds the same money and progress.
        shared_state::get()["player_data"] = rec;
        scenes::startLevel(*services, {1, 2, 3});
        frames(3);
        scene = scenes::currentGameScene(*rt);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null
        // scene.
        ASSERT_TRUE(scene);
    }
    // Looks at direct children of the scene's view only; the cast gives null for other kinds, so
    // each overlay adds 1.
    int overlays() const {
        int n = 0;
        for (auto& c : scene->view().children()) n += dynamic_cast<ui::PauseScreen*>(c.get()) != 0;
        return n;
    }
    scenes::GameScene* scene = nullptr;
};

TEST_F(PauseTest, TwoTriggersInOneFrameOpenOneOverlay) {
    const std::vector<std::vector<std::string>> pairs = {
        {"key", "suspend"}, {"key", "key"}, {"button", "key"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0] + " + " + pair[1]);
        // Both triggers of a pair come before the next step. Keys and system events wait in the
        // queue while onPause runs at once, so in the third pair the overlay is already open when
        // the key is handled.
        for (const auto& t : pair) {
            if (t == "key") rt->input().queueKey("back", "down");
            if (t == "suspend") rt->input().queueSystem("applicationSuspend");
            if (t == "button") scene->onPause();
        }
        frames(2);
        EXPECT_EQ(overlays(), 1);
        EXPECT_TRUE(world->game_paused);
        // The back key while paused is still consumed and opens nothing.
        EXPECT_TRUE(scene->key({"back", "down"}));
        EXPECT_EQ(overlays(), 1);
        scene->pauseScreen()->onResume();
        frames(1);
        EXPECT_EQ(overlays(), 0);
        EXPECT_FALSE(world->game_paused);
    }
}

TEST_F(PauseTest, TheOverlayShowsTheLevelWalletAndDistances) {
    auto screen = scene->onPause();
    ASSERT_TRUE(screen);
    EXPECT_EQ(ui::labelText(screen->title), "Stage 2 Level 3");
    EXPECT_EQ(ui::labelText(screen->wallet), "1250 pts");
    EXPECT_EQ(ui::labelText(screen->best_dist), "52m");
    // Stage 1 has its tutorial as entry 1, so entry 6 reads as Level 5, while entry 3 of stage 2
    // above stays Level 3.
    EXPECT_EQ(ui::levelTitle(1, 6), "Stage 1 Level 5");
    // Best distance: the saved entry when there is one, else the current distance.
    struct Case {
        const char* what;
        std::optional<json> saved;
        double current, best;
    };
    json rec = recordWithProgress({21, 3});
    // JSON indexes start at 0, so [0][1][2] is tower 1, stage 2, entry 3, the one asked for below;
    // its 52 becomes 120.
    rec["progress"][0][1][2] = {{"bestScore", 120}};
    const Case cases[] = {{"no file", std::nullopt, 40, 40},
                          {"saved 120, now 40", rec, 40, 120},
                          {"saved 120, now 150", rec, 150, 120},
                          {"no entry for the level", recordWithProgress({21}), 40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::bestDistance(c.saved, 1, 2, 3, c.current), c.best);
    }
}

TEST_F(PauseTest, ResumeAndCloseThenPlayContinueTheLevel) {
    auto screen = scene->onPause();
    frames(1);
    tap(*screen->pause_resume_btn);
    EXPECT_FALSE(world->game_paused);
    EXPECT_EQ(overlays(), 0);

    screen = scene->onPause();
    frames(1);
    tap(*screen->pause_mm_btn);
    EXPECT_TRUE(screen->exit_popup->isVisible);
    // The popup covers the menu: Resume beneath it no longer answers.
    tap(*screen->pause_resume_btn);
    EXPECT_TRUE(world->game_paused);
    tap(*screen->exit_deny_btn);
    EXPECT_FALSE(world->game_paused);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(PauseTest, TheButtonsStandApartOnTheScreenAndATapNearAnEdgeHitsItsOwnButton) {
    auto screen = scene->onPause();
    frames(1);
    auto close = screen->pause_mm_btn->contentBounds();
    auto replay = screen->pause_replay_btn->contentBounds();
    auto resume = screen->pause_resume_btn->contentBounds();
    EXPECT_NEAR(replay.xMin - close.xMax, 15, 1e-6);
    EXPECT_NEAR(resume.xMin - replay.xMax, 15, 1e-6);
    EXPECT_GE(close.xMin, rt->screenOriginX());
    EXPECT_LE(resume.xMax, rt->screenOriginX() + rt->actualContentWidth());
    // Just inside Replay's right edge: the level is rebuilt, not resumed under the overlay.
    double x = replay.xMax - 3, y = (replay.yMin + replay.yMax) / 2;
    // The point lies 3 inside Replay and, with the gap of 15, 18 short of Resume, so a neighbour
    // that answered too far out would show up as a missing restart event.
    rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
    rt->step();
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y);
    rt->step();
    EXPECT_TRUE(logged("LEVEL STARTED 1_2_3", {{"location", "Pause Panel Restart"}}));
}

TEST_F(PauseTest, ReplayRebuildsTheLevelWithoutItsCutScene) {
    auto screen = scene->onPause();
    frames(1);
    auto before = world->objects.front();
    tap(*screen->pause_replay_btn);
    EXPECT_TRUE(logged("LEVEL STARTED 1_2_3", {{"location", "Pause Panel Restart"}}));
    game::World& w = *world;
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(w.level_id, "02_03");
    EXPECT_FALSE(w.game_paused);
    EXPECT_FALSE(w.objects.empty());
    // A different first object tells a rebuild from a resume, which would leave the same one in
    // place.
    EXPECT_NE(w.objects.front(), before);
    EXPECT_EQ(current(), scenes::kGameScene);
}

TEST_F(PauseTest, QuitLeavesForTheTitleWithoutSaving) {
    std::string saved = engine::files::readFile(docs_ / "player_data.txt").value_or("");
    auto screen = scene->onPause();
    frames(1);
    tap(*screen->pause_mm_btn);
    tap(*screen->exit_confirm_btn);
    EXPECT_TRUE(logged("QUIT 1_2_3", json::object()));
    until(rt->now() + 400);
    EXPECT_EQ(current(), scenes::kTitleScene);
    // The title scene removes the game scene, which tears the world down.
    EXPECT_FALSE(rt->scenes().scene(scenes::kGameScene));
    EXPECT_TRUE(world->objects.empty());
    auto after = player_data::read();
    // Only the progress is compared with the text read before quitting; the money is checked
    // against the amount SetUp stored.
    EXPECT_EQ((*after)["progress"], json::parse(saved)["progress"]);
    EXPECT_EQ((*after)["money"], 1250);
}

TEST_F(PauseTest, ThePauseButtonOpensOneOverlayAtTheStartOfItsTouch) {
    auto squire = world->player;
    ASSERT_TRUE(squire);
    auto& btn = game::player::hud(*squire).pauseBtn;
    ASSERT_TRUE(btn);
    engine::Point at = btn->localToContent(0, 0);
    rt->input().queueTouch(engine::TouchPhase::Began, 1, at.x, at.y);
    frames(1);
    EXPECT_EQ(overlays(), 1);
    // The touch the button took starts no wind push.
    EXPECT_FALSE(squire->state<game::controls::WindState>().wr_touch_evt_id);
    // Lifting the first finger and pressing a second on the same spot must not open another
    // overlay over the first.
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, at.x, at.y);
    rt->input().queueTouch(engine::TouchPhase::Began, 2, at.x, at.y);
    frames(2);
    EXPECT_EQ(overlays(), 1);
    EXPECT_TRUE(world->game_paused);
}
