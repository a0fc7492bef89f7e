// The squire's rigs and faces, the rune trigger effect, the boost glow, and his HUD: its slides,
// charge marks, progress markers, proximity flame and the mana bar's fill.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "behavior_fixture.h"
#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/behavior/player.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/player_rig.h"
#include "game/timeline.h"

using game::player::hud;
using game::player::rig;

namespace {

const game::TimelinePart* partOf(const game::TimelineFrame& f, const std::string& name) {
    for (const auto& p : f)
        if (p.name == name) return &p;
    return nullptr;
}

// The rig's timelines from the build's resources.
const game::Timeline* rigTimeline(const std::string& module) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    return game::loadTimeline(module);
}

std::vector<std::string> order(const game::TimelineFrame& f) {
    std::vector<std::string> out;
    for (const auto& p : f) out.push_back(p.name);
    return out;
}

}  // namespace

TEST(SquireRigTimelines, TheFirstTwoFramesAreTheRecordedPoses) {
    const game::Timeline* idle = rigTimeline("art/player/player_rigging");
    const game::Timeline* attack = rigTimeline("art/player/player_attack_rigging");
    ASSERT_TRUE(idle && attack);
    ASSERT_GE(idle->size(), 3u);
    ASSERT_GE(attack->size(), 3u);
    using Row = std::tuple<const char*, double, double, double, double, double, double>;
    const Row frame1[] = {
        {"Right_Arm", 0, 0, 0, 0.15, 0.3, 0},
        {"Body", -30.5, -0.9, 0, -30.35, -0.6, 0},
        {"Right_Shoulder", -5.45, -6.2, 0, -5.3, -5.9, 0},
        {"Head", -39.15, -48.85, 0, -38.25, -48.9, 0.74},
        {"Right_Hand", 8.65, 12.1, 0, 10.3, 12.2, 0},
        {"Legs", -40.05, 15.95, 0, -39.9, 16.25, 0},
        {"Left_arm", -45.75, 2.3, 0, -22.65, 26.4, -107.18},
        {"Left_Shoulder", -40.8, -7.5, 3.24, -42.65, 2.2, -26.72},
        {"Shield", -69.65, 28.75, 0, -69.5, 29.05, 0},
        {"Weapon", -56.4, 12.7, 0.69, -16.05, 17.1, -12.5},
        {"Left_hand", -59.8, 9.4, 0, -20.35, 29.8, -67.62},
    };
    // Frame 2 of the strike: four parts move, the rest keep their places.
    const std::map<std::string, std::tuple<double, double, double>> strike2 = {
        {"Head", {-39.55, -48.15, -0.71}},
        {"Left_arm", {-13, 23.45, -133.39}},
        {"Weapon", {-6.25, 0.4, -3.82}},
        {"Left_hand", {-7.4, 23.05, -92.35}}};
    for (const auto& [name, ix, iy, ir, ax, ay, ar] : frame1) {
        SCOPED_TRACE(name);
        const auto* i1 = partOf((*idle)[0], name);
        const auto* i2 = partOf((*idle)[1], name);
        const auto* a1 = partOf((*attack)[0], name);
        const auto* a2 = partOf((*attack)[1], name);
        ASSERT_TRUE(i1 && i2 && a1 && a2);
        EXPECT_EQ(std::tie(i1->x, i1->y, i1->rot), std::tie(ix, iy, ir));
        EXPECT_EQ(std::tie(a1->x, a1->y, a1->rot), std::tie(ax, ay, ar));
        EXPECT_DOUBLE_EQ(i2->x, ix);
        EXPECT_NEAR(i2->y, iy + 1.2, 1e-9);
        EXPECT_EQ(i2->rot, ir);
        auto [x2, y2, r2] = strike2.count(name) ? strike2.at(name) : std::tuple{ax, ay, ar};
        EXPECT_EQ(std::tie(a2->x, a2->y, a2->rot), std::tie(x2, y2, r2));
        for (const auto* p : {i1, i2, a1, a2})
            EXPECT_EQ(std::tie(p->alpha, p->xScale, p->yScale), std::tuple(1.0, 1.0, 1.0));
    }
    // At rest the ride is in front; in the strike the weapon and its hand swing before it.
    const std::vector<std::string> idleOrder = {
        "Right_Arm", "Body",       "Right_Shoulder", "Head",      "Left_arm", "Left_Shoulder",
        "Legs",      "Right_Hand", "Weapon",         "Left_hand", "Shield"};
    const std::vector<std::string> attackOrder = {
        "Right_Arm", "Body",          "Right_Shoulder", "Head",   "Right_Hand", "Legs",
        "Left_arm",  "Left_Shoulder", "Shield",         "Weapon", "Left_hand"};
    for (const auto& f : *idle) EXPECT_EQ(order(f), idleOrder);
    for (const auto& f : *attack) EXPECT_EQ(order(f), attackOrder);
}

