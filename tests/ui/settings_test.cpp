// The settings screen and the credits roll, opened from the title's slide-out menu (and after
// the outro, in credits mode) with taps and drags.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/audio_manager.h"
#include "engine/services/device.h"
#include "engine/services/native.h"
#include "engine/services/web_address.h"
#include "game/content.h"
#include "scenes_fixture.h"
#include "ui/options_screen.h"
#include "ui/title_screen.h"

using nlohmann::json;

class SettingsTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        engine::native().setUrlOpener([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
    }
    void TearDown() override {
        engine::native().setUrlOpener(engine::openWithDesktop);
        ScenesTest::TearDown();
    }
    std::shared_ptr<ui::TitleScreen> showTitle() {
        scenes::showTitle(*services);
        rt->step();
        auto* scene = dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene));
        return scene ? scene->titleScreen : nullptr;
    }
    // Slides the menu out and taps its settings button.
    std::shared_ptr<ui::OptionsScreen> openSettings(ui::TitleScreen& title) {
        tap(*title.more_btn);
        until(rt->now() + 250);
        tap(*title.opt_btn);
        return title.options.lock();
    }
    // A finger on the knob moved by dx in the given steps, one frame each, then lifted.
    void dragKnob(const ui_lib::ScrollBar& bar, std::vector<double> moves) {
        auto b = bar.slider->contentBounds();
        double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
        rt->step();
        for (double dx : moves) {
            x += dx;
            rt->input().queueTouch(engine::TouchPhase::Moved, 1, x, y);
            rt->step();
        }
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y);
        rt->step();
    }
    double saved(const char* field) const { return (*player_data::read())[field].get<double>(); }
    std::vector<std::string> opened;
};

TEST_F(SettingsTest, AVolumeSliderIsHeardAtOnceAndSaved) {
    auto title = showTitle();
    ASSERT_TRUE(title);
    auto screen = openSettings(*title);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(logged("OPTIONS SCREEN ENTERED", json::object()));
    EXPECT_EQ(open_screens::front(), "settings");
    EXPECT_FALSE(title->start_btn->isVisible);
    int music = audio::audioManager().musicChannels.at("bg");

    // From full volume (the knob at the right end) half the track's 500 points to the left.
    auto b = screen->music_bar->slider->contentBounds();
    double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
    rt->step();
    calls->clear();
    rt->input().queueTouch(engine::TouchPhase::Moved, 1, x - 100, y);
    rt->input().queueTouch(engine::TouchPhase::Moved, 1, x - 250, y);
    rt->step();
    // Each move reaches the music at once; the record is written once that frame.
    EXPECT_EQ(*calls,
              (std::vector<RecordingAudio::Call>{{"volume", music, 0.8}, {"volume", music, 0.5}}));
    EXPECT_DOUBLE_EQ(audio::audioManager().musicVolume, 0.5);
    EXPECT_DOUBLE_EQ(saved("music_volume"), 0.5);
    rt->input().queueTouch(engine::TouchPhase::Moved, 1, x - 500, y);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, x - 500, y);
    rt->step();
    EXPECT_DOUBLE_EQ(saved("music_volume"), 0);
    EXPECT_DOUBLE_EQ(shared_state::get()["player_data"]["music_volume"].get<double>(), 0);
    // At the left end the fill reaches just past the knob's centre.
    EXPECT_DOUBLE_EQ(screen->music_enabled->xScale, (-250.0 + 270) / 500);

    dragKnob(*screen->sfx_bar, {-125});
    EXPECT_DOUBLE_EQ(audio::audioManager().sfxVolume, 0.75);
    EXPECT_DOUBLE_EQ(saved("sfx_volume"), 0.75);
    EXPECT_DOUBLE_EQ(saved("music_volume"), 0);

    // The back key closes the screen and is consumed; the title's buttons come back.
    rt->input().queueKey("back", "down");
    rt->step();
    EXPECT_FALSE(screen->active());
    EXPECT_TRUE(title->start_btn->isVisible);
    EXPECT_EQ(open_screens::list(), std::vector<std::string>{"title"});
}

