// Each hazard kind in a small level of its own (tests/fixtures/levels/hazard_*.json, played in
// place of 01_01) on real Box2D bodies: the squire is flown into it by a held finger below him,
// as a player would, and the test reads what the hazard did to him.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "behavior_fixture.h"
#include "common/player_data.h"
#include "engine/services/native.h"
#include "game/behavior/dragon.h"
#include "game/behavior/obstacles.h"
#include "game/behavior/player_hud.h"
#include "game/constants.h"
#include "game/content.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

class HazardLevelTest : public BehaviorWorldTest {
  protected:
    void TearDown() override {
        BehaviorWorldTest::TearDown();
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        // The fixture read as 01_01 leaves the content cache with its folder: the next test of
        // the process reads the tower's own level.
        content::clear();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The build's resources with the fixture level in place of 01_01, started without gravity
    // so that only the finger and the hazard move the squire.
    void play(const std::string& fixture) {
        if (squire) {  // a second level in one test: a world of its own
            world->cleanUp();
            newWorld();
        }
        dir_ = fs::temp_directory_path() /
               ("quill-hazard-" + std::to_string(::getpid()) + "-" + fixture);
        fs::remove_all(dir_);
        fs::path res = dir_ / "resources", levels = res / "data/tower1/levels";
        fs::create_directories(levels);
        for (const auto& e : fs::directory_iterator(QUILL_DEFAULT_RESOURCES))
            if (e.path().filename() != "data")
                fs::create_symlink(e.path(), res / e.path().filename());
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
        content::clear();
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
    int frameNo_ = 0;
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
    hold(12);                     // before the push carries him to the shaft's right wall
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
    auto cage = world->findObject("bonus_cage_1");
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 60 && s().cage_get.empty(); ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    ASSERT_EQ(s().cage_get, std::vector<std::string>{"1"});
    EXPECT_EQ(game::dragon::state(*dragon).max_speed, 0);
    EXPECT_EQ(std::count(sounds.effects.begin(), sounds.effects.end(), "cageHit"), 1);
    // Back down through the open cage while the dragon is held: the cage does nothing more.
    frames(1);
    int held = 2;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 5);
    bool back = false;
    for (; held < 55 && !back; ++held) {
        frames(1);
        back = squire->y() > cage->y() + 60;
    }
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 5);
    ASSERT_TRUE(back);
    EXPECT_NE(game::dragon::state(*dragon).curMode, game::dragon::hurt);
    // A pause does not count toward the second.
    world->pause();
    frames(120);
    world->unpause();
    frames(1);  // the frame that ends a pause counts no time
    int more = 0;
    for (; more < 60 && game::dragon::state(*dragon).curMode != game::dragon::hurt; ++more)
        frames(1);
    EXPECT_NEAR(held + more, 60, 3);  // 1000 ms of world time: 60 frames
    EXPECT_EQ(game::dragon::state(*dragon).curMode, game::dragon::hurt);
    EXPECT_LT(game::dragon::state(*dragon).max_speed, 0);
    EXPECT_EQ(std::count(sounds.effects.begin(), sounds.effects.end(), "weaponUse"), 1);
    EXPECT_EQ(std::count(sounds.effects.begin(), sounds.effects.end(), "cageHit"), 1);
    EXPECT_EQ(s().cage_get.size(), 1u);

    // Up through the spent cage again: the hurt step runs at once, without a new stop, sound or
    // id.
    frames(30);
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    int again = 0;
    for (; again < 60 && std::count(sounds.effects.begin(), sounds.effects.end(), "weaponUse") < 2;
         ++again)
        frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    EXPECT_EQ(std::count(sounds.effects.begin(), sounds.effects.end(), "weaponUse"), 2);
    EXPECT_EQ(game::dragon::state(*dragon).curMode, game::dragon::hurt);
    EXPECT_NE(game::dragon::state(*dragon).max_speed, 0);
    EXPECT_EQ(std::count(sounds.effects.begin(), sounds.effects.end(), "cageHit"), 1);
    EXPECT_EQ(s().cage_get.size(), 1u);
}

