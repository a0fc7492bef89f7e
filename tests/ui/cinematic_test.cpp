// The cut-scenes as a player meets them: the world sends him to the cut-scene scene when a level
// opens with one, SKIP wakes after its delay, and the hand-over starts the level. Also the
// slide-show player driven by the frame clock and real taps.
#include <gtest/gtest.h>

#include "bitmap_text/font_maker.h"
#include "common/translations.h"
#include "game/engine_physics.h"
#include "scenes/cinematic_scene.h"
#include "scenes/game_scene.h"
#include "scenes_fixture.h"
#include "ui/cinematic.h"
#include "ui/options_screen.h"
#include "ui/title_screen.h"

namespace {

using nlohmann::json;

class CinematicTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        bitmap_text::fontMaker().init();
        auto record = player_data::newRecord(shared_state::kVersion);
        shared_state::get()["player_data"] = record;
        shared_state::get()["achievements"] = json::array();
        physics = std::make_unique<game::EnginePhysics>(*rt);
        services->physics = physics.get();
    }
    void TearDown() override {
        translations::table().setLanguage("en");
        ScenesTest::TearDown();
        physics.reset();
    }
    std::unique_ptr<game::EnginePhysics> physics;
    // Starts the level as the title or level select would and steps until the world has sent
    // the player to the cut-scene scene; the time it was made.
    uint64_t openCutScene(int stage, int level) {
        scenes::startLevel(*services, {1, stage, level});
        for (int i = 0; i < 60 && current() != scenes::kCutScene; ++i) rt->step();
        EXPECT_EQ(current(), scenes::kCutScene);
        return rt->now();
    }
    // The outro, opened from a scene of its own as the world's last level opens it.
    void openOutro() {
        shared_state::get()["cinematicID"] = "outro";
        rt->scenes().registerScene("stub", [] { return std::make_unique<engine::Scene>(); });
        scenes::registerScenes(*services);
        rt->scenes().gotoScene("stub");
        rt->scenes().gotoScene(scenes::kCutScene);
    }
    scenes::CinematicScene* scene() {
        return dynamic_cast<scenes::CinematicScene*>(rt->scenes().scene(scenes::kCutScene));
    }
    void stepUntil(uint64_t t) {
        while (rt->now() < t) rt->step();
    }
    // A finger that lifts on the SKIP control, where the label stands.
    void tapSkip() {
        double x = rt->contentWidth() - 60, y = rt->contentHeight() - 40;
        rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
        rt->step();
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y);
        rt->step();
    }
    static std::string imageOf(const game::Animation& a, const std::string& part) {
        auto* img = dynamic_cast<engine::ImageObject*>(a.imgs.at(part).get());
        return img ? img->path() : "";
    }
};

TEST_F(CinematicTest, SkipWakesAfterItsDelayAndStartsTheLevel) {
    uint64_t made = openCutScene(1, 1);
    auto* s = scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cinematicID, "t1s1");
    ASSERT_TRUE(s->tAni);
    int firstFrame = s->tAni->frame;

    // Taps during the first 1300 ms do nothing, even while the label fades in.
    for (uint64_t t : {200, 1000, 1200}) {
        stepUntil(made + t);
        tapSkip();
        EXPECT_EQ(current(), scenes::kCutScene) << "tap at " << t << " ms";
    }
    EXPECT_FALSE(s->skippable());
    EXPECT_GT(s->tAni->frame, firstFrame) << "the cut-scene plays on";

    stepUntil(made + 1500);
    EXPECT_TRUE(s->skippable());
    EXPECT_DOUBLE_EQ(s->skipText->alpha, 1);
    EXPECT_DOUBLE_EQ(s->skipBtn->alpha, 0.01);
    tapSkip();
    EXPECT_EQ(current(), scenes::kGameScene);
    for (int i = 0; i < 30; ++i) rt->step();
    // The level starts without the cut-scene coming round again.
    EXPECT_EQ(current(), scenes::kGameScene);
    EXPECT_EQ(world->cur_stage, 1);
    EXPECT_EQ(world->cur_level, 1);
    EXPECT_FALSE(shared_state::get().contains("returnState"));
    EXPECT_FALSE(s->viewPtr()) << "the game scene discards the cut-scene";
    EXPECT_FALSE(s->tAni);
    EXPECT_FALSE(s->skipBtn);
}