TEST(SquireRigTimelines, TheIdleLoopBreathesAndTheStrikeSwingsBackToItsStart) {
    const game::Timeline* idleTl = rigTimeline("art/player/player_rigging");
    const game::Timeline* attackTl = rigTimeline("art/player/player_attack_rigging");
    ASSERT_TRUE(idleTl && attackTl);
    const game::Timeline &idle = *idleTl, &attack = *attackTl;
    // The body sinks and comes back up: the last frame leads smoothly into the first.
    double deepest = 0;
    for (const auto& f : idle) deepest = std::max(deepest, partOf(f, "Body")->y - (-0.9));
    EXPECT_GT(deepest, 3);
    EXPECT_LT(std::abs(partOf(idle.back(), "Body")->y - (-0.9)), 0.5);
    // The weapon winds back and then sweeps far through the hit; the last frame is the first
    // pose again, so a finished strike rests where the next one starts.
    double minRot = 1e9, maxRot = -1e9;
    for (const auto& f : attack) {
        minRot = std::min(minRot, partOf(f, "Weapon")->rot);
        maxRot = std::max(maxRot, partOf(f, "Weapon")->rot);
    }
    EXPECT_GT(maxRot - minRot, 90);
    for (const auto& p : attack.front()) {
        const auto* last = partOf(attack.back(), p.name);
        EXPECT_EQ(std::tie(last->x, last->y, last->rot), std::tie(p.x, p.y, p.rot)) << p.name;
    }
}

class SquireLookTest : public SquireInPlayTest {
  protected:
    game::player::RigHead& head(bool attack) {
        return attack ? rig(*p).headPlayerAttack : rig(*p).headPlayer;
    }
    // Which of the five heads shows: normal, hurt, worried, stare, fire.
    std::string shown(bool attack) {
        auto& h = head(attack);
        std::string s;
        for (auto [d, n] : {std::pair{h.normal.get(), "normal"},
                            {h.hurt.get(), "hurt"},
                            {h.worried.get(), "worried"},
                            {h.stare.get(), "stare"},
                            {static_cast<engine::DisplayObject*>(h.fire.get()), "fire"}})
            if (d->isVisible) s += s.empty() ? n : std::string("+") + n;
        return s;
    }
    // Steps frames until the world's clock has advanced by ms.
    void forMs(double ms) {
        uint64_t end = rt->now() + static_cast<uint64_t>(ms);
        while (rt->now() < end) rt->step();
    }
};

TEST_F(SquireLookTest, FacesShowOnBothRigsAtOnce) {
    ASSERT_TRUE(rig(*p).playerSprite && rig(*p).playerAttackSprite);
    EXPECT_EQ(shown(false), "normal");
    EXPECT_EQ(shown(true), "normal");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pain", "hurt"},
        {"stare", "stare"},
        {"fire", "fire"},
        {"nonsense", "fire"},  // an unknown face changes nothing
        {"default", "normal"}};
    for (const auto& [mode, face] : cases) {
        game::player::updatePlayerImg(*p, mode);
        EXPECT_EQ(shown(false), face) << mode;
        EXPECT_EQ(shown(true), face) << mode;
    }
    game::player::updatePlayerImg(*p, "fire");
    EXPECT_TRUE(head(false).fire->isPlaying());
    game::player::updatePlayerImg(*p, "default");
    EXPECT_FALSE(head(true).fire->isPlaying());
    game::player::squire(*p).defaultMode = "worried";
    game::player::updatePlayerImg(*p);
    EXPECT_EQ(shown(true), "worried");
}

