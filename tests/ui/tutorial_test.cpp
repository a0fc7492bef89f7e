// The tutorial as a new player meets it: started from the level entry after its cut-scene, on
// real physics and the real level, with the bot's hand or scripted touches answering the cards.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/open_screens.h"
#include "game/achievements.h"
#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/equip.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/tutorial.h"
#include "game/bot.h"
#include "play_fixture.h"
#include "scenes/cinematic_scene.h"

namespace {

using game::tutorial::Panel;

// SetUp leaves each test inside the running tutorial, with the intro already skipped. From there
// the screen has one player at a time: while bot is set it answers the cards, and once reach has
// dropped it the touches are the test's own.
class TutorialTest : public PlayTest {
  protected:
    // This entry has to lead to tutorial_01, the level SetUp waits for after the cut-scene.
    int entry() const override { return 1; }
    void SetUp() override {
        PlayTest::SetUp();
        // The intro cut-scene first; its SKIP hands over to the tutorial.
        ASSERT_TRUE(waitFor([&] { return current() == scenes::kCutScene; }, 2000));
        auto* cut = dynamic_cast<scenes::CinematicScene*>(rt->scenes().scene(scenes::kCutScene));
        ASSERT_TRUE(cut);
        // The touch on SKIP is sent only once the scene reports that it can be skipped.
        ASSERT_TRUE(waitFor([&] { return cut->skippable(); }, 5000));
        double x = rt->contentWidth() - 60, y = rt->contentHeight() - 40;
        // The press and the release are queued on either side of a step, so the scene gets them on
        // separate frames.
        rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
        rt->step();
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y);
        ASSERT_TRUE(waitFor([&] { return w().level_id == "tutorial_01" && w().tut_mode; }, 3000));
    }
    void TearDown() override {
        // The bot was built on the runtime and the world, so it goes before the base fixture tears
        // down.
        bot.reset();
        PlayTest::TearDown();
    }
    game::World& w() const { return *world; }
    std::shared_ptr<Panel> card() const { return w().tutorialPanel; }
    game::player::Squire& squire() { return game::player::squire(*w().player); }

    // The bot plays until the card opens and takes touches; then the test's own hand answers.
    std::shared_ptr<Panel> reach(const std::string& id) {
        bot = std::make_unique<game::Bot>(*rt, w());
        bool there = waitFor(
            [&] { return card() && card()->tutorialID() == id && card()->listening(); }, 120000);
        // Dropped before the outcome is checked, so no bot is left playing after a timeout either.
        bot.reset();
        // An ASSERT needs a void function, so a timeout is recorded here and null returned; a
        // caller that uses the card checks it first.
        EXPECT_TRUE(there) << id;
        return there ? card() : nullptr;
    }
    // Queues one touch event and runs one frame to deliver it. The shared default id makes a
    // began, moved and ended sequence one finger.
    void touch(engine::TouchPhase phase, double x, double y, int64_t id = 50) {
        rt->input().queueTouch(phase, id, x, y);
        rt->step();
    }
    void tapAt(double x, double y) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }
    // Takes three frames: start, halfway, end. Screen y grows downward, so a negative dy is an
    // upward swipe: from y 700 with dy -60 the events fall at 700, 670 and 640.
    void swipe(double x, double y, double dx, double dy) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Moved, x + dx / 2, y + dy / 2);
        touch(engine::TouchPhase::Ended, x + dx, y + dy);
    }
    // The middle of the squire's weapon holder on the screen.
    engine::Point weaponHolder() {
        auto b = game::player::hud(*w().player).weapon_ui->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    std::unique_ptr<game::Bot> bot;
};