TEST_F(HazardLevelTest, PotionRefillsManaUpToAHundredAndAgainOnEveryTouchWhileItFades) {
    play("hazard_potion");
    auto potion = world->findObject("magic_refill_0");
    ASSERT_TRUE(potion);
    s().wind_mana = 90;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 60 && s().mana_collected == 0; ++i) frames(1);
    // On up until he is clear of the bottle, which is as big as its picture.
    for (int i = 0; i < 60 && squire->y() > potion->y() - 70; ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    ASSERT_EQ(s().mana_collected, 1);
    EXPECT_LE(s().wind_mana, 100);
    EXPECT_GT(s().wind_mana, 95);
    // A finger above him brings him back down through the fading bottle: it refills and counts
    // again.
    frames(1);
    s().wind_mana = 50;
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 5);
    bool back = false;
    for (int i = 0; i < 55 && !back; ++i) {
        frames(1);
        back = squire->y() > potion->y() + 70;
    }
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 5);
    EXPECT_TRUE(back);
    EXPECT_EQ(s().mana_collected, 2);
    EXPECT_GT(s().wind_mana, 65);
    EXPECT_LE(s().wind_mana, 75);        // his own regeneration on top
    EXPECT_LT(potion->group->alpha, 1);  // the broken bottle fades on
    frames(70);                          // faded out and removed
    EXPECT_EQ(world->findObject("magic_refill_0"), nullptr);
}

// The bottle's body is the size of its picture, made with its sprite: a squire flying up beside
// it, over its edge but far from its centre, takes it, and no body is made without a size.
TEST_F(HazardLevelTest, APotionIsTakenOverItsPictureNotOnlyItsCentre) {
    testing::internal::CaptureStdout();
    play("hazard_potion_aside");
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 90 && s().mana_collected == 0; ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s().mana_collected, 1);
    EXPECT_EQ(out.find("has no size"), std::string::npos) << out;
}

// The slow-time rune, fired from the rune holder as a player would, runs while the squire takes
// a cage and a potion: each earns its award, and again when he comes back through it.
TEST_F(HazardLevelTest, ACageAndAPotionTakenInSlowTimeEarnTheirAwards) {
    struct Case {
        const char* fixture;
        const char* award;
    } cases[] = {{"hazard_cage", "Rki"}, {"hazard_potion", "Rkg"}};
    for (const auto& c : cases) {
        auto rec = player_data::newRecord("test");
        rec["equip"]["rune"] = "slowmo";
        rec["unlock"]["rune"] = json::array({"slowmo"});
        rt->scenes().shared()["player_data"] = rec;
        rt->scenes().shared()["achievements"] = json::array();
        if (squire) {  // the second level in a world of its own
            world->cleanUp();
            newWorld();
            squire.reset();
        }
        world->gameView = engine::newGroup(&rt->stage());  // where touches find the HUD
        play(c.fixture);
        frames(1);  // the HUD readies the held rune
        engine::Bounds b = game::player::hud(*squire).runep_ui->contentBounds();
        rt->input().queueTouch(engine::TouchPhase::Began, 7, (b.xMin + b.xMax) / 2,
                               (b.yMin + b.yMax) / 2);
        rt->input().queueTouch(engine::TouchPhase::Ended, 7, (b.xMin + b.xMax) / 2,
                               (b.yMin + b.yMax) / 2);
        frames(1);
        ASSERT_TRUE(s().isSlow) << c.fixture;
        rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
        for (int i = 0; i < 120 && s().cage_get.empty() && s().mana_collected == 0; ++i) frames(1);
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
        frames(1);
        // Only this award; the cage's drop (its body turning dynamic) starts its contact with
        // him over again, which counts as a further one.
        const json& queue = rt->scenes().shared()["achievements"];
        const size_t first = queue.size();
        EXPECT_GE(first, 1u) << c.fixture;
        for (const auto& key : queue) EXPECT_EQ(key, c.award) << c.fixture;
        // A finger above him brings him back down out of it (just clear of the bottle, which is
        // sized from its picture), one below up into it again, still in slow time, before the
        // spent bottle has faded away.
        auto pickup = world->findObject(c.fixture == std::string("hazard_cage") ? "bonus_cage_1"
                                                                                : "magic_refill_0");
        ASSERT_TRUE(pickup);
        rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 5);
        for (int i = 0; i < 110 && squire->y() < pickup->y() + 70; ++i) frames(1);
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 5);
        rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
        for (int i = 0; i < 110 && queue.size() == first; ++i) frames(1);
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
        frames(1);
        ASSERT_TRUE(s().isSlow) << c.fixture;
        EXPECT_GT(queue.size(), first) << c.fixture;
        for (const auto& key : queue) EXPECT_EQ(key, c.award) << c.fixture;
    }
}

// --- the rules' timings and directions, read off the same levels ---