TEST_F(CinematicTest, TheLevelAfterTheCutSceneIsTheOneThatOpenedItNotTheOnePlayedBefore) {
    // A run of stage 1 level 5 (no cut-scene), then back to the title.
    scenes::startLevel(*services, {1, 1, 6});
    for (int i = 0; i < 5; ++i) rt->step();
    ASSERT_EQ(world->level_id, "01_05");
    rt->scenes().gotoScene(scenes::kTitleScene);
    for (int i = 0; i < 5; ++i) rt->step();
    // Stage 2 from the level select: its cut-scene first, then its first level.
    uint64_t made = openCutScene(2, 1);
    stepUntil(made + 1500);
    tapSkip();
    for (int i = 0; i < 30; ++i) rt->step();
    EXPECT_EQ(current(), scenes::kGameScene);
    EXPECT_EQ(world->address(), (level::LevelAddress{1, 2, 1}));
    EXPECT_EQ(world->level_id, "02_01");
}

TEST_F(CinematicTest, EndAndSkipInTheSameFrameChangeSceneOnce) {
    openCutScene(2, 1);
    auto* s = scene();
    ASSERT_TRUE(s && s->tAni);
    EXPECT_EQ(s->cinematicID, "t1s2");
    EXPECT_EQ(imageOf(*s->tAni, "Page_Two_BKG"), "art/cinematics/transition/Page_Two_BKG_2.png");
    auto& a = *s->tAni;
    const int last = static_cast<int>(a.data.size());
    ASSERT_GT(last, 100) << "a transition of several seconds";
    while (a.frame < last) rt->step();
    // The finger lifts in the frame in which the animation runs past its last frame.
    double x = rt->contentWidth() - 60, y = rt->contentHeight() - 40;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
    rt->step();
    while (a.frame_cume + 16 <= a.frame_rate) rt->step();
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y);
    rt->step();
    EXPECT_EQ(current(), scenes::kGameScene);
    EXPECT_TRUE(rt->scenes().transitioning()) << "one 200 ms cross-fade, not cut short by a second";
    EXPECT_EQ(rt->scenes().previousSceneName(), scenes::kCutScene);
    // The transitions are silent; stopping their music key fades every channel.
    EXPECT_EQ(s->musicID, "bg_t1s2");
    EXPECT_NE(std::find(calls->begin(), calls->end(), RecordingAudio::Call{"fade", 0, 500}),
              calls->end());
}

TEST_F(CinematicTest, TheOutroEndsOnTheTitleAskingForTheCredits) {
    openOutro();
    auto* s = scene();
    ASSERT_TRUE(s && s->tAni);
    EXPECT_EQ(s->musicID, "bg_outro");
    // Played to its end without a tap: more than 20 seconds.
    uint64_t start = rt->now();
    for (int i = 0; i < 4000 && current() == scenes::kCutScene; ++i) rt->step();
    EXPECT_GT(rt->now() - start, 20000u);
    EXPECT_EQ(current(), scenes::kTitleScene);
    EXPECT_EQ(shared_state::get()["returnState"], "endGameComplete");
    // The title reads it and opens on the credits.
    auto* title = dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene));
    ASSERT_TRUE(title && title->titleScreen);
    auto settings = title->titleScreen->options.lock();
    EXPECT_TRUE(settings && settings->showCredits && settings->closeToMainMenu);
    EXPECT_EQ(open_screens::front(), "credits");
}

TEST_F(CinematicTest, TheOutroHoldsThePagesOnShowAndTheNextOnesOnly) {
    openOutro();
    auto* s = scene();
    ASSERT_TRUE(s && s->tAni);
    game::AnimationPtr outro = s->tAni;  // kept past the hand-over, to see what it lets go of
    struct Part {
        engine::ImageObject* image;
        size_t bytes;
        int heldFrom = -1, shownFrom = -1;  // the first steps it held its picture and showed
    };
    std::map<std::string, Part> parts;
    size_t all = 0;
    for (const auto& [name, obj] : outro->imgs) {
        auto* img = dynamic_cast<engine::ImageObject*>(obj.get());
        ASSERT_NE(img, nullptr) << name;
        parts[name] = {img, engine::imageBytes(img->filePath())};
        all += parts[name].bytes;
    }
    size_t mostHeld = 0, heldAtStart = 0;
    for (int step = 0; step < 4000 && current() == scenes::kCutScene; ++step) {
        size_t held = 0;
        for (auto& [name, p] : parts) {
            if (p.image->holdsPicture()) {
                held += p.bytes;
                if (p.heldFrom < 0) p.heldFrom = step;
            }
            if (p.image->isVisible && p.image->alpha > 0) {
                EXPECT_TRUE(p.image->holdsPicture()) << name << " on show at step " << step;
                if (p.shownFrom < 0) p.shownFrom = step;
            }
        }
        if (step == 0) heldAtStart = held;
        mostHeld = std::max(mostHeld, held);
        rt->step();
    }
    ASSERT_EQ(current(), scenes::kTitleScene);
    // Every page is decoded ahead of the frame that first shows it: the first ones as the
    // cut-scene is made, the later ones a second ahead (60 frames), never in their own frame.
    for (const auto& [name, p] : parts) {
        ASSERT_GE(p.shownFrom, 0) << name << " is shown";
        EXPECT_TRUE(p.heldFrom == 0 || p.shownFrom - p.heldFrom >= 50)
            << name << " held from step " << p.heldFrom << ", shown from " << p.shownFrom;
        EXPECT_FALSE(p.image->holdsPicture()) << name << " let go with the cut-scene";
    }
    // The world it fades in over still holds its own pictures: the outro starts on its first
    // page, and never holds all of its pages at once.
    EXPECT_LT(heldAtStart, all / 4);
    EXPECT_LT(mostHeld, all * 2 / 3);
}

