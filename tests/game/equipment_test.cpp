// The squire's equipment on real Box2D bodies with the tower's own squire and dragon: the
// weapon's reach at its boundary, the down-swipe, the strike with its knock-back 550 ms later and
// its stun, and what rides and armor do to the speed cap, mana and bounce, measured.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/player_data.h"
#include "engine/services/settings.h"
#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/behavior/player.h"
#include "game/behavior/player_rig.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

using engine::TouchPhase;

namespace {

namespace dragon = game::dragon;
namespace equip = game::equip;

class EquipTest : public PhysicsWorldTest {
  protected:
    void SetUp() override { PhysicsWorldTest::SetUp(); }
    void TearDown() override {
        PhysicsWorldTest::TearDown();
        engine::settings().applyOverride("environment", "device");
    }
    // Level 01_01 with this equipment in the saved record.
    void run(const std::string& weapon, const std::string& ride = "boss_shield",
             const std::string& armor = "leather") {
        auto rec = player_data::newRecord("test");
        rec["equip"] = {{"weapon", weapon}, {"ride", ride}, {"armor", armor}};
        rt->scenes().shared()["player_data"] = rec;
        startLevel(1, 2);
        squire = world->player;
        d = world->dragon;
        ASSERT_TRUE(squire && squire->body && d && d->body);
    }
    // The dragon this many points (|squire y - dragon y - 20|) behind, still, out of its chase,
    // and the weapon's verdict on it.
    void dragonAt(double gap) {
        d->body->setLinearVelocity(0, 0);
        d->setY(squire->y() - 20 + gap);
        equip::weapon.update(*squire, 0);
    }
    void holdStill() {
        dragon::state(*d).movement_disabled = true;
        d->body->setGravityScale(0);
        squire->body->setGravityScale(0);
        squire->body->setLinearVelocity(0, 0);
    }
    equip::WeaponState& ws() { return equip::weaponState(*squire); }
    game::player::Squire& s() { return game::player::squire(*squire); }
    engine::TouchEvent swipe(TouchPhase phase, double dy) const {
        engine::TouchEvent e;
        e.phase = phase;
        e.x = e.xStart = 320;
        e.yStart = 300;
        e.y = 300 + dy;
        return e;
    }

    game::ObjectPtr squire, d;
};

TEST_F(EquipTest, ReachEndsAtTheWeaponsRange) {
    struct Case {
        const char* weapon;
        double gap;
        bool inRange;
    };
    // |dy - 20| / 20 - 3 <= range, unrounded: the knife reaches 560 points, the wand 1060.
    const Case cases[] = {{"lil_knife", 560, true},   {"lil_knife", 561, false},
                          {"lil_knife", -560, true},  {"lil_knife", -561, false},
                          {"night_wand", 1060, true}, {"night_wand", 1061, false}};
    for (const auto& c : cases) {
        run(c.weapon);
        holdStill();
        dragonAt(c.gap);
        EXPECT_EQ(ws().inRange, c.inRange) << c.weapon << " " << c.gap;
        EXPECT_EQ(ws().swipe_fire, c.inRange);
        EXPECT_EQ(ws().weapon_disabled, !c.inRange);
        world->cleanUp();
    }
}

TEST_F(EquipTest, NoChargesNoStunAndScriptsKeepTheWeaponAsItWas) {
    run("lil_knife");
    holdStill();
    EXPECT_EQ(ws().uses, 3);
    EXPECT_EQ(ws().uses_full, 3);
    dragonAt(100);
    ASSERT_TRUE(ws().swipe_fire);
    // A dragon driven by a script leaves the weapon's readiness as it was.
    d->running_script = true;
    dragonAt(2000);
    dragonAt(100);
    EXPECT_TRUE(ws().inRange);
    EXPECT_FALSE(ws().swipe_fire);
    d->running_script = false;
    ws().uses = 0;
    dragonAt(100);
    EXPECT_FALSE(ws().inRange);
    equip::startSwipe(*squire);
    EXPECT_FALSE(ws().start_swipe);
}

TEST_F(EquipTest, DownSwipeOf300PointsWithin500MsStrikes) {
    struct Case {
        double dy;
        uint64_t ms;
        TouchPhase end;
        bool strikes;
    };
    const Case cases[] = {{300, 500, TouchPhase::Ended, true},
                          {299, 500, TouchPhase::Ended, false},
                          {300, 501, TouchPhase::Ended, false},
                          {-400, 100, TouchPhase::Ended, false},
                          {450, 200, TouchPhase::Cancelled, true}};
    engine::settings().applyOverride("environment", "simulator");
    run("lil_knife");
    holdStill();
    for (const auto& c : cases) {
        dragonAt(100);
        world->touch(swipe(TouchPhase::Began, 0));
        ASSERT_EQ(ws().weapon_start, rt->now());
        ws().weapon_start = rt->now() - c.ms;
        testing::internal::CaptureStdout();
        world->touch(swipe(c.end, c.dy));
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ws().start_swipe, c.strikes) << c.dy << " " << c.ms;
        EXPECT_EQ(out.find("SIM ANALYTICS: WEAPON USE lil_knife {\"location\":\"1_1_2\"}") !=
                      std::string::npos,
                  c.strikes);
        ws().start_swipe = false;
    }
    // A swipe begun out of reach does not strike once the dragon comes close.
    dragonAt(2000);
    world->touch(swipe(TouchPhase::Began, 0));
    dragonAt(100);
    world->touch(swipe(TouchPhase::Ended, 400));
    EXPECT_FALSE(ws().start_swipe);
}