TEST_F(SettingsTest, VibrationIsSwitchedAndSavedAndFeedbackOpensAMail) {
    json rec = player_data::newRecord(shared_state::kVersion);
    rec["vibrate"] = false;
    ASSERT_TRUE(player_data::write(rec));
    auto title = showTitle();
    auto screen = openSettings(*title);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->vib_btn_off->isVisible);
    EXPECT_FALSE(screen->vib_btn->isVisible);
    tap(*screen->vib_btn_off);
    EXPECT_TRUE(logged("VIBRATION: On", json::object()));
    EXPECT_EQ(shared_state::get()["vibrate"], true);
    EXPECT_EQ((*player_data::read())["vibrate"], true);
    EXPECT_TRUE(screen->vib_btn->isVisible);
    tap(*screen->vib_btn);
    EXPECT_EQ(shared_state::get()["vibrate"], false);
    EXPECT_EQ((*player_data::read())["vibrate"], false);

    tap(*screen->fback_btn);
    const auto& alert = engine::native().currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Quillmoor Feedback");
    EXPECT_TRUE(engine::native().answerAlert(1));
    rt->step();
    EXPECT_TRUE(logged("FEEDBACK SENT", json::object()));
    // The device facts go into the mail's body: the desktop's mail client takes no attachment.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("mailto:" + ui::supportAddress() +
                                  "?subject=Quillmoor%20Feedback&body=sysInfo_data.txt%3A%0A%7B",
                              0),
              0u)
        << opened[0];
    EXPECT_NE(opened[0].find(engine::percentEncode(engine::device::deviceId())), std::string::npos);

    // "No thanks" opens nothing.
    tap(*screen->fback_btn);
    EXPECT_TRUE(engine::native().answerAlert(2));
    rt->step();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SettingsTest, TheCreditsRollRisesTakesTheTouchesAndClosesBeforeTheScreen) {
    auto title = showTitle();
    auto screen = openSettings(*title);
    ASSERT_TRUE(screen);
    tap(*screen->credits_btn);
    ASSERT_TRUE(screen->showCredits && screen->credits);
    EXPECT_TRUE(logged("CREDITS VIEWED", json::object()));
    EXPECT_EQ(open_screens::front(), "credits");
    EXPECT_FALSE(screen->vib_btn->isVisible);
    EXPECT_FALSE(screen->fback_btn->isVisible);
    auto roll = screen->credits;

    // Left alone it rises 50 points a second.
    double y0 = roll->y;
    uint64_t t0 = rt->now();
    until(t0 + 1000);
    EXPECT_NEAR(roll->y, y0 - 0.05 * double(rt->now() - t0), 1.0);

    // The black layer takes the touches: a tap where Credits lies starts no second roll, and
    // a drag moves the roll (down to 700 below the centre at most) and pauses the rise.
    tap(*screen->credits_btn);
    EXPECT_EQ(screen->credits, roll);
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 300);
    rt->step();
    rt->input().queueTouch(engine::TouchPhase::Moved, 1, 320, 900);
    rt->step();
    EXPECT_DOUBLE_EQ(roll->y, roll->beginY);
    frames(30);
    EXPECT_DOUBLE_EQ(roll->y, roll->beginY);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 900);
    frames(3);
    EXPECT_LT(roll->y, roll->beginY);

    // Dragged far up it stops at its highest point, 100 above the centre.
    for (int i = 0; i < 5; ++i) {
        rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
        rt->step();
        rt->input().queueTouch(engine::TouchPhase::Moved, 1, 320, 10);
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 10);
        rt->step();
    }
    EXPECT_DOUBLE_EQ(roll->y, roll->endY - 150);
    EXPECT_NEAR(roll->y + roll->rollHeight, -100, 1e-9);

    // The back key closes the roll only; pressed again it closes the screen.
    rt->input().queueKey("back", "down");
    rt->step();
    EXPECT_FALSE(screen->showCredits);
    EXPECT_TRUE(roll->removed());
    EXPECT_TRUE(screen->active());
    EXPECT_TRUE(screen->fback_btn->isVisible);
    EXPECT_EQ(open_screens::front(), "settings");
    rt->input().queueKey("back", "down");
    rt->step();
    EXPECT_FALSE(screen->active());
}

TEST_F(SettingsTest, AfterTheOutroOneCloseReturnsFromTheCreditsToTheTitle) {
    shared_state::get()["returnState"] = "endGameComplete";
    auto title = showTitle();
    ASSERT_TRUE(title);
    auto screen = title->options.lock();
    ASSERT_TRUE(screen && screen->showCredits && screen->closeToMainMenu);
    EXPECT_FALSE(title->start_btn->isVisible);
    // The roll starts while the screen is built, before the title says the screen opened.
    std::vector<std::string> names;
    for (const auto& e : events()) names.push_back(e["event"]);
    auto credits = std::find(names.begin(), names.end(), "CREDITS VIEWED");
    auto options = std::find(names.begin(), names.end(), "OPTIONS SCREEN ENTERED");
    ASSERT_NE(credits, names.end());
    ASSERT_NE(options, names.end());
    EXPECT_LT(credits, options);
    EXPECT_EQ(open_screens::list(), (std::vector<std::string>{"title", "settings", "credits"}));

    until(rt->now() + 500);
    tap(*screen->back_btn);
    EXPECT_FALSE(screen->active());
    EXPECT_TRUE(title->start_btn->isVisible);
    EXPECT_EQ(open_screens::list(), std::vector<std::string>{"title"});
}

TEST(CreditsContent, NineSectionsOf185LinesInTheOrderShown) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    const json& credits = content::load("data/credits");
    const std::vector<std::pair<std::string, size_t>> expected = {{"Executive Producer", 2},
                                                                  {"Producer", 2},
                                                                  {"Design", 2},
                                                                  {"Art", 5},
                                                                  {"Development", 3},
                                                                  {"Level Design", 4},
                                                                  {"Quality Assurance", 2},
                                                                  {"Music", 1},
                                                                  {"Beta Testers", 164}};
    ASSERT_EQ(credits["sections"].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(credits["sections"][i]["title"], expected[i].first);
        EXPECT_EQ(credits["sections"][i]["body"].size(), expected[i].second);
    }
}
