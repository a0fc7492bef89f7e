// The defeat panel: how far the squire got, the deaths it counts with every fourth one's
// full-screen ad and held buttons, the lifetime deaths and their achievement, the save it
// writes, and Replay and Close.
#include <gtest/gtest.h>

#include "common/ad_manager.h"
#include "common/translations.h"
#include "engine/services/ads.h"
#include "engine/services/desktop_overlay.h"
#include "game/behavior/dragon.h"
#include "scenes/game_scene.h"
#include "scenes_fixture.h"
#include "ui/defeat_panel.h"
#include "ui/widgets.h"

using nlohmann::json;

TEST(DefeatCompletion, ShareOfTheLevelDone) {
    struct Case {
        double start;
        std::optional<double> checkpoint;
        double squire;
        double percent;
    };
    const Case cases[] = {
        {0, -1000, -500, 50},        // halfway
        {0, -1000, -1500, 100},      // past the checkpoint
        {0, -1000, 101, 0},          // more than 100 points below the zero line
        {0, -1000, 100, 10},         // just at it
        {0, std::nullopt, -500, 0},  // no checkpoint
        {-300, -300, -500, 0},       // a level of no length
        {0, -1000, -579.9, 57.99},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ui::completion(c.start, c.checkpoint, c.squire), c.percent, 1e-9) << c.squire;
    EXPECT_EQ(ui::completionText(57.99), "57%");
    EXPECT_EQ(ui::completionText(100), "100%");
}

class DefeatPanelTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        record = player_data::newRecord(shared_state::kVersion);
        record["music_volume"] = 0.4;
        ASSERT_TRUE(player_data::write(record));
        shared_state::get()["player_data"] = record;
        shared_state::get()["achievements"] = json::array();
        world->playerDeathCount = 0;
        ui::installDefeatPanel(*services);
        scenes::startLevel(*services, {1, 1, 3});  // stage 1 level 2
        frames(3);
        ASSERT_TRUE(scenes::currentGameScene(*rt));
        world->pause();
        frames(2);
    }
    void TearDown() override {
        if (panel) panel->cleanUp();
        ScenesTest::TearDown();
    }
    // One death: a panel opened and, unless kept, closed again without leaving the level.
    std::shared_ptr<ui::DefeatPanel> die(bool keep = false) {
        auto p = ui::newDefeatPanel(*services);
        if (!keep) p->cleanUp();
        return p;
    }
    int savedDeaths() { return player_data::read()->value("death", 0); }
    int queued(const std::string& key) {
        int n = 0;
        for (auto& k : shared_state::get()["achievements"]) n += k == key;
        return n;
    }

    json record;
    std::shared_ptr<ui::DefeatPanel> panel;
};

TEST_F(DefeatPanelTest, ShowsTheLevelAndHowFarHeGot) {
    game::World& w = *world;
    auto checkpoint = w.findObject("checkpoint");
    ASSERT_TRUE(checkpoint);
    w.level_start_y = 0;
    w.player->setY(checkpoint->y() / 4);
    panel = die(true);
    EXPECT_EQ(ui::labelText(panel->title), "YOU WERE EATEN!!");
    EXPECT_EQ(ui::labelText(panel->percent), "25%");
    EXPECT_EQ(ui::labelText(panel->levelLabel), "Stage 1 Level 2");
    EXPECT_TRUE(panel->replay->isVisible && panel->menu->isVisible);
    // On top of everything made later.
    engine::newRect(&rt->stage(), 0, 0, 10, 10);
    frames(1);
    EXPECT_EQ(rt->stage().children().back().get(), panel.get());
}

TEST_F(DefeatPanelTest, EveryFourthDeathOfTheRunHoldsTheButtonsBehindTheHint) {
    die();
    die();
    die();
    panel = die(true);
    EXPECT_TRUE(panel->holding());
    EXPECT_FALSE(panel->replay->isVisible || panel->menu->isVisible);
    EXPECT_EQ(world->playerDeathCount, 0);
    until(rt->now() + 3400);
    EXPECT_TRUE(panel->holding());
    until(rt->now() + 200);
    EXPECT_FALSE(panel->holding());
    EXPECT_TRUE(panel->replay->isVisible && panel->menu->isVisible);
    panel->cleanUp();

    // The count goes on across a replay.
    world->reset();
    frames(3);
    auto fifth = die(true);
    EXPECT_FALSE(fifth->holding());
    EXPECT_TRUE(fifth->replay->isVisible);
    fifth->cleanUp();
    die();
    die();
    panel = die(true);
    EXPECT_TRUE(panel->holding());
    // Closed before the hold ends: the timer finds nothing to do.
    panel->cleanUp();
    until(rt->now() + 4000);
    EXPECT_EQ(savedDeaths(), 8);
}

// The hint is not translated: in Chinese too it is the two English lines in the bitmap font,
// while the panel's own texts are in the system font.
TEST_F(DefeatPanelTest, TheHintStaysEnglishInTheBitmapFontInEveryLanguage) {
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        translations::table().setLanguage(language);
        die();
        die();
        die();
        panel = die(true);
        ASSERT_EQ(panel->hint.size(), 2u);
        EXPECT_EQ(ui::labelText(panel->hint[0]), "Having trouble? Don't forget to");
        EXPECT_EQ(ui::labelText(panel->hint[1]), "equip yourself in the armory!");
        for (const auto& line : panel->hint) {
            EXPECT_FALSE(dynamic_cast<engine::TextObject*>(line.get()));
            EXPECT_GT(line->y, panel->levelLabel->y);
        }
        EXPECT_EQ(dynamic_cast<engine::TextObject*>(panel->levelLabel.get()) != nullptr,
                  std::string(language) == "zh");
        panel->cleanUp();
        panel.reset();
    }
    translations::table().setLanguage("en");
}