TEST_F(EquipTest, StrikeStopsTheDragonAndKnocksItBack550MsLater) {
    run("lil_knife");
    holdStill();
    auto& pd = rt->scenes().shared()["player_data"];
    double knockBefore = pd.value("knock", 0.0);
    dragonAt(100);
    d->body->setLinearVelocity(0, -500);
    equip::startSwipe(*squire);
    ASSERT_TRUE(ws().start_swipe);
    frames(1);  // the strike
    uint64_t struck = rt->now();
    EXPECT_FALSE(ws().start_swipe);
    EXPECT_EQ(ws().uses, 2);
    EXPECT_TRUE(dragon::state(*d).smacked);
    EXPECT_NEAR(d->body->linearVelocity().y, 0, 1e-6);
    // The attack rig plays the swing; the dragon is hurt when it ends.
    ASSERT_TRUE(game::player::rig(*squire).playerAttackSprite);
    EXPECT_TRUE(game::player::rig(*squire).playerAttackSprite->group->isVisible);
    // The holder waits for the knock-back; a down-swipe does not. (Straight to the weapon: the
    // wind would blow the squire away from the finger.)
    equip::startSwipe(*squire);
    EXPECT_FALSE(ws().start_swipe);
    equip::weapon.globalTouch(*squire, swipe(TouchPhase::Began, 0));
    equip::weapon.globalTouch(*squire, swipe(TouchPhase::Ended, 300));
    EXPECT_TRUE(ws().start_swipe);
    frames(1);
    uint64_t second = rt->now();
    EXPECT_EQ(ws().uses, 1);

    int before = dragon::getDistance(*d);
    uint64_t landed = 0;
    while (!landed && rt->now() - struck < 1000) {
        int was = dragon::getDistance(*d);
        frames(1);
        if (dragon::getDistance(*d) >= was + 20) landed = rt->now() - struck;
    }
    EXPECT_GE(landed, 550u);
    EXPECT_LT(landed, 550u + 17);
    EXPECT_EQ(dragon::getDistance(*d), before + 25);
    // The first knock-back clears the mark though the second is still on its way.
    EXPECT_FALSE(dragon::state(*d).smacked);
    until(second + 567);
    EXPECT_EQ(dragon::getDistance(*d), before + 50);
    EXPECT_FALSE(dragon::state(*d).smacked);
    EXPECT_DOUBLE_EQ(pd["knock"].get<double>(), knockBefore + 50);
}

// A down-swipe during a strike strikes again, but the attack rig plays on from its frame and
// the strike ends when the first would have.
TEST_F(EquipTest, AStrikeDuringAStrikePlaysOnFromTheRigsFrame) {
    run("lil_knife");
    holdStill();
    auto& attack = *game::player::rig(*squire).playerAttackSprite;
    auto strikeFrames = [&](int secondAt) {
        dragonAt(100);
        equip::startSwipe(*squire);
        int n = 0, before = 0;
        for (; n < 200; ++n) {
            if (n == secondAt) {
                before = attack.frame;
                equip::weapon.globalTouch(*squire, swipe(TouchPhase::Began, 0));
                equip::weapon.globalTouch(*squire, swipe(TouchPhase::Ended, 300));
            }
            frames(1);
            if (n == secondAt) {
                EXPECT_GE(attack.frame, before);
            }
            if (n > 0 && !attack.group->isVisible) break;
        }
        return n;
    };
    int alone = strikeFrames(-1);
    EXPECT_EQ(attack.frame, 1);
    EXPECT_EQ(ws().uses, 2);
    EXPECT_NEAR(strikeFrames(10), alone, 1);  // the frame clock's phase may differ by one
    EXPECT_EQ(ws().uses, 0);
    EXPECT_EQ(attack.frame, 1);
}