TEST_F(TutorialTest, TheBotMeetsEveryZoneOnceInTheCardsOrderAndFinishesWithTheAchievement) {
    bot = std::make_unique<game::Bot>(*rt, w());
    std::vector<std::string> seen;
    // Held weakly so that the test does not keep a closed panel alive. Once that panel is gone
    // lock() gives null, and the next card counts as new.
    std::weak_ptr<Panel> last;
    auto sensor = [&] { return w().findObject("cpSensor"); };
    bool finished = waitFor(
        [&] {
            // Runs on each poll, but a card is noted only when the panel object changes, so one
            // that stays open for many frames enters the list once and a zone that fired twice
            // would show up as an extra entry.
            if (auto c = card(); c && c != last.lock()) {
                last = c;
                seen.push_back(c->tutorialID());
                // The squire and the dragon stay in view under the card.
                EXPECT_TRUE(w().player->group->isVisible);
                EXPECT_TRUE(w().dragon->group->isVisible);
            }
            auto s = sensor();
            return s && s->state<game::sensors::SensorState>().cp_collide == 1;
        },
        180000);
    ASSERT_TRUE(finished);
    EXPECT_EQ(seen, (std::vector<std::string>{"move", "moveLt", "moveRt", "race", "swipe", "magic",
                                              "dragon", "bonus_cage", "escape"}));
    for (const auto& id : seen) EXPECT_FALSE(w().findObject("tutorial_" + id)) << id;
    EXPECT_FALSE(w().tut_mode) << "the checkpoint ends tutorial mode";
    // The tutorial's achievement ("RH4") is in the saved record.
    std::string id = game::achievements::identifier("RH4").value_or("?");
    EXPECT_TRUE(waitFor(
        [&] {
            auto saved = player_data::read();
            return saved && (*saved)["achievementsEarned"].dump().find(id) != std::string::npos;
        },
        10000));
}

TEST_F(TutorialTest, TheDragonClosesFrom20To5MetresInAboutASecondWithOneChompThenItsCardOpens) {
    reach("magic");
    // Past the potion card, the bot flies on to the dragon zone.
    bot = std::make_unique<game::Bot>(*rt, w());
    auto dragon = w().dragon;
    ASSERT_TRUE(waitFor([&] { return w().tut_state == "postdragon"; }, 60000));
    uint64_t left = rt->now();
    // The lower bound leaves room for metres the dragon has closed by the time the wait sees the
    // new state.
    int near = game::dragon::getDistance(*dragon);
    EXPECT_TRUE(near >= 18 && near <= 20) << near << " m: put 20 m behind as he left the zone";
    rt->step();
    EXPECT_EQ(game::dragon::state(*dragon).curMode, game::dragon::chomp) << "on the first frame";
    ASSERT_TRUE(waitFor([&] { return card() != nullptr; }, 3000));
    // Counted from the poll that saw the zone left, so it includes the single step above. Closing
    // 15 metres in 933 to 970 ms is roughly 16 metres a second.
    double ms = static_cast<double>(rt->now() - left);
    EXPECT_GE(ms, 933);
    EXPECT_LE(ms, 970);
    EXPECT_EQ(card()->tutorialID(), "dragon");
    EXPECT_EQ(game::dragon::getDistance(*dragon), 5);
    EXPECT_FALSE(w().player->state<game::controls::WindState>().wr_touch_evt_id)
        << "the held finger no longer blows";
}

TEST_F(TutorialTest, TheMoveCardIsClosedByTheTouchThatBlowsTheSquire) {
    auto c = reach("move");
    ASSERT_TRUE(c);
    EXPECT_EQ(open_screens::front(), "tutorial") << "the dump names the card on screen";
    EXPECT_EQ(open_screens::details()["tutorial"]["card"], "move");
    // Subtracting world_y turns the squire's position in the level into a height on the screen,
    // which is what touches use.
    double sy = w().player->y() - w().world_y;
    // Read before the touch, as the value the push is measured against; a smaller y velocity
    // afterwards means upward.
    double vy = w().player->body->linearVelocity().y;
    touch(engine::TouchPhase::Began, 320, sy + 140);
    EXPECT_FALSE(w().game_paused) << "unpaused by the touch itself";
    EXPECT_TRUE(w().player->state<game::controls::WindState>().wr_touch_evt_id)
        << "the same touch drives the wind";
    rt->step();
    EXPECT_LT(w().player->body->linearVelocity().y, vy) << "pushed up, away from the finger";
    rt->step();
    EXPECT_FALSE(card()) << "gone on the second frame";
    // The test's own pointer keeps the panel alive here, so it can still be asked after the world
    // has let go of it.
    EXPECT_TRUE(c->listening() == false);
    EXPECT_FALSE(open_screens::isOpen("tutorial"));
    touch(engine::TouchPhase::Ended, 320, sy + 140);
}