TEST_F(CinematicTest, AnUnknownCutSceneGoesOnAtOnceAndLeavesNothingBehind) {
    shared_state::get()["cinematicID"] = "t1s9";
    shared_state::get()["stage_num"] = 1;
    shared_state::get()["level_num"] = 2;
    rt->scenes().registerScene("stub", [] { return std::make_unique<engine::Scene>(); });
    scenes::registerScenes(*services);
    rt->scenes().gotoScene("stub");
    rt->scenes().gotoScene(scenes::kCutScene);
    uint64_t first = rt->now();
    size_t onStage = rt->stage().children().size();
    rt->step();
    EXPECT_EQ(current(), scenes::kGameScene);
    EXPECT_EQ(world->level_id, "01_01");
    stepUntil(first + 300);
    EXPECT_LT(rt->stage().children().size(), onStage) << "the scene took its objects with it";

    // The next cut-scene soon after: the first one's SKIP timers must not wake its SKIP early.
    shared_state::get()["cinematicID"] = "t1s2";
    rt->scenes().gotoScene(scenes::kCutScene);
    uint64_t second = rt->now();
    stepUntil(first + 1400);
    ASSERT_TRUE(scene() && scene()->skipText);
    EXPECT_FALSE(scene()->skippable());
    EXPECT_LT(scene()->skipText->alpha, 1) << "its own fade-in has only begun";
    stepUntil(second + 1400);
    EXPECT_TRUE(scene()->skippable());
}

TEST_F(CinematicTest, ChineseSwapsThirteenIntroImagesAndTheSkipLabel) {
    auto en = scenes::cutSceneFor("t1s1", "en");
    auto zh = scenes::cutSceneFor("t1s1", "zh");
    ASSERT_TRUE(en && zh);
    ASSERT_EQ(en->parts.size(), 35u);
    int swapped = 0;
    for (const auto& [name, src] : zh->parts) {
        const std::string& english = en->parts.at(name).img;
        if (src.img != english) {
            ++swapped;
            EXPECT_EQ(src.img, english.substr(0, english.size() - 4) + "_zh.png") << name;
        }
    }
    EXPECT_EQ(swapped, 13);
    EXPECT_EQ(zh->parts.at("Scene_2_Bkg").img, "art/cinematics/intro/S_2_Bkg_zh.png");
    for (const char* id : {"t1s2", "t1s5"}) {
        auto a = scenes::cutSceneFor(id, "en"), b = scenes::cutSceneFor(id, "zh");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->parts.size(), 9u);
        for (const auto& [name, src] : a->parts) EXPECT_EQ(b->parts.at(name).img, src.img);
    }
    EXPECT_EQ(scenes::cutSceneFor("t1s4", "en")->parts.at("Page_Two_BKG").img,
              "art/cinematics/transition/Page_Two_BKG_4.png");
    auto outro = scenes::cutSceneFor("outro", "zh");
    EXPECT_EQ(outro->parts.size(), 29u);
    EXPECT_EQ(outro->parts.at("The_End").img, "art/cinematics/outro/The_End_zh.png");
    EXPECT_FALSE(scenes::cutSceneFor("t1s6", "en"));

    // In the game: the pictures the scene loads and SKIP in the system font.
    translations::table().setLanguage("zh");
    openCutScene(1, 1);
    auto* s = scene();
    ASSERT_TRUE(s && s->tAni);
    EXPECT_EQ(imageOf(*s->tAni, "Pop_Up_1"), "art/cinematics/intro/PopUp_1_zh.png");
    EXPECT_TRUE(s->tAni->imgs.at("Pop_Up_1")->isVisible) << "the first pop-up stands at once";
    EXPECT_FALSE(s->tAni->imgs.at("Scene_2_Bkg")->isVisible) << "hidden until a frame lists it";
    auto* label = dynamic_cast<engine::TextObject*>(s->skipText.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "跳跃");
}

