// The hint to strike the dragon: a finger tapping the weapon holder, drawn into the HUD's hint
// group while the weapon can strike on the hint levels, and still otherwise.
#include <gtest/gtest.h>

#include <tuple>

#include "behavior_fixture.h"
#include "common/translations.h"
#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/behavior/player_hud.h"
#include "game/tutorials/tutorial_overlay.h"

using game::player::hud;

namespace {

TEST(TapCycle, TheFingerComesDownPressesLiftsAndStartsAgain) {
    auto g = engine::newGroup();
    game::tutorials::TapCycle tap{.amplitude = 0.2,
                                  .finger = engine::newRect(g.get(), 0, 0, 10, 10),
                                  .pressed = engine::newRect(g.get(), 0, 0, 10, 10)};
    tap.pressed->isVisible = false;
    // After an update of dt: finger shown, pressing finger shown, the finger's x scale.
    const std::tuple<double, bool, bool, double> cases[] = {
        {0, true, false, -1.2},    // the finger up, large and mirrored
        {250, true, false, -1.1},  // coming down
        {249, true, false, -1.0004},
        {1, false, true, -1.0004},  // 500: the press, the finger keeps its last scale
        {249, false, true, -1.0004},
        {1, true, false, -1.0},  // 750: lifting back
        {250, true, false, -1.1},
        {249, true, false, -1.1996},
        {1, true, false, -1.1996},  // 1250: the clock restarts and nothing else changes
        {0, true, false, -1.2},     // a new cycle
    };
    for (auto [dt, up, down, xs] : cases) {
        tap.update(dt);
        EXPECT_EQ(std::pair(tap.finger->isVisible, tap.pressed->isVisible), std::pair(up, down))
            << tap.t;
        EXPECT_NEAR(tap.finger->xScale, xs, 1e-9) << tap.t;
        EXPECT_NEAR(tap.finger->yScale, -xs, 1e-9) << tap.t;
    }
    EXPECT_EQ(tap.t, 0);
}

class WeaponHintTest : public SquireInPlayTest {
  protected:
    void SetUp() override {
        SquireInPlayTest::SetUp();
        d = world->dragon;
        ASSERT_TRUE(d);
        game::dragon::state(*d).movement_disabled = true;
    }
    void TearDown() override {
        translations::table().setLanguage("en");
        BehaviorWorldTest::TearDown();
    }
    // The dragon held `below` points under the squire, so that the weapon reaches it or not.
    void holdDragon(double below) {
        d->group->y = p->group->y + below;
        if (d->body) d->body->setLinearVelocity(0, 0);
    }
    const engine::DisplayObject& finger() { return *hud(*p).weaponHintGroup->children()[1]; }
    game::ObjectPtr d;
};

TEST_F(WeaponHintTest, TheFingerTapsTheWeaponHolderOnlyWhileTheWeaponCanStrike) {
    auto& h = hud(*p);
    ASSERT_EQ(h.weaponHintGroup->numChildren(), 3) << "label, finger, pressing finger";
    // The finger stands on the holder, the label above its left edge.
    const auto& label = *h.weaponHintGroup->children()[0];
    EXPECT_EQ(finger().x, h.weapon_ui->x + 0.25 * h.weapon_ui->width());
    EXPECT_EQ(finger().y, h.weapon_ui->y);
    EXPECT_EQ(finger().rotation, -170);
    EXPECT_EQ(label.contentBounds().xMin, h.weapon_ui->x - 30);
    EXPECT_EQ(label.contentBounds().yMax, h.weapon_ui->y - h.weapon_ui->height() / 2);

    holdDragon(3000);
    frames(5);
    EXPECT_FALSE(h.weaponHintGroup->isVisible);
    double still = finger().xScale;

    holdDragon(300);
    frames(1);
    ASSERT_TRUE(game::equip::weaponState(*p).swipe_fire);
    EXPECT_TRUE(h.weaponHintGroup->isVisible);
    frames(10);
    EXPECT_NE(finger().xScale, still) << "the finger moves while the hint shows";

    holdDragon(3000);
    frames(1);
    EXPECT_FALSE(h.weaponHintGroup->isVisible);
    still = finger().xScale;
    frames(10);
    EXPECT_EQ(finger().xScale, still) << "a hidden hint stands still";
}

TEST_F(WeaponHintTest, NoHintPastTheHintLevels) {
    world->showHints = false;
    holdDragon(300);
    frames(2);
    ASSERT_TRUE(game::equip::weaponState(*p).swipe_fire);
    EXPECT_FALSE(hud(*p).weaponHintGroup->isVisible);
}

TEST_F(WeaponHintTest, TheChineseTapLabel) {
    EXPECT_EQ(std::static_pointer_cast<engine::ImageObject>(hud(*p).weaponHintGroup->children()[0])
                  ->path(),
              "art/tutorials/tut_tap.png");
    world->cleanUp();
    translations::table().setLanguage("zh");
    startLevel(1, 2);
    EXPECT_EQ(std::static_pointer_cast<engine::ImageObject>(
                  hud(*world->player).weaponHintGroup->children()[0])
                  ->path(),
              "art/tutorials/chinese/tut_tap.png");
}

}  // namespace