TEST_F(SquireLookTest, TheRigStandsOnTheRideAndHoldsTheWeaponInTheHand) {
    auto& r = rig(*p);
    const auto& shield = r.playerSprite->imgs["Shield"];
    // The ride's centre on the squire's origin.
    EXPECT_NEAR(r.playerSprite->children->x + shield->x + shield->width() / 2, 0, 1e-9);
    EXPECT_EQ(r.playerAttackSprite->children->x, r.playerSprite->children->x);
    EXPECT_EQ(r.playerSprite->children->y, 0);
    // Leather nudges its left hand by (6, 0): the weapon goes 5 left of that and half its height
    // up from 12.5 below it.
    double h = r.playerSprite->imgs["Weapon"]->height();
    EXPECT_DOUBLE_EQ(r.offsets["Weapon"].x, 1);
    EXPECT_DOUBLE_EQ(r.offsets["Weapon"].y, 12.5 - h / 2);
    EXPECT_FALSE(r.playerAttackSprite->group->isVisible);
    EXPECT_FALSE(p->disp->isVisible);  // the rig replaced the stand-in circle
}

TEST_F(SquireLookTest, TheObsidianArmorHasNoShouldersAndOneFaceForThree) {
    rt->scenes().shared()["player_data"]["equip"]["armor"] = "obsidian";
    world->cleanUp();
    newWorld();
    physicsRun();
    p = world->player;
    auto& r = rig(*p);
    EXPECT_EQ(r.playerSprite->imgs["Left_Shoulder"]->kind(), engine::Kind::Group);
    EXPECT_EQ(r.playerSprite->imgs["Right_Shoulder"]->kind(), engine::Kind::Group);
    auto* worried = dynamic_cast<engine::ImageObject*>(r.headPlayer.worried.get());
    ASSERT_TRUE(worried);
    EXPECT_EQ(worried->path(), "art/player/obsidian/head.png");
}

TEST_F(SquireLookTest, TheWorriedFaceComesInsideFiftyMetres) {
    auto dragon = world->dragon;
    auto place = [&](double metres) {
        dragon->setY(p->y() + metres * game::player::PIXELS_PER_METER);
        frames(1);
        return shown(false);
    };
    EXPECT_EQ(place(49.9), "worried");
    EXPECT_EQ(place(50), "normal");
    // Caught: the pain face, once, and the distance no longer changes it.
    game::player::squire(*p).beingEaten = game::player::Eaten::Caught;
    EXPECT_EQ(place(10), "hurt");
    EXPECT_EQ(game::player::squire(*p).beingEaten, game::player::Eaten::Handled);
    EXPECT_EQ(place(80), "hurt");
}

TEST_F(SquireLookTest, TheIdleRigAdvancesOnTheWorldsClockAndStandsStillWhilePaused) {
    auto& idle = *rig(*p).playerSprite;
    int before = idle.frame;
    forMs(500);
    EXPECT_GT(idle.frame, before);
    world->pause();
    frames(2);
    int held = idle.frame;
    forMs(500);
    EXPECT_EQ(idle.frame, held);
}