TEST_F(EquipTest, StrikeWaitsWhileTheDragonEats) {
    run("lil_knife");
    holdStill();
    dragonAt(100);
    world->dragonKill = true;
    ws().start_swipe = true;
    equip::weapon.update(*squire, 16);
    EXPECT_TRUE(ws().start_swipe);
    EXPECT_EQ(ws().uses, 3);
    EXPECT_FALSE(dragon::state(*d).smacked);
    world->dragonKill = false;
}

TEST_F(EquipTest, BattleaxeHoldsTheDragonForThreeSecondsOfWorldTime) {
    run("battleaxe");
    holdStill();
    dragonAt(100);
    double cap = dragon::state(*d).max_speed;
    ASSERT_LT(cap, 0);
    equip::startSwipe(*squire);
    frames(1);  // the strike
    EXPECT_TRUE(ws().stunned);
    EXPECT_FALSE(dragon::state(*d).smacked);  // a stun weapon knocks nothing back
    frames(1);                                // the stun begins
    EXPECT_EQ(dragon::state(*d).max_speed, 0);
    EXPECT_FALSE(ws().inRange);  // no second strike while it runs
    while (ws().stunned) {
        EXPECT_LE(ws().stun_cume.value_or(0), 3000);
        frames(1);
    }
    EXPECT_EQ(dragon::state(*d).max_speed, cap);
}

// A cage stops the dragon (speed cap 0) and gives it back its level's speed a second later. A stun
// begun in that second used to hand back the 0 it found, and the dragon stood still for the rest
// of the level.
TEST_F(EquipTest, StunBegunWhileACageHoldsTheDragonGivesItsSpeedBack) {
    run("claymore");
    holdStill();
    dragonAt(100);
    double cap = dragon::state(*d).max_speed;
    dragon::state(*d).max_speed = 0;  // the cage's hit
    dragon::resetMovement(*d);
    equip::startSwipe(*squire);
    frames(2);
    ASSERT_TRUE(ws().stunned);
    dragon::updateSpeed(*d, world->speedMultiplier);  // the cage lets go
    frames(10);
    EXPECT_EQ(dragon::state(*d).max_speed, 0) << "the stun still holds it";
    while (ws().stunned) frames(1);
    EXPECT_DOUBLE_EQ(dragon::state(*d).max_speed, -800 * world->speedMultiplier);
    EXPECT_NE(cap, 0);
    // And it climbs again.
    dragon::setDistance(*d, 100);
    dragon::state(*d).movement_disabled = false;
    frames(30);
    EXPECT_LT(d->body->linearVelocity().y, -10);
}

TEST_F(EquipTest, RidesAndArmorReachTheSpeedCapAndManaAsMeasured) {
    struct Case {
        const char *ride, *armor;
        double speed, force, effect, recharge, bounce;
    };
    const Case cases[] = {
        {"boss_shield", "leather", 1.2, 1, 1, 1, 0.5},
        {"magnificent_carpet", "obsidian", 1.8, 1.6, 1.5, 2, 0.75},
        {"fruit_bowl", "dragon", 2.2, 1.8, 2.2, 1.5, 0.65},
        {"heater_shield", "no_such_armor", 1.2, 1.2, 1, 1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ride) + " " + c.armor);
        run("lil_knife", c.ride, c.armor);
        EXPECT_NEAR(s().player_speed_multiplier, c.speed, 1e-9);
        EXPECT_NEAR(s().player_tapForce_multiplier.value_or(1), c.force, 1e-9);
        EXPECT_NEAR(s().player_effect_multiplier, c.effect, 1e-9);
        EXPECT_NEAR(s().wind_mana_recharge, c.recharge, 1e-9);

        // Off to the side of the shaft, nothing in his way; the dragon far behind and still.
        dragon::setDistance(*d, 300);
        holdStill();
        squire->setX(3000);
        squire->body->setGravityScale(1);
        frames(1);
        engine::TouchEvent e;
        e.phase = TouchPhase::Began;
        e.x = e.xStart = squire->x() + world->world_x;
        e.y = e.yStart = squire->y() - world->world_y + 200;
        world->touch(e);
        double top = 0;
        uint64_t t0 = rt->now(), reached = 0;
        while (rt->now() - t0 < 1000) {
            frames(1);
            // Read after the cap, on frames without a hold impulse on top of it.
            if (squire->state<game::controls::WindState>().lastImpulse_dt.value_or(0) == 0)
                continue;
            engine::Point v = squire->body->linearVelocity();
            top = std::max(top, std::hypot(v.x, v.y));
            if (!reached && top >= s().wind_max_speed - 0.5) reached = rt->now() - t0;
        }
        double cap = 800 * c.speed * world->speedMultiplier;
        EXPECT_NEAR(s().wind_max_speed, cap, 1e-9);
        EXPECT_GT(reached, 0u);
        EXPECT_LE(top, cap + 1e-3);  // Box2D keeps velocities in floats
        RecordProperty(std::string("ms_to_cap_") + c.ride, static_cast<int>(reached));
        e.phase = TouchPhase::Ended;
        world->touch(e);

        // Mana: half a point a second times the armor's regeneration.
        s().wind_mana = 50;
        s().regen_clock.reset();
        squire->body->setGravityScale(0);
        uint64_t m0 = rt->now();
        until(m0 + 10500);
        EXPECT_NEAR(s().wind_mana, 50 + 10 * 0.5 * c.recharge, 1e-9);
        world->cleanUp();
    }
}

