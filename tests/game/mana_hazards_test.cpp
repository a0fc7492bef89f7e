// Mana regeneration and its bar, the hazard effects and the speed cap they give.
#include <gtest/gtest.h>

#include "squire_fixture.h"

namespace {

using game::player::manaMaskTarget;

class ManaTest : public SquireTest {
  protected:
    // Runs frames until at least ms of world time have passed.
    void worldMs(double ms) {
        uint64_t end = rt->now() + static_cast<uint64_t>(ms);
        until(end);
    }
};

TEST_F(ManaTest, RegenerationTicksPerSecondAndMayEndAbove100) {
    struct Case {
        double start, recharge, after;
    };
    // Leather (1 + 0) and obsidian (1 + 1): the last tick is not cut at 100.
    for (auto c : {Case{99.8, 1, 100.3}, Case{99.8, 2, 100.8}}) {
        s().wind_mana = c.start;
        s().wind_mana_recharge = c.recharge;
        s().regen_clock.reset();
        frames(1);  // the clock starts at 0
        worldMs(1000);
        EXPECT_NEAR(s().wind_mana, c.after, 1e-9);
        worldMs(3000);
        EXPECT_NEAR(s().wind_mana, c.after, 1e-9);
        EXPECT_FALSE(s().regen_clock);
    }
}

TEST_F(ManaTest, RegenerationStandsStillWhileTheWindIsOff) {
    s().wind_mana = 50;
    frames(1);
    worldMs(600);
    squire->disableControl();
    double clock = *s().regen_clock;
    worldMs(3000);
    EXPECT_EQ(s().wind_mana, 50);
    EXPECT_EQ(*s().regen_clock, clock);
    squire->enableControl();
    worldMs(500);
    EXPECT_EQ(s().wind_mana, 50.5);
}

TEST_F(ManaTest, BarFallsOnePercentOfItsSpanAFrame) {
    s().wind_mana = 100;
    frames(120);
    ASSERT_NEAR(s().mask_offset, manaMaskTarget(100), 1e-9);
    s().wind_mana = 80;  // a boost's cost
    s().regen_clock.reset();
    int n = 0;
    while (std::abs(s().mask_offset - manaMaskTarget(80)) > 1e-9) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(n, 20);
}

TEST_F(ManaTest, OneHazardAtATimeAndTheCapItGives) {
    world->speedMultiplier = 1.2;
    s().player_speed_multiplier = 1.4;
    frames(1);
    EXPECT_NEAR(s().wind_max_speed, 800 * 1.4 * 1.2, 1e-9);

    // A cannon ball during a crossbow effect waits for the crossbow's 2000 ms.
    auto& h = s().hazards;
    h.xbow_cume = 0;
    h.cannon_cume = 0;
    frames(1);
    EXPECT_EQ(s().face, "pain");
    EXPECT_NEAR(s().wind_max_speed, 100 * 1.2, 1e-9);
    while (h.xbow_cume) frames(1);
    // The frame on which the crossbow ends has the full cap.
    EXPECT_NEAR(s().wind_max_speed, 800 * 1.4 * 1.2, 1e-9);
    EXPECT_EQ(*h.cannon_cume, 0);
    frames(1);
    EXPECT_EQ(s().face, "pain");
    EXPECT_NEAR(s().wind_max_speed, 100 * 1.2, 1e-9);
    worldMs(1000);
    EXPECT_FALSE(h.cannon_cume);
    EXPECT_EQ(s().face, "default");
}

TEST_F(ManaTest, WebSlowsByItsOwnRuleAndABoostFreesTheSquire) {
    auto& h = s().hazards;
    const double top = 800 * s().player_speed_multiplier;  // leather's fifth included
    h.web_hit = true;
    h.web_cume = 0;
    while (*h.web_cume < 150) frames(1);
    double t = *h.web_cume;
    EXPECT_NEAR(s().wind_max_speed, top * (0.5 - 0.3 * t / 300), 1e-9);
    worldMs(300);
    EXPECT_NEAR(s().wind_max_speed, top * 0.2, 1e-9);
    game::player::startBoosting(*squire);
    EXPECT_FALSE(h.web_hit);
    EXPECT_FALSE(h.web_cume);
    frames(1);
    EXPECT_NEAR(s().wind_max_speed, top, 1e-9);
}

}  // namespace