TEST_F(SquireLookTest, TheStrikeHitsAt550MsAndEndsOnce) {
    // The weapon's knock-back lands 550 ms into the strike: the hit pose (the weapon at the far
    // end of its sweep) is on screen then.
    const game::Timeline& tl = *game::loadTimeline("art/player/player_attack_rigging");
    // The hit is the first frame within 10 degrees of the sweep's far end.
    double farEnd = -1e9;
    for (const auto& f : tl) farEnd = std::max(farEnd, partOf(f, "Weapon")->rot);
    int hit = 1;
    while (partOf(tl[hit - 1], "Weapon")->rot < farEnd - 10) ++hit;
    auto& strike = *rig(*p).playerAttackSprite;
    int ends = 0;
    strike.listener.onEnd = [&](game::Animation&) { ++ends; };
    rig(*p).playerSprite->group->isVisible = false;
    strike.group->isVisible = true;
    uint64_t start = rt->now();
    strike.play();
    int shownAt550 = 0;
    while (strike.playing && rt->now() - start < 3000) {
        rt->step();
        if (shownAt550 == 0 && rt->now() - start >= 550) shownAt550 = strike.frame;
    }
    EXPECT_GE(shownAt550, hit - 1);
    EXPECT_LE(shownAt550, hit + 1);
    EXPECT_NEAR(partOf(tl[shownAt550 - 1], "Weapon")->rot, partOf(tl[hit - 1], "Weapon")->rot, 15);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(strike.frame, 1);
    EXPECT_GT(rt->now() - start, 550u);
}

TEST_F(SquireLookTest, TheRuneTriggerShowsThenBurstsThenRests) {
    auto& r = rig(*p);
    game::player::startRuneTrigger(*p, engine::Color::rgb(120, 120, 220));
    forMs(600);
    EXPECT_TRUE(r.runeSprite->group->isVisible);
    EXPECT_FALSE(r.explosion->isVisible);
    forMs(150);  // past 700 ms
    EXPECT_FALSE(r.runeSprite->group->isVisible);
    EXPECT_TRUE(r.explosion->isVisible);
    EXPECT_GT(r.explosion->xScale, 0.05);
    EXPECT_EQ(r.playerAuraSprite->fillColor(), engine::Color::rgb(120, 120, 220));
    forMs(400);  // past 1100 ms
    EXPECT_FALSE(r.explosion->isVisible);
    EXPECT_EQ(r.explosion->xScale, 0.05);
    EXPECT_TRUE(r.rune_complete);
    EXPECT_EQ(r.runeSprite->frame, 1);
    // A boost during the effect keeps the rune's colours.
    game::player::startRuneTrigger(*p, engine::Color::rgb(255, 100, 100));
    frames(1);
    game::player::startBoosting(*p);
    EXPECT_NE(r.playerAuraSprite->fillColor(), game::player::kAuraBoost);
    EXPECT_TRUE(r.glow->isVisible);
}

TEST(SquireHeading, TheHeadingIsMeasuredClockwiseFromStraightUp) {
    const std::tuple<double, double, double> cases[] = {{0, -5, 0},   {5, 0, 90}, {0, 5, 180},
                                                        {-5, 0, 270}, {0, 0, 0},  {-1, -1, 315}};
    for (auto [dx, dy, h] : cases) EXPECT_NEAR(game::player::headingOf(dx, dy), h, 1e-9);
}

TEST_F(SquireLookTest, TheBoostGlowFollowsTheHeading) {
    auto& r = rig(*p);
    auto& body = bodyOf(p);
    body.setLinearDamping(0);
    port->setGravity(0, 0);
    game::player::startBoosting(*p);
    EXPECT_TRUE(r.glow->isVisible);
    body.setLinearVelocity(600, 0);  // to the right
    forMs(300);
    EXPECT_NEAR(r.heading, 90, 1);
    EXPECT_NEAR(r.glow->x, 95, 2);
    EXPECT_NEAR(r.glow->y, 0, 2);
    game::player::stopBoosting(*p);
    EXPECT_FALSE(r.glow->isVisible);
    EXPECT_EQ(r.playerAuraSprite->fillColor(), game::player::kAuraRest);
}