// The slide-show player in a scene of its own, stepped by the frame clock, tapped by a finger.
class SlideShowTest : public CinematicTest {
  protected:
    struct Host : engine::Scene {};
    void play(const json& frames) {
        rt->scenes().registerScene("back", [] { return std::make_unique<Host>(); });
        rt->scenes().registerScene("slides", [] { return std::make_unique<Host>(); });
        rt->scenes().gotoScene("back");
        rt->scenes().gotoScene("slides");
        player = ui::cinematic::newPlayer(*services, frames);
        last = rt->now();
        frameListener = rt->addEnterFrame([this](const engine::FrameEvent& e) {
            player->update(static_cast<double>(e.time - last) / 1000.0);
            last = e.time;
        });
        touchListener = rt->input().addTouchListener(
            [this](const engine::TouchEvent& e) { return player->touch(e); });
    }
    void TearDown() override {
        rt->removeEnterFrame(frameListener);
        rt->input().removeTouchListener(touchListener);
        player.reset();
        CinematicTest::TearDown();
    }
    std::unique_ptr<ui::cinematic::Player> player;
    engine::ListenerId frameListener = 0, touchListener = 0;
    uint64_t last = 0;
};

TEST_F(SlideShowTest, ATapInFrameThreeShowsFrameFour) {
    play(ui::cinematic::framesOf("data/tower1/cinematics", "t1s1"));
    ASSERT_EQ(player->frames.size(), 5u);
    uint64_t start = rt->now();
    stepUntil(start + 7000);  // frames 1 and 2 last 3 s each
    ASSERT_EQ(player->curFrame, 3u);
    auto& three = *player->frames[2];
    EXPECT_TRUE(three.isVisible);
    EXPECT_GT(three.layers[1]->x, 100) << "its overlay moves on";
    EXPECT_NEAR(player->frames[0]->layers[0]->alpha, 0, 1e-9) << "frame 1 faded out";

    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 480);
    rt->step();
    rt->step();
    EXPECT_EQ(player->curFrame, 4u);
    EXPECT_FALSE(three.isVisible);
    EXPECT_TRUE(player->frames[3]->isVisible);
    EXPECT_TRUE(player->frames[3]->layers[0]->isVisible);
    // Frame 4 has no stop: it stays where it starts.
    EXPECT_DOUBLE_EQ(player->frames[3]->layers[0]->x, 320);
    EXPECT_DOUBLE_EQ(player->frames[3]->layers[0]->alpha, 1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 480);
    rt->step();
    EXPECT_EQ(player->curFrame, 4u) << "only the press skips";
}

TEST_F(SlideShowTest, AnEmptyScriptHandsOverOnceAtTheFirstUpdate) {
    play(json::array());
    rt->step();
    EXPECT_EQ(current(), "back");
    EXPECT_EQ(shared_state::get()["returnState"], "cinematicComplete");
    EXPECT_TRUE(rt->scenes().transitioning());
    // Further updates and taps ask for nothing more: the cross-fade runs its course.
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 480);
    rt->step();
    EXPECT_TRUE(rt->scenes().transitioning());
    EXPECT_TRUE(player->handedOver());
}

TEST_F(SlideShowTest, FramesAndFadesWithoutLengthDivideByNothing) {
    json frames = json::parse(R"([
        {"time": 0, "layers": [{"img": "1-1/frame_4.png", "pos_start": {"x": 10, "y": 20, "scale": 1},
                                "pos_stop": {"x": 50, "y": 60, "scale": 2}}]},
        {"time": 2, "layers": [{"img": "1-1/frame_4.png", "pos_start": {"x": 0, "y": 0, "scale": 1},
                                "fadeOut": {"start": 1, "stop": 1}}]}])");
    play(frames);
    auto& still = *player->frames[0]->layers[0];
    EXPECT_FALSE(still.moves);
    stepUntil(rt->now() + 1500);
    EXPECT_DOUBLE_EQ(still.x, 10);
    EXPECT_EQ(player->curFrame, 2u);
    EXPECT_DOUBLE_EQ(player->frames[1]->layers[0]->alpha, 0) << "a cut to nothing at its start";
}

}  // namespace
