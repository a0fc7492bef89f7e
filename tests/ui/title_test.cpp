// The title scene and title screen: the resume point and tower picture, the saved record at
// creation, the achievements fold, Play and the slide-out menu.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "bitmap_text/font_maker.h"
#include "common/translations.h"
#include "engine/files.h"
#include "engine/services/device.h"
#include "engine/services/native.h"
#include "game/animator.h"
#include "game/content.h"
#include "game/timeline.h"
#include "scenes/cinematic_scene.h"
#include "scenes/game_scene.h"
#include "scenes_fixture.h"
#include "ui/level_progress.h"
#include "ui/title_screen.h"
#include "ui/widgets.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The foot of the tower drawing in title coordinates, and one stage's share of it.
constexpr double kBase = 770 - 1139.0 / 2, kStage = 87;

}  // namespace

TEST_F(ScenesTest, ResumePointAndTowerPictureFollowTheSavedProgress) {
    const json& tower = content::load("data/tower1/towerData");
    json gaps = recordWithProgress({4});
    gaps["progress"][0][0][2] = nullptr;  // entries 1, 2 and 4 played
    json keyed = recordWithProgress({});
    keyed["progress"] = {{"1", {{"1", {{"1", {{"bestScore", 9}}}, {"2", {{"bestScore", 9}}}}}}}};
    struct Case {
        const char* what;
        json record;
        ui::ResumePoint point;
        double markerY;  // NAN: no marker
        std::string overlay;
    };
    const std::string lvl = "art/ui/mainMenu/QM_Main Screen_lvl_";
    const Case cases[] = {
        {"first start", player_data::newRecord("v"), {1, 1, 1, false}, kBase, ""},
        {"stage 1 entries 1-5",
         recordWithProgress({5}),
         {1, 1, 6, false},
         kBase - 5 * kStage / 21,
         ""},
        {"all of stage 1",
         recordWithProgress({21}),
         {1, 2, 1, false},
         kBase - kStage,
         lvl + "2.png"},
        {"stage 4 entry 3",
         recordWithProgress({21, 20, 20, 2}),
         {1, 4, 3, false},
         kBase - 3 * kStage - 2 * kStage / 20,
         lvl + "4.png"},
        {"all of stage 5",
         recordWithProgress({21, 20, 20, 20, 20}),
         {1, 5, 20, true},
         NAN,
         lvl + "5.png"},
        // A save from a longer tower: the stages this tower lacks are not counted.
        {"more stages than the tower",
         recordWithProgress({21, 20, 20, 20, 20, 20, 20}),
         {1, 5, 20, true},
         NAN,
         lvl + "5.png"},
        {"only a stage the tower lacks",
         recordWithProgress({0, 0, 0, 0, 0, 3}),
         {1, 1, 1, false},
         kBase,
         ""},
        // A gap: the first unplayed entry, not the count of played ones.
        {"gap in stage 1", gaps, {1, 1, 3, false}, kBase - 2 * kStage / 21, ""},
        {"lists saved as objects", keyed, {1, 1, 3, false}, kBase - 2 * kStage / 21, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::resumePoint(c.record, tower), c.point);
        ASSERT_TRUE(player_data::write(c.record));
        auto title = ui::newTitleScreen(*services);
        EXPECT_EQ(title->progressStage, c.point.stage);
        EXPECT_EQ(title->progressLevel, c.point.level);
        EXPECT_EQ(title->gameCompleted, c.point.gameCompleted);
        if (std::isnan(c.markerY)) {
            EXPECT_FALSE(title->progressMarker);
            EXPECT_TRUE(title->little_dragon && title->smokeSprite);
        } else {
            ASSERT_TRUE(title->progressMarker);
            EXPECT_NEAR(title->progressMarker->y, c.markerY, 1e-9);
            EXPECT_EQ(title->progressMarker->x, 75);
            EXPECT_FALSE(title->little_dragon);
        }
        auto* overlay = dynamic_cast<engine::ImageObject*>(title->towerImgOverlay.get());
        EXPECT_EQ(overlay ? overlay->path() : "", c.overlay);
        title->cleanUp();
    }
}