TEST_F(SquireLookTest, TheHudSlidesOutAndBackInOver250Ms) {
    auto& h = hud(*p);
    double runeX = h.runep_ui_slideInX, pauseX = h.pauseBtn_slideInX;
    game::player::hudSlideOut(*p);
    EXPECT_FALSE(h.weaponIndicatorSprite->isVisible);
    forMs(120);
    EXPECT_GT(h.weapon_ui->x, -200);
    EXPECT_LT(h.weapon_ui->x, h.weapon_ui_slideInX);
    forMs(150);
    EXPECT_EQ(h.progress_ui->x, -200);
    EXPECT_EQ(h.weapon_ui->x, -200);
    EXPECT_EQ(h.weaponHintGroup->x, -300);
    EXPECT_EQ(h.runep_ui->x, runeX + 200);
    EXPECT_EQ(h.pauseBtn->x, pauseX + 200);
    game::player::hudSlideIn(*p);
    forMs(120);
    EXPECT_FALSE(h.weaponIndicatorSprite->isVisible);  // back only once the holder arrives
    forMs(150);
    EXPECT_EQ(h.weapon_ui->x, h.weapon_ui_slideInX);
    EXPECT_EQ(h.progress_ui->x, 0);
    EXPECT_EQ(h.runep_ui->x, runeX);
    EXPECT_EQ(h.pauseBtn->x, pauseX);
    EXPECT_TRUE(h.weaponIndicatorSprite->isVisible);
    // The first intro puts them out at once and empties the dragon's bar.
    game::player::hudPlaceOut(*p);
    EXPECT_EQ(h.weapon_ui->x, -200);
    EXPECT_EQ(h.runep_ui->x, runeX + 200);
    EXPECT_EQ(h.dragonTrack->yScale, 0);
}

TEST_F(SquireLookTest, ChargeMarksFollowTheWeaponsUses) {
    auto& h = hud(*p);
    const std::tuple<double, bool, bool, bool> cases[] = {
        {3, true, true, true},    {2, false, true, true}, {1, false, false, true},
        {0, false, false, false}, {5, true, true, true},  {-1, false, false, false}};
    for (auto [uses, m1, m2, m3] : cases) {
        game::equip::weaponState(*p).uses = uses;
        frames(1);
        EXPECT_EQ(std::tuple(h.swipe1->isVisible, h.swipe2->isVisible, h.swipe3->isVisible),
                  std::tuple(m1, m2, m3))
            << uses;
    }
}

TEST_F(SquireLookTest, TheWeaponFlameFadesInOverTwentyFramesAndOutOverTen) {
    auto& flame = *hud(*p).weaponIndicatorSprite;
    // The weapon can strike while the dragon is in its reach: hold the dragon there, then far.
    auto d = world->dragon;
    ASSERT_TRUE(d);
    game::dragon::state(*d).movement_disabled = true;
    auto holdDragon = [&](double below) {
        d->group->y = p->group->y + below;
        if (d->body) d->body->setLinearVelocity(0, 0);
    };
    holdDragon(300);
    frames(1);
    ASSERT_TRUE(game::equip::weaponState(*p).swipe_fire);
    frames(18);
    EXPECT_LT(flame.alpha, 1);
    frames(1);
    EXPECT_NEAR(flame.alpha, 1, 1e-9);
    holdDragon(3000);
    frames(1);
    ASSERT_FALSE(game::equip::weaponState(*p).swipe_fire);
    frames(8);
    EXPECT_GT(flame.alpha, 0);
    frames(1);
    EXPECT_NEAR(flame.alpha, 0, 1e-9);
}