TEST_F(EquipTest, ArmorBounceMeasuredOffAWall) {
    const std::pair<const char*, double> cases[] = {
        {"leather", 0.5}, {"chainmail", 0.6}, {"plate", 0.7}, {"obsidian", 0.75}};
    for (auto [armor, bounce] : cases) {
        SCOPED_TRACE(armor);
        run("lil_knife", "boss_shield", armor);
        dragon::setDistance(*d, 300);
        holdStill();
        squire->setX(3000);
        double y0 = squire->y();
        nlohmann::json wall = {{"name", "wall"},
                               {"shape", {{"type", "rect"}, {"width", 400}, {"height", 40}}},
                               {"start_x", 3000},
                               {"start_y", y0 - 150},
                               {"physics",
                                {{"bodyType", "static"},
                                 {"body",
                                  {{"bounce", 0},
                                   {"friction", 0},
                                   {"filter", {{"categoryBits", 2}, {"maskBits", 5}}}}}}}};
        ASSERT_TRUE(world->dynamicLoadObject(wall));
        squire->body->setLinearVelocity(0, -400);
        double in = 0, out = 0;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            double vy = squire->body->linearVelocity().y;
            if (out == 0 && vy < 0) in = vy;
            if (vy > 0) out = std::max(out, vy);
        }
        ASSERT_LT(in, 0);
        EXPECT_NEAR(out / -in, bounce, 0.02);
        // The rebuilt body keeps the record's size and density.
        EXPECT_NEAR(squire->body->mass(), std::numbers::pi * (32.0 / 30) * (32.0 / 30) * 10, 1e-4);
        world->cleanUp();
    }
}

}  // namespace

namespace {

TEST_F(EquipTest, BlastWaveBreaksWhatItMeetsAndEndsAtItsReach) {
    run("lil_knife");
    dragon::setDistance(*d, 300);
    holdStill();
    double y0 = squire->y() - 20;
    auto block = world->dynamicLoadObject(
        {{"name", "block"},
         {"shape", {{"type", "rect"}, {"width", 100}, {"height", 20}}},
         {"start_x", 3000},
         {"start_y", y0 - 300},
         {"physics",
          {{"bodyType", "static"},
           {"body", {{"filter", {{"categoryBits", 2}, {"maskBits", 5}}}}}}}});
    bool hook = false;
    block->destroyEvent = [&](game::GameObject&) { hook = true; };
    auto wave = world->dynamicLoadObject(
        {{"name", "blast_wave"},
         {"shape", {{"type", "rect"}, {"width", 200}, {"height", 20}}},
         {"start_x", 3000},
         {"start_y", y0},
         {"blast", 50},
         {"bhvrs", {{{"type", "equip"}, {"key", "blastwave"}}}},
         {"physics",
          {{"bodyType", "dynamic"},
           {"gravityScale", 0},
           {"isSensor", true},
           {"body", {{"filter", {{"categoryBits", 1}, {"maskBits", 2}}}}}}}});
    ASSERT_TRUE(wave && wave->body);
    wave->body->setLinearVelocity(0, -1200);
    for (int i = 0; i < 120 && !wave->dead(); ++i) {
        double before = wave->y();
        frames(1);
        if (!wave->dead()) {
            EXPECT_GE(wave->y(), y0 - 1000) << "left after it passed its reach";
        } else {
            EXPECT_LT(before, y0 - 1000 + 1200.0 / 60 + 1);
        }
    }
    EXPECT_TRUE(wave->dead());
    EXPECT_TRUE(block->destroyed);
    EXPECT_TRUE(hook);
}

}  // namespace