TEST_F(ScenesTest, ACorruptSaveIsKeptAsideAndTheTitleStartsOnTheDefaultRecord) {
    const std::string bad = R"({"money": 9000, "progress": [)";
    ASSERT_TRUE(engine::files::writeFileAtomic(docs_ / "player_data.txt", bad));
    scenes::showTitle(*services);
    rt->step();
    EXPECT_EQ(current(), scenes::kTitleScene);
    EXPECT_EQ(engine::files::readFile(docs_ / "player_data.txt.bad").value_or(""), bad);
    auto saved = player_data::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["money"], 0);
    EXPECT_EQ((*saved)["equip"]["weapon"], "lil_knife");
    EXPECT_EQ(shared_state::get()["player_data"]["money"], 0);
    EXPECT_EQ(shared_state::get()["vibrate"], true);
    EXPECT_TRUE(shared_state::get()["achievements"].is_array());
    EXPECT_TRUE(logged("TITLE SCREEN ENTERED", json::object()));
    // The two files other screens attach: the icon, and the device facts with the game's own
    // per-installation identifier.
    auto icon = engine::files::readFile(docs_ / "Icon.png");
    EXPECT_EQ(icon, engine::files::readFile(*engine::files::pathFor("springboard_512x512.png",
                                                                    engine::files::Base::Resource)))
        << "the icon is the springboard picture as drawn alone";
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "headless, no GL driver was started for it";
    json info = json::parse(engine::files::readFile(docs_ / "sysInfo_data.txt").value_or("{}"));
    EXPECT_EQ(info["deviceID"], engine::device::deviceId());
    EXPECT_EQ(info["model"], "Desktop");
    EXPECT_EQ(info["platform"], "Linux");
}

// Each visit to the title leaves an icon that matches alone, mends one that differs.
TEST_F(ScenesTest, TheIconIsWrittenOnlyWhenMissingOrDifferent) {
    auto picture = engine::files::readFile(
        *engine::files::pathFor("springboard_512x512.png", engine::files::Base::Resource));
    ASSERT_TRUE(picture);
    auto icon = docs_ / "Icon.png";
    ui::newTitleScreen(*services);
    ASSERT_EQ(engine::files::readFile(icon), picture);
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(icon, old);
    ui::newTitleScreen(*services);
    EXPECT_EQ(fs::last_write_time(icon), old) << "the same icon is not written again";
    ASSERT_TRUE(engine::files::writeFileAtomic(icon, "not a picture"));
    ui::newTitleScreen(*services);
    EXPECT_EQ(engine::files::readFile(icon), picture);
}

TEST_F(ScenesTest, AFilledRecordKeepsItsValuesAndGetsTheMissingVolumes) {
    json rec = recordWithProgress({3});
    rec["money"] = 1250;
    rec.erase("music_volume");
    rec["newArmorySwag"] = json::array({{{"category", "weapon"}, {"tier", 1}}});
    ASSERT_TRUE(player_data::write(rec));
    ASSERT_TRUE(engine::files::writeFileAtomic(docs_ / "sysInfo_data.txt", "kept"));
    auto title = ui::newTitleScreen(*services);
    auto saved = player_data::read();
    EXPECT_EQ((*saved)["money"], 1250);
    EXPECT_EQ((*saved)["music_volume"], 1);
    EXPECT_EQ((*saved)["progress"], rec["progress"]);
    EXPECT_EQ(engine::files::readFile(docs_ / "sysInfo_data.txt"), "kept");
    // The armory badge shows while notices wait, and goes once the armory has cleared them.
    EXPECT_TRUE(title->newItemIcon);
    shared_state::get()["player_data"]["newArmorySwag"] = json::array();
    title->show();
    EXPECT_FALSE(title->newItemIcon);
    title->cleanUp();
}