TEST_F(TutorialTest, TheSwipeCardTakesOnlyALongUpwardSwipeWhichBoostsForAFifthOfTheMana) {
    // Before the lesson a quick upward swipe gives no boost.
    reach("race");
    // The race card takes two taps to go; the wait then makes sure play has resumed before the
    // swipe is tried.
    tapAt(320, 480);
    tapAt(320, 480);
    ASSERT_TRUE(waitFor([&] { return !card() && !w().game_paused; }, 1000));
    double mana = squire().wind_mana;
    double sy = w().player->y() - w().world_y;
    // Starts 260 points below the squire and ends 20 below him, well over the length the card
    // later refuses as too short.
    swipe(320, sy + 260, 0, -240);
    rt->step();
    EXPECT_FALSE(squire().wr_boosting);
    EXPECT_DOUBLE_EQ(squire().wind_mana, mana);

    auto c = reach("swipe");
    ASSERT_TRUE(c);
    EXPECT_TRUE(w().tut_cant_boost);
    // The first page only turns on a tap; the swipes are tried on page 2.
    tapAt(320, 480);
    EXPECT_EQ(c->page(), 2);
    swipe(320, 700, 0, -60);
    EXPECT_TRUE(c->listening()) << "60 points is too short";
    swipe(320, 400, 0, 150);
    EXPECT_TRUE(c->listening()) << "downward does nothing";
    mana = squire().wind_mana;
    // The price is a fifth of the starting mana, not of what is left: with 100 at the start and 60
    // left, 40 should remain, not 48.
    double start = squire().wind_mana_start;
    // The length counts along the diagonal: the root of 106 squared plus 106 squared is about 150.
    swipe(400, 700, -106, -106);  // 150 points up and to the left
    EXPECT_FALSE(c->listening());
    EXPECT_FALSE(w().tut_cant_boost);
    ASSERT_TRUE(waitFor([&] { return squire().wr_boosting; }, 200));
    EXPECT_NEAR(squire().wind_mana, mana - 0.2 * start, 1);
    auto v = w().player->body->linearVelocity();
    EXPECT_LT(v.x, 0);
    EXPECT_LT(v.y, 0);
}

TEST_F(TutorialTest, TheDragonCardTurnsOnTapsAndClosesOnTheWeaponHolderWithAStrike) {
    auto c = reach("dragon");
    ASSERT_TRUE(c);
    auto holder = weaponHolder();
    tapAt(holder.x, holder.y);  // on the first pages the holder is a tap like any other
    EXPECT_EQ(c->page(), 2);
    tapAt(320, 480);
    EXPECT_EQ(c->page(), 3);
    // Page 3 is the last: here a tap elsewhere no longer turns the page, and only the weapon
    // holder closes the card.
    tapAt(320, 480);
    EXPECT_TRUE(c->listening()) << "a tap beside the holder does nothing";
    tapAt(holder.x, holder.y);
    EXPECT_FALSE(c->listening());
    ASSERT_TRUE(waitFor([&] { return !card(); }, 200));
    auto dragon = w().dragon;
    // The card's hold on the dragon shows in two flags, and both must be clear for him to give
    // chase.
    EXPECT_FALSE(dragon->running_script);
    EXPECT_FALSE(dragon->bhvr_paused) << "the chase is on again";
    EXPECT_FALSE(game::equip::weaponState(*w().player).start_swipe) << "the strike was made";
}

TEST_F(TutorialTest, QuittingUnderACardLeavesNoListenerAndNoPanel) {
    auto c = reach("race");
    ASSERT_TRUE(c);
    // Counted while the card is up, so it includes the two listeners that must disappear.
    size_t during = rt->enterFrameCount();
    std::weak_ptr<Panel> weak = c;
    // The test's own reference has to go first, or the panel would outlive the run and the expiry
    // check below would fail.
    c.reset();
    // The listeners, the panel and its open-screen entry are checked straight after this call,
    // with no frame in between; only the change to the title scene is given time.
    w().goBack();
    // The world's frame listener and the panel's go with the run.
    EXPECT_EQ(rt->enterFrameCount(), during - 2);
    EXPECT_FALSE(card());
    EXPECT_FALSE(open_screens::isOpen("tutorial"));
    EXPECT_TRUE(weak.expired()) << "nothing holds the panel or its hints";
    EXPECT_FALSE(w().running());
    ASSERT_TRUE(waitFor([&] { return current() == scenes::kTitleScene; }, 3000));
}

}  // namespace