TEST_F(HazardLevelTest, GustPushesHardOnEntryThenEveryHundredMilliseconds) {
    play("hazard_gust");
    auto gust = world->findObject("gust_1");
    auto& g = gust->state<game::obstacles::DirectionalState>();
    EXPECT_NEAR(g.dir_x, 0.7, 1e-9);  // rotation 90: to the right
    EXPECT_NEAR(g.dir_y, 0, 1e-9);
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 950);
    for (int i = 0; i < 60 && !g.dir_cume; ++i) frames(1);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, 320, 950);
    ASSERT_TRUE(g.dir_cume);
    // His wind force makes even one push reach his speed cap: the push goes right at once.
    frames(1);
    EXPECT_GT(velocity().x, 100);
    // The later pushes, seen as the gust's clock going back to 0.
    std::vector<int> pushes;
    double last = *g.dir_cume;
    for (int f = 1; f <= 30 && g.dir_enabled; ++f) {
        frames(1);
        if (g.dir_cume && *g.dir_cume < last) pushes.push_back(f);
        last = g.dir_cume.value_or(0);
    }
    // After more than 100 ms of 17/17/16 ms frames: every seventh frame.
    ASSERT_GE(pushes.size(), 2u);
    EXPECT_EQ(pushes[1] - pushes[0], 7);
}

TEST_F(HazardLevelTest, MagnetPushesAwayWhenNotPulling) {
    play("hazard_magnet_push");
    hold(30);
    EXPECT_LT(velocity().x, -20);  // away from the magnet on his right
}

TEST_F(HazardLevelTest, MagnetPartsAreNumberedOnOneCounterAndRingsRunApart) {
    play("hazard_magnet");
    std::vector<std::string> rings;
    std::string field;
    for (const auto& o : world->objects) {
        if (o->name.rfind("mag_field_ring", 0) == 0)
            rings.push_back(o->name);
        else if (o->name.rfind("mag_field", 0) == 0)
            field = o->name;
    }
    ASSERT_EQ(rings.size(), 3u);
    int n = std::stoi(field.substr(9));
    EXPECT_EQ(rings[0], "mag_field_ring" + std::to_string(n + 1));
    EXPECT_EQ(rings[2], "mag_field_ring" + std::to_string(n + 3));
    EXPECT_NEAR(world->findObject(rings[1])->data.value("animationOffset", 0.0), 400, 0.01);
    EXPECT_NEAR(world->findObject(rings[2])->data.value("animationOffset", 0.0), 800, 0.01);
}

TEST_F(HazardLevelTest, PendulumPartsStartOnTheirArcAndEqualEndsHangStill) {
    play("hazard_axe");
    auto pivot = world->findObject("axe_1");
    game::ObjectPtr arm, head;
    for (const auto& o : world->objects) {
        if (o->name.rfind("axearm", 0) == 0) arm = o;
        if (o->name.rfind("axehead", 0) == 0) head = o;
    }
    ASSERT_TRUE(arm && head);
    // Straight down (-90 degrees), the arm halfway, the head at the arm's length.
    EXPECT_NEAR(head->x(), pivot->x(), 1e-6);
    EXPECT_NEAR(head->y(), pivot->y() + 150, 1e-6);
    EXPECT_NEAR(arm->y(), pivot->y() + 75, 1e-6);
    EXPECT_NEAR(arm->data["shape"].value("width", 0.0), 150, 1e-9);
    EXPECT_NEAR(head->group->rotation, 90, 1e-6);  // rotating: -angle (offset from the update)
    frames(30);
    EXPECT_NEAR(head->group->rotation, 90 - head->state<game::obstacles::SwingState>().swing_angle,
                1e-6);

    play("hazard_axe_still");
    for (const auto& o : world->objects)
        if (o->name.rfind("axehead", 0) == 0) head = o;
    double x = head->x(), y = head->y();
    frames(60);
    EXPECT_TRUE(std::isfinite(head->x()) && std::isfinite(head->y()));
    EXPECT_NEAR(head->x(), x, 1e-6);
    EXPECT_NEAR(head->y(), y, 1e-6);
    EXPECT_NEAR(head->state<game::obstacles::SwingState>().swing_angle, -60, 1e-9);
}