// "Loading..." is the bold system font at 15 in every language; the badge's "!" is always the
// bitmap font booter_40, also where the menus write in the system font.
TEST_F(ScenesTest, LoadingAndTheBadgeKeepTheirFontsInEveryLanguage) {
    bitmap_text::fontMaker().init();
    json rec = recordWithProgress({3});
    rec["newArmorySwag"] = json::array({{{"category", "weapon"}, {"tier", 1}}});
    ASSERT_TRUE(player_data::write(rec));
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        translations::table().setLanguage(language);
        auto title = ui::newTitleScreen(*services);
        auto* loading = dynamic_cast<engine::TextObject*>(title->loadingText.get());
        ASSERT_TRUE(loading);
        EXPECT_EQ(loading->font(), engine::kSystemFontBold);
        EXPECT_EQ(loading->fontSize(), 15);
        EXPECT_EQ(ui::labelText(title->newAlertText), "!");
        EXPECT_FALSE(dynamic_cast<engine::TextObject*>(title->newAlertText.get()));
        title->cleanUp();
    }
    translations::table().setLanguage("en");
}

TEST(TallScreen, NeedsBothTheContentHeightAndTheDevicePixels) {
    EXPECT_TRUE(ui::isTallScreen(1136, 1136));
    EXPECT_FALSE(ui::isTallScreen(1136, 568));  // a small phone of the same shape
    EXPECT_FALSE(ui::isTallScreen(1000, 2048));
    EXPECT_FALSE(ui::isTallScreen(1001, 1100));
    EXPECT_TRUE(ui::isTallScreen(1001, 1101));
}

TEST(AchievementFold, AddsEachIdentifierOnceInTheOrderEarned) {
    const json table = {{"RHG", {"ID_RHG"}}, {"RH4", {"ID_RH4"}}, {"Rk3", {"ID_Rk3"}}};
    struct Case {
        const char* what;
        json record, queue, earned;
    };
    const Case cases[] = {
        {"duplicates", json::object(), {"RHG", "RH4", "RHG"}, {"ID_RHG", "ID_RH4"}},
        {"already recorded",
         {{"achievementsEarned", {"ID_RH4"}}},
         {"RHG", "RH4"},
         {"ID_RH4", "ID_RHG"}},
        {"unknown key", json::object(), {"ZZZ", "Rk3"}, {"ID_Rk3"}},
        {"empty queue", {{"money", 3}}, json::array(), json::array()},
        {"saved empty list as an object",
         {{"achievementsEarned", json::object()}},
         {"RHG"},
         {"ID_RHG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json rec = c.record;
        scenes::foldAchievements(rec, c.queue, table);
        EXPECT_EQ(rec["achievementsEarned"], c.earned);
    }
}

TEST_F(ScenesTest, TheFoldGoesIntoTheSharedRecordAndItsSaveAndOnlyThenEmptiesTheQueue) {
    // A resource folder of the test's own with an achievements table.
    fs::path res = docs_ / "res";
    fs::create_directories(res / "data/game_data");
    ASSERT_TRUE(engine::files::writeFileAtomic(res / "data/game_data/achievements.json",
                                               R"({"RHG": ["ID_RHG"], "RH4": ["ID_RH4"]})"));
    engine::files::setResourceDir(res);
    content::clear();
    auto& shared = shared_state::get();

    // No record anywhere: nothing is written, and the keys wait for the next title.
    shared["achievements"] = {"RHG"};
    scenes::recordEarnedAchievements(services->shared());
    EXPECT_FALSE(fs::exists(docs_ / "player_data.txt"));
    EXPECT_EQ(shared["achievements"], json({"RHG"}));

    json rec = player_data::newRecord("v");
    ASSERT_TRUE(player_data::write(rec));
    shared["player_data"] = rec;
    shared["achievements"] = {"RHG", "RHG", "RH4"};
    scenes::recordEarnedAchievements(services->shared());
    EXPECT_EQ((*player_data::read())["achievementsEarned"], json({"ID_RHG", "ID_RH4"}));
    EXPECT_EQ(shared["achievements"], json::array());
    // The next screen writes the shared record whole; what was recorded survives it.
    ASSERT_TRUE(player_data::write(shared["player_data"]));
    EXPECT_EQ((*player_data::read())["achievementsEarned"], json({"ID_RHG", "ID_RH4"}));

    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    content::clear();
}

// The title's fold rewrites the saved record even when nothing was earned since the last one: a
// record without the list gains an empty one.
TEST_F(ScenesTest, TheTitlesFoldOfAnEmptyQueueStillWritesTheList) {
    ASSERT_TRUE(player_data::write(recordWithProgress({2})));
    ASSERT_FALSE(player_data::read()->contains("achievementsEarned"));
    shared_state::get()["achievements"] = json::array();
    scenes::showTitle(*services);
    rt->step();
    auto saved = player_data::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["achievementsEarned"], json::array());
    EXPECT_EQ((*saved)["progress"], recordWithProgress({2})["progress"]);
    EXPECT_EQ(shared_state::get()["achievements"], json::array());
}

TEST_F(ScenesTest, PlayStartsTheResumeLevelAfterHalfASecondAndLocksTheTitle) {
    ASSERT_TRUE(player_data::write(recordWithProgress({6})));
    scenes::showTitle(*services);
    rt->step();
    auto* scene = dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene));
    ASSERT_TRUE(scene && scene->titleScreen);
    auto title = scene->titleScreen;
    tap(*title->start_btn);
    uint64_t pressed = rt->now();
    EXPECT_TRUE(logged("LEVEL STARTED 1_1_7", {{"location", "Title Screen"}}));
    EXPECT_FALSE(title->start_btn->isVisible);
    EXPECT_TRUE(engine::native().activityIndicator());
    // From the press on, nothing else on the title reacts.
    tap(*title->more_btn);
    EXPECT_FALSE(title->menuIsVisible);
    until(pressed + 450);
    EXPECT_EQ(current(), scenes::kTitleScene);
    until(pressed + 1000);
    EXPECT_EQ(current(), scenes::kGameScene);
    EXPECT_EQ(shared_state::get()["stage_num"], 1);
    EXPECT_EQ(shared_state::get()["level_num"], 7);
    EXPECT_EQ(world->level_id, "01_06");
    // The title scene is purged once the game scene is on screen.
    EXPECT_FALSE(rt->scenes().scene(scenes::kTitleScene)->viewPtr());
}

