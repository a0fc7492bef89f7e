// Each hazard kind in a small level of its own (tests/fixtures/levels/hazard_*.json, played in
// place of 01_01) on real Box2D bodies: the squire is flown into it by a held finger below him,
// as a player would, and the test reads what the hazard did to him.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "behavior_fixture.h"
#include "engine/services/native.h"
#include "game/behavior/dragon.h"
#include "game/behavior/obstacles.h"
#include "game/constants.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

class HazardLevelTest : public BehaviorWorldTest {
  protected:
    void TearDown() override {
        BehaviorWorldTest::TearDown();
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The build's resources with the fixture level in place of 01_01, started without gravity
    // so that only the finger and the hazard move the squire.
    void play(const std::string& fixture) {
        dir_ = fs::temp_directory_path() /
               ("quill-hazard-" + std::to_string(::getpid()) + "-" + fixture);
        fs::remove_all(dir_);
        fs::path res = dir_ / "resources", levels = res / "data/tower1/levels";
        fs::create_directories(levels);
        for (const auto& e : fs::directory_iterator(QUILL_DEFAULT_RESOURCES))
            if (e.path().filename() != "data") fs::create_symlink(e.path(), res / e.path().filename());
        for (const auto& e : fs::directory_iterator(fs::path(QUILL_DEFAULT_RESOURCES) / "data"))
            if (e.path().filename() != "tower1")
                fs::create_symlink(e.path(), res / "data" / e.path().filename());
        for (const auto& e :
             fs::directory_iterator(fs::path(QUILL_DEFAULT_RESOURCES) / "data/tower1"))
            if (e.path().filename() != "levels")
                fs::create_symlink(e.path(), res / "data/tower1" / e.path().filename());
        for (const auto& e :
             fs::directory_iterator(fs::path(QUILL_DEFAULT_RESOURCES) / "data/tower1/levels"))
            if (e.path().filename() != "01_01.json")
                fs::create_symlink(e.path(), levels / e.path().filename());
        fs::copy_file(fs::path(QUILL_TEST_FIXTURES) / "levels" / (fixture + ".json"),
                      levels / "01_01.json");
        engine::files::setResourceDir(res.string());
        startLevel(1, 2);
        port->setGravity(0, 0);
        squire = world->player;
        ASSERT_TRUE(squire);
    }
    // A finger held at the bottom of the screen below the squire for these frames.
    void hold(int frameCount) {
        rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
        frames(frameCount);
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
        frames(1);
    }
    game::player::Squire& s() { return game::player::squire(*squire); }
    engine::Point velocity() { return squire->body->linearVelocity(); }

    fs::path dir_;
    game::ObjectPtr squire;
};

int countStartingWith(game::World& w, const std::string& prefix) {
    int n = 0;
    for (const auto& o : w.objects) n += !o->dead() && o->name.rfind(prefix, 0) == 0;
    return n;
}

bool heard(const EffectRecorder& r, const std::string& key) {
    return std::find(r.effects.begin(), r.effects.end(), key) != r.effects.end();
}

TEST_F(HazardLevelTest, WebHoldsTheSquireBackUntilHeLeavesIt) {
    play("hazard_web");
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 60 && !s().hazards.web_hit; ++i) frames(1);
    ASSERT_TRUE(s().hazards.web_hit);
    frames(2);
    EXPECT_TRUE(s().hazards.under_effect);
    double early = s().wind_max_speed;
    frames(10);
    EXPECT_LT(s().wind_max_speed, early);  // ever tighter while he stays
    EXPECT_LT(early, constants::get().PLAYER_MAX_SPEED);
    EXPECT_EQ(s().webbed, 0);
    for (int i = 0; i < 300 && s().hazards.web_hit; ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    frames(2);
    EXPECT_FALSE(s().hazards.web_hit);
    EXPECT_EQ(s().webbed, 1);
}

TEST_F(HazardLevelTest, GustPushesTheSquireSideways) {
    play("hazard_gust");
    hold(30);
    EXPECT_GT(velocity().x, 50);  // rotation 90 pushes to the right
    EXPECT_GT(squire->x(), 330);
}

TEST_F(HazardLevelTest, WaterfallPushesTheSquireDown) {
    play("hazard_waterfall");
    auto fall = world->findObject("waterfall_1");
    ASSERT_TRUE(fall);
    auto& gust = fall->state<game::obstacles::DirectionalState>();
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    double before = 0;
    for (int i = 0; i < 60 && !gust.dir_cume; ++i) {
        before = velocity().y;
        frames(1);
    }
    ASSERT_TRUE(gust.dir_cume);
    frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    // The strong push on entry, straight down, takes most of his climb.
    EXPECT_GT(velocity().y - before, 200);
    EXPECT_NEAR(velocity().x, 0, 1);
}

TEST_F(HazardLevelTest, MagnetPullsTheSquireTowardIt) {
    play("hazard_magnet");
    EXPECT_EQ(countStartingWith(*world, "mag_field_ring"), 3);
    hold(30);
    EXPECT_GT(velocity().x, 20);  // toward the magnet on his right
    EXPECT_TRUE(heard(sounds, "magnet"));
}

TEST_F(HazardLevelTest, AxeBladeStopsAndHurtsTheSquire) {
    play("hazard_axe");
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 60 && !s().hazards.axe_hit; ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    ASSERT_TRUE(s().hazards.axe_hit);
    EXPECT_TRUE(heard(sounds, "playerHit"));
    frames(2);
    EXPECT_EQ(s().face, "pain");
    EXPECT_GT(squire->y(), world->findObject("axe_1")->y());  // stopped below the pivot
}

TEST_F(HazardLevelTest, FlamethrowerBurnsASquireWaitingInItsDarkField) {
    play("hazard_fire");
    frames(60);  // charging: the field is dark
    EXPECT_FALSE(s().hazards.fire_cume);
    frames(70);  // it fires after 2000 ms
    EXPECT_TRUE(s().hazards.fire_cume);
    EXPECT_EQ(s().face, "fire");
    EXPECT_TRUE(heard(sounds, "flameFire"));
}

TEST_F(HazardLevelTest, CannonBallHitsTheSquireAndExplosionsHaveTheirOwnNames) {
    play("hazard_cannon");
    for (int i = 0; i < 200 && !s().hazards.cannon_cume; ++i) frames(1);
    ASSERT_TRUE(s().hazards.cannon_cume);
    EXPECT_TRUE(heard(sounds, "playerHit"));
    EXPECT_EQ(countStartingWith(*world, "cannon_animation"), 1);
    EXPECT_EQ(world->findObject("cannon_animation"), nullptr);  // numbered
}

TEST_F(HazardLevelTest, CrossbowVolleyStrikesTheSquire) {
    play("hazard_xbow");
    for (int i = 0; i < 200 && !s().hazards.xbow_cume; ++i) frames(1);
    ASSERT_TRUE(s().hazards.xbow_cume);
    EXPECT_TRUE(s().hazards.xbow_arrow);
    EXPECT_TRUE(heard(sounds, "bowHit"));
}

TEST_F(HazardLevelTest, CageStopsTheDragonForASecondOfWorldTimeThenHurtsIt) {
    play("hazard_cage");
    auto dragon = world->dragon;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 60 && s().cage_get.empty(); ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    ASSERT_EQ(s().cage_get, std::vector<std::string>{"1"});
    EXPECT_EQ(game::dragon::state(*dragon).max_speed, 0);
    // A pause does not count toward the second.
    world->pause();
    frames(120);
    world->unpause();
    frames(30);
    EXPECT_EQ(game::dragon::state(*dragon).max_speed, 0);
    EXPECT_NE(game::dragon::state(*dragon).curMode, game::dragon::hurt);
    frames(40);
    EXPECT_EQ(game::dragon::state(*dragon).curMode, game::dragon::hurt);
    EXPECT_LT(game::dragon::state(*dragon).max_speed, 0);
    EXPECT_TRUE(heard(sounds, "weaponUse"));
    EXPECT_EQ(s().cage_get.size(), 1u);
}

TEST_F(HazardLevelTest, PotionRefillsManaUpToAHundredOnce) {
    play("hazard_potion");
    auto potion = world->findObject("magic_refill_0");
    ASSERT_TRUE(potion);
    s().wind_mana = 90;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 60 && s().mana_collected == 0; ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    ASSERT_EQ(s().mana_collected, 1);
    EXPECT_LE(s().wind_mana, 100);
    EXPECT_GT(s().wind_mana, 95);
    // A finger above him brings him back down through the fading bottle: nothing more.
    frames(1);
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 5);
    bool back = false;
    for (int i = 0; i < 55 && !back; ++i) {
        frames(1);
        back = squire->y() > potion->y() + 60;
    }
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 5);
    EXPECT_TRUE(back);
    EXPECT_EQ(s().mana_collected, 1);
    EXPECT_LT(potion->group->alpha, 1);  // the broken bottle fades on
    frames(70);  // faded out and removed
    EXPECT_EQ(world->findObject("magic_refill_0"), nullptr);
}

}  // namespace