// The fourth death's full-screen ad is drawn above the panel for the whole hold (the panel keeps
// itself in front of the scenes only); a tap closes it, and the replay starts without it.
TEST_F(DefeatPanelTest, TheFourthDeathsAdShowsAboveThePanelAndIsGoneForTheReplay) {
    engine::DesktopOverlay overlay(*rt);
    ads::adManager().init();
    ads::adManager().enableAds();  // on a device
    auto& stage = rt->stage();
    auto card = [&]() -> const engine::DisplayObject* {
        for (auto& top : stage.children())
            if (top->name == "servicesOverlay")
                for (auto& layer : static_cast<engine::Group&>(*top).children())
                    for (auto& c : static_cast<engine::Group&>(*layer).children())
                        if (c->name == "adCard") return c.get();
        return nullptr;
    };
    die();
    die();
    die();
    panel = die(true);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_TRUE(card());
        EXPECT_EQ(stage.children().back()->name, "servicesOverlay");
        EXPECT_LT(stage.indexOf(panel.get()), stage.numChildren() - 1);
    }
    until(rt->now() + 3600);
    ASSERT_TRUE(panel->replay->isVisible);
    tap(*panel->replay);  // the card takes the first tap
    EXPECT_FALSE(card());
    EXPECT_TRUE(panel->active());
    tap(*panel->replay);
    EXPECT_FALSE(panel->active());
    frames(3);
    EXPECT_FALSE(card());
    EXPECT_FALSE(engine::ads().interstitialVisible());
    ads::adManager().disableAds();
}

TEST_F(DefeatPanelTest, LifetimeDeathsAreSavedAndEarnTheAchievementFromTheThirtieth) {
    auto& shared = shared_state::get()["player_data"];
    shared["death"] = 28;
    shared["knock"] = 12;  // what the run changed besides is saved too
    die();
    EXPECT_EQ(savedDeaths(), 29);
    EXPECT_EQ(queued("Rk4"), 0);
    die();
    EXPECT_EQ(savedDeaths(), 30);
    EXPECT_EQ(queued("Rk4"), 1);
    die();
    EXPECT_EQ(queued("Rk4"), 2);
    EXPECT_EQ(player_data::read()->value("knock", 0), 12);
}

TEST_F(DefeatPanelTest, ACountFromTheFileBeyondItsRangeStaysInIt) {
    // Saved by hand or by an old build: the largest count, a number far past it, a negative one.
    const std::pair<json, int> cases[] = {{2147483647, 2147483647}, {1e300, 2147483647}, {-5, 1}};
    for (const auto& [saved, after] : cases) {
        SCOPED_TRACE(saved.dump());
        shared_state::get()["player_data"]["death"] = saved;
        die();
        EXPECT_EQ(player_data::read()->value("death", json()), after);
    }
}

TEST_F(DefeatPanelTest, ReplayRebuildsTheLevelWithoutItsCutScene) {
    audio::audioManager().musicVolume = 1;
    panel = die(true);
    auto oldSquire = world->player;
    tap(*panel->replay);
    EXPECT_FALSE(panel->active());
    EXPECT_TRUE(logged("LEVEL STARTED 1_1_3", {{"location", "Defeat Panel Restart"}}));
    EXPECT_DOUBLE_EQ(audio::audioManager().musicVolume, 0.4);
    game::World& w = *world;
    EXPECT_NE(w.player, oldSquire);
    EXPECT_EQ(w.cur_level, 3);
    EXPECT_FALSE(w.game_paused);
    EXPECT_EQ(current(), "game_scene");
}

TEST_F(DefeatPanelTest, CloseGoesToTheTitleAndLogsNothing) {
    panel = die(true);
    tap(*panel->menu);
    size_t after = events().size();
    EXPECT_FALSE(panel->active());
    EXPECT_TRUE(world->objects.empty());
    until(rt->now() + 150);
    EXPECT_EQ(current(), "game_scene");
    until(rt->now() + 500);
    EXPECT_EQ(current(), "title_scene");
    EXPECT_EQ(after, 0u);
}

TEST_F(DefeatPanelTest, TheCatchOpensItCentredAndTheWorldsCleanUpClosesIt) {
    game::World& w = *world;
    w.unpause();
    frames(1);
    auto d = w.dragon;
    ASSERT_TRUE(d);
    d->dispatchPhysicsEvent({.name = "collision", .phase = "began", .other = w.player.get()});
    while (!game::dragon::state(*d).def_panel && rt->now() < 10000) frames(1);
    auto handle = game::dragon::state(*d).def_panel;
    ASSERT_TRUE(handle);
    auto opened = std::dynamic_pointer_cast<ui::DefeatPanel>(handle->view);
    ASSERT_TRUE(opened);
    EXPECT_DOUBLE_EQ(opened->x, 320);
    EXPECT_DOUBLE_EQ(opened->y, 480);
    EXPECT_TRUE(d->group->isVisible);
    w.cleanUp();
    EXPECT_FALSE(opened->active());
}