TEST_F(HazardLevelTest, FlamethrowerChargesTwoSecondsThenBurnsTwo) {
    play("hazard_fire");
    game::ObjectPtr field;
    for (const auto& o : world->objects)
        if (o->name.rfind("firefield", 0) == 0) field = o;
    ASSERT_TRUE(field);
    auto shownAt = [&](int frame) {
        frames(frame - frameNo_);
        frameNo_ = frame;
        return field->group->isVisible;
    };
    // 60 frames make 1000 ms.
    EXPECT_FALSE(shownAt(115));
    EXPECT_TRUE(shownAt(125));
    EXPECT_TRUE(shownAt(235));
    EXPECT_FALSE(shownAt(245));
}

TEST_F(HazardLevelTest, CannonShootsFromItsMuzzleAlongItsRotation) {
    play("hazard_cannon");
    auto cannon = world->findObject("cannon_1");
    game::ObjectPtr ball;
    for (const auto& o : world->objects)
        if (o->name.rfind("cball", 0) == 0) ball = o;
    ASSERT_TRUE(ball);
    int f = 0;
    while (!ball->group->isVisible && f < 200) frames(1), ++f;
    // Rotation 180: straight down from 50 points below the centre, at 950 points a second.
    EXPECT_NEAR(f, 121, 1);  // the first frame past 2000 ms
    EXPECT_NEAR(ball->x(), cannon->x(), 1);
    EXPECT_NEAR(ball->y(), cannon->y() + 50, 20);
    EXPECT_NEAR(ball->body->linearVelocity().y, 950, 1);
}

TEST_F(HazardLevelTest, CrossbowBarrelsFireStaggeredAndBoltsLeaveTwoHundredMillisecondsLater) {
    play("hazard_xbow");
    auto xbow = world->findObject("xbow_1");
    EXPECT_GT(xbow->group->yScale, 0);  // 90 exactly is not turned over
    auto& st = xbow->state<game::obstacles::XbowState>();
    int launched[3] = {0, 0, 0};
    for (int f = 1; f <= 200; ++f) {
        frames(1);
        for (int i = 0; i < 3; ++i) {
            auto bolt = st.arrow[i].lock();
            if (bolt && !launched[i] && bolt->group->isVisible) launched[i] = f;
        }
    }
    // Barrels past 2000, 2200 and 2400 ms, each bolt 200 ms after: 60 frames a second.
    EXPECT_NEAR(launched[0], 133, 2);
    EXPECT_NEAR(launched[1], 145, 2);
    EXPECT_NEAR(launched[2], 157, 2);

    // The wait for a bolt is real time: a pause right after a barrel's shot does not hold it.
    // It is put at the muzzle and shown 200 ms later, and flies once the world runs again.
    for (int f = 201; f <= 400; ++f) {
        frames(1);
        if (st.xbow_cume[0] == 0) break;  // barrel 1 has just fired again
    }
    auto bolt = st.arrow[0].lock();
    auto barrel = st.barrel[0].lock();
    ASSERT_TRUE(bolt && barrel);
    auto fromMuzzle = [&] {
        return std::hypot(bolt->x() - barrel->x() - st.offset_x[0],
                          bolt->y() - barrel->y() - st.offset_y[0]);
    };
    world->pause();
    frames(6);
    EXPECT_GT(fromMuzzle(), 100);  // 100 ms: still out where its last flight took it
    frames(8);
    EXPECT_TRUE(bolt->group->isVisible);
    EXPECT_NEAR(bolt->x(), barrel->x() + st.offset_x[0], 0.01);
    EXPECT_NEAR(bolt->y(), barrel->y() + st.offset_y[0], 0.01);
    double y = bolt->y();
    frames(30);
    EXPECT_EQ(bolt->y(), y);  // the paused world holds it at the muzzle
    world->unpause();
    frames(20);
    EXPECT_NE(bolt->y(), y);

    // A level that goes while a bolt waits takes the wait with it: nothing acts on the removed
    // bolt or barrel.
    for (int f = 0; f < 200; ++f) {
        frames(1);
        if (st.xbow_cume[0] == 0) break;
    }
    std::weak_ptr<game::GameObject> waiting = st.arrow[0];
    world->cleanUp();
    newWorld();
    squire.reset();
    frames(20);
    EXPECT_TRUE(waiting.expired() || waiting.lock()->dead() || !waiting.lock()->game);

    play("hazard_xbow_turned");
    xbow = world->findObject("xbow_1");
    EXPECT_LT(xbow->group->yScale, 0);  // turned over past straight down
    auto& turned = xbow->state<game::obstacles::XbowState>();
    EXPECT_LT(turned.xbow_arrow_xvel, 0);  // down and to the left
    EXPECT_GT(turned.xbow_arrow_yvel, 0);
}

}  // namespace