TEST_F(SquireLookTest, ProgressMarkersShowTheFractionsOfTheLevel) {
    auto& h = hud(*p);
    auto checkpoint = world->findObject("checkpoint");
    ASSERT_TRUE(checkpoint);
    double start = world->level_start_y, length = std::abs(start - checkpoint->y());
    auto dragon = world->dragon;
    auto& dbody = bodyOf(dragon);
    dbody.setLinearVelocity(0, 0);
    auto put = [&](double squireFrac, double dragonY) {
        auto& b = bodyOf(p);
        b.setLinearVelocity(0, 0);
        p->setY(start - squireFrac * length);
        dragon->setY(dragonY);
        frames(1);
    };
    put(0.5, start + 100);  // the dragon below the start
    EXPECT_NEAR(h.playerTrack->yScale, 0.5, 0.02);
    EXPECT_NEAR(h.playerIcon->y, h.trackBottom - h.trackHeight * h.playerTrack->yScale, 1e-6);
    EXPECT_EQ(h.dragonTrack->yScale, 0.01);
    EXPECT_EQ(h.dragonIcon->y, h.trackBottom);
    put(1.5, start);  // past the checkpoint
    EXPECT_EQ(h.playerTrack->yScale, 1);
    put(-0.2, start);  // fallen below the start: the bar keeps its last scale
    EXPECT_EQ(h.playerTrack->yScale, 1);
    EXPECT_EQ(h.playerIcon->y, h.trackBottom);
}

TEST_F(SquireLookTest, TheProximityFlameBurnsWhenTheDragonChargesNearItsCap) {
    auto& flame = *hud(*p).dragonProximitySprite;
    auto dragon = world->dragon;
    double cap = game::dragon::state(*dragon).max_speed;
    ASSERT_LT(cap, 0);
    const std::pair<double, double> cases[] = {{0.7, 0}, {0.8, 0.42}, {0.9, 1}};
    for (auto [share, alpha] : cases) {
        // Read before the dragon's own update moves it on: the flame takes the velocity the
        // frame starts with.
        game::dragon::state(*dragon).movement_disabled = true;
        bodyOf(dragon).setLinearVelocity(0, share * cap);
        game::player::updateHud(*p, 16);
        EXPECT_NEAR(flame.alpha, alpha, 1e-6) << share;  // Box2D keeps floats
    }
    game::dragon::state(*dragon).max_speed = 0;  // stunned: the flame stays as it was
    bodyOf(dragon).setLinearVelocity(0, 0);
    game::player::updateHud(*p, 16);
    EXPECT_NEAR(flame.alpha, 1, 1e-9);
}

TEST_F(SquireLookTest, TheManaBarsMaskShowsTheLevelAndTheBubblesRideOnIt) {
    auto& s = game::player::squire(*p);
    auto& fill = *s.wind_mana_fill_sprite;
    ASSERT_TRUE(fill.mask);
    frames(120);  // the bar rises to the full mana
    EXPECT_NEAR(fill.maskY, 0, 1e-9);
    EXPECT_TRUE(s.wind_mana_bubbles_sprite->isVisible);
    s.wind_mana = 0;
    frames(101);
    EXPECT_NEAR(fill.maskY, game::player::manaMaskTarget(s.wind_mana), 1e-9);
    EXPECT_GT(fill.maskY, 225);  // regeneration has given back a little
    EXPECT_FALSE(s.wind_mana_bubbles_sprite->isVisible);
    EXPECT_EQ(s.wind_mana_bar->xScale, 2);
}

TEST_F(SquireLookTest, TheManaBarsPiecesSitInBarCoordinates) {
    auto& bar = *game::player::squire(*p).wind_mana_bar;
    using RP = engine::ReferencePoint;
    struct Piece {
        const char* what;
        int index;  // bottom to top: background, fill, stroke, bubbles, tint, the two caps
        RP ref;
        double x, y;
    };
    const Piece pieces[] = {
        {"background", 0, RP::BottomRight, 0, 0},  {"fill", 1, RP::BottomRight, 3, 0},
        {"stroke", 2, RP::Center, -27, -100},      {"tint", 4, RP::Center, -12.5, -100},
        {"top cap", 5, RP::CenterRight, -4, -196}, {"bottom cap", 6, RP::CenterRight, 0, -3},
    };
    ASSERT_EQ(bar.numChildren(), 7);
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.what);
        const auto& shown = *bar.child(piece.index);
        EXPECT_EQ(shown.referencePoint(), piece.ref);
        EXPECT_DOUBLE_EQ(shown.x, piece.x);
        EXPECT_DOUBLE_EQ(shown.y, piece.y);
    }
}