TEST_F(ScenesTest, FirstPlayGoesThroughTheTutorialsCutSceneIntoTheTutorial) {
    scenes::showTitle(*services);
    rt->step();
    auto title =
        dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene))->titleScreen;
    tap(*title->start_btn);
    until(rt->now() + 2000);
    EXPECT_EQ(current(), scenes::kCutScene);
    EXPECT_EQ(shared_state::get()["cinematicID"], "t1s1");
    // The intro plays to its end and hands over to the tutorial.
    for (int i = 0; i < 3000 && current() == scenes::kCutScene; ++i) rt->step();
    until(rt->now() + 300);
    EXPECT_EQ(current(), scenes::kGameScene);
    EXPECT_EQ(world->cur_stage, 1);
    EXPECT_EQ(world->cur_level, 1);
    EXPECT_TRUE(world->running());
}

TEST_F(ScenesTest, TheSlideOutMenuIgnoresASecondPressWhileItMoves) {
    auto title = ui::newTitleScreen(*services);
    title->x = 320, title->y = 480;
    rt->stage().insert(title);
    tap(*title->more_btn);
    EXPECT_TRUE(title->menuIsVisible);
    EXPECT_TRUE(title->more_btn_active->isVisible);
    title->onToggleMenu();  // within the 200 ms
    EXPECT_TRUE(title->menuIsVisible);
    until(rt->now() + 250);
    EXPECT_FALSE(title->isTweening);
    EXPECT_NEAR(title->bkwall_btn->y, title->targetY[4], 1e-6);
    EXPECT_EQ(title->bkwall_btn->alpha, 1);
    title->onToggleMenu();
    until(rt->now() + 250);
    EXPECT_NEAR(title->bkwall_btn->y, title->more_btn->y, 1e-6);
    EXPECT_EQ(title->bkwall_btn->alpha, 0);
    title->cleanUp();
}

TEST_F(ScenesTest, EnteringTheTitleRemovesAnimationsLeftBehind) {
    // An animation left on screen by a run or a cut-scene, still held by its owner.
    game::Timeline tl = game::parseTimeline(nlohmann::json::array({nlohmann::json::array()}));
    auto left = game::animator::createAnimation(tl, {}, true);
    ASSERT_EQ(game::animator::liveCount(), 1);
    scenes::showTitle(*services);
    rt->step();
    EXPECT_EQ(game::animator::liveCount(), 0);
}
