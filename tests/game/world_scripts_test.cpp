// The intros the world runs before a level: the run's opening chase and the hand-over between
// levels, on real Box2D bodies and the virtual clock, with their own pause handling.
#include <gtest/gtest.h>

#include <cmath>

#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/scripts.h"
#include "game/engine_physics.h"
#include "world_fixture.h"

namespace {

namespace dragon = game::dragon;

class WorldScriptTest : public PhysicsWorldTest {
  protected:
    void SetUp() override {
        // The base has to go first, because it creates the services that the hooks below are
        // stored in.
        PhysicsWorldTest::SetUp();
        services->defeatPanel = [this] {
            ++panels;
            return std::make_shared<dragon::DefeatPanel>();
        };
        services->squireHooks = {
            .hudOffScreen = [this](game::GameObject&) { hud.push_back("off"); },
            .hudSlideIn = [this](game::GameObject&) { hud.push_back("in"); },
            .refill = [this](game::GameObject&) { hud.push_back("refill"); },
        };
    }
    // Runs frames until the state changes; returns the ms since t0 at which it did.
    uint64_t untilStateLeaves(const std::string& state, std::string& field, uint64_t t0) {
        while (field == state && rt->now() < t0 + 10000) frames(1);
        // The loop also ends once 10000 ms have passed since t0, so a return does not prove that
        // the state changed; callers check the new state themselves.
        return rt->now() - t0;
    }
    // Whole metres between dragon and squire. It needs world->dragon to be set.
    int distance() { return dragon::getDistance(*world->dragon); }
    game::scripts::ScriptState& st() { return game::scripts::state(*world); }

    // Stays 0 through both intros, which shows that the scripted bite was not taken for a defeat.
    int panels = 0;
    std::vector<std::string> hud;
};

// A rune's colours stay on the aura and the push indicator after its effect; the opening puts
// them back at rest as it hands control back.
TEST_F(WorldScriptTest, TheOpeningPutsTheAuraAndThePushIndicatorBackAtRest) {
    world->setView(engine::newGroup(&rt->stage()));
    startLevel(1, 2, true);
    auto squire = world->player;
    auto& aura = game::player::rig(*squire).playerAuraSprite;
    auto& push = squire->state<game::controls::WindState>().push;
    ASSERT_TRUE(aura && push);
    // The indicator may be nested groups, which have no fill of their own, so this walks down the
    // first children to the first real shape. Each group on the way must have a child.
    auto pushColor = [&] {
        const engine::DisplayObject* o = push.get();
        while (o->kind() == engine::Kind::Group)
            o = static_cast<const engine::Group*>(o)->children().front().get();
        return o->fillColor();
    };
    const auto rune = engine::Color::rgb(10, 20, 30);
    frames(1);
    game::player::startRuneTrigger(*squire, rune);
    // 1200 ms falls inside the opening, which hands over to its retreat near 936 ms and runs to
    // about 2500. The check on cur_script makes sure the colours are read before the script ends
    // and not after its reset.
    until(rt->now() + 1200);
    ASSERT_TRUE(world->cur_script);
    EXPECT_EQ(aura->fillColor(), rune);
    EXPECT_EQ(pushColor(), rune);
    while (world->cur_script) frames(1);
    EXPECT_EQ(aura->fillColor(), engine::Color::rgb(102, 255, 204));
    EXPECT_EQ(pushColor(), engine::Color::rgb(255, 255, 255));
}

// Follows es_state through the whole opening: CATCHUP, RETREAT, CLEANUP and then an empty string
// once control is back.
TEST_F(WorldScriptTest, RunOpensWithTheDragonsSwoopAndHandsControlBack) {
    startLevel(1, 2, true);
    auto squire = world->player, d = world->dragon;
    frames(1);
    uint64_t t0 = rt->now();  // the approach starts on the next frame
    EXPECT_EQ(st().es_state, "CATCHUP");
    EXPECT_EQ(hud, std::vector<std::string>{"off"});
    // The script moves both objects itself, so their bodies are switched off; active ones would be
    // moved by the physics step as well.
    EXPECT_TRUE(squire->running_script && d->running_script);
    EXPECT_FALSE(squire->body->isBodyActive() || d->body->isBodyActive());
    EXPECT_TRUE(squire->state<game::controls::WindState>().wr_disabled);
    EXPECT_DOUBLE_EQ(squire->x(), 320);
    EXPECT_DOUBLE_EQ(squire->y(), 672);
    EXPECT_EQ(distance(), 15);
    // A touch now never reaches the wind.
    rt->input().queueTouch(engine::TouchPhase::Began, 1, 320, 900);
    // The queued touch is delivered in this frame, while the wind is disabled, so it is not
    // counted as a tap.
    frames(1);
    EXPECT_EQ(squire->state<game::controls::WindState>().taps, 0);

    while (!st().dragon_chomp) frames(1);
    // The 20 ms of leeway cover a change that is only seen at the end of a frame of about 17 ms.
    EXPECT_NEAR(static_cast<double>(rt->now() - t0), 123, 20);
    EXPECT_EQ(dragon::state(*d).curMode, dragon::chomp);
    uint64_t retreat = untilStateLeaves("CATCHUP", st().es_state, t0);
    EXPECT_EQ(st().es_state, "RETREAT");
    EXPECT_NEAR(static_cast<double>(retreat), 936, 20);
    // Starts above any distance expected here, so the first reading replaces it. The dragon comes
    // as close as 2 metres and is back at 15 when the retreat ends.
    int closest = 99;
    while (st().es_state == "RETREAT") {
        closest = std::min(closest, distance());
        frames(1);
    }
    EXPECT_EQ(closest, 2);
    EXPECT_GE(st().catchup_cume, 2500);
    EXPECT_EQ(st().es_state, "CLEANUP");
    EXPECT_EQ(distance(), 15);
    // y grows downwards, so the climb is the start minus the present value: from 672 to about 422.
    double climbed = 672 - squire->y();
    EXPECT_NEAR(climbed, 250, 5);

    // CLEANUP takes a frame of its own; only after it are the script, the flags and the bodies
    // given back.
    frames(1);
    EXPECT_EQ(st().es_state, "");
    EXPECT_EQ(world->cur_script, nullptr);
    EXPECT_FALSE(world->onScriptComplete);
    EXPECT_EQ(hud, (std::vector<std::string>{"off", "in"}));
    EXPECT_FALSE(squire->running_script || d->running_script);
    EXPECT_TRUE(squire->body->isBodyActive() && d->body->isBodyActive());
    EXPECT_FALSE(squire->state<game::controls::WindState>().wr_disabled);
    EXPECT_FALSE(dragon::state(*d).movement_disabled);
    EXPECT_DOUBLE_EQ(world->level_start_y, squire->y());
    // Negative is upwards: the squire leaves the opening already rising at 100.
    EXPECT_NEAR(squire->body->linearVelocity().y, -100, 1e-3);
    // The snap played like a catch, went back to idle and opened no defeat panel.
    frames(30);
    EXPECT_EQ(panels, 0);
    EXPECT_EQ(dragon::state(*d).curMode, dragon::idle);
}

// While paused, es_state reads PAUSED and current_state keeps the state to go back to.
TEST_F(WorldScriptTest, PauseFreezesTheCurveAndTheResumeContinuesIt) {
    startLevel(1, 2, true);
    until(rt->now() + 500);
    world->pause();
    frames(2);  // the zero-step frame, then the first paused one
    ASSERT_EQ(st().es_state, "PAUSED");
    EXPECT_EQ(st().current_state, "CATCHUP");
    double cume = st().catchup_cume, dragonY = world->dragon->y();
    frames(120);
    EXPECT_EQ(st().catchup_cume, cume);
    EXPECT_EQ(world->dragon->y(), dragonY);
    world->unpause();
    // The first frame after unpause only restores the state and uses up game_unpaused. The curve
    // moves again on the next one, by a single step of about 17 ms and not by the 120 frames spent
    // paused.
    frames(1);
    EXPECT_EQ(st().es_state, "CATCHUP");
    EXPECT_EQ(world->game_unpaused, false);
    frames(1);
    EXPECT_NEAR(st().catchup_cume, cume + 17, 1.5);
}

TEST_F(WorldScriptTest, LongFrameCarriesTheCurvePastItsEndAndStaysInCatchUp) {
    startLevel(1, 2, true);
    frames(1);
    // Calls the update directly, so the whole 3000 ms arrive in one step and jump over the moments
    // at which the retreat would normally begin and end.
    world->cur_script->update(*world, 3000);
    EXPECT_EQ(st().es_state, "CATCHUP");
    world->cur_script->update(*world, 1000);  // 4000 ms: the sine is still negative
    EXPECT_EQ(st().es_state, "CATCHUP");
    EXPECT_GT(distance(), 15);
}

TEST_F(WorldScriptTest, HandOverIntroRefillsTheSquireAndLeavesTheDragonAt15Metres) {
    startLevel(1, 2);
    auto squire = world->player, d = world->dragon;
    auto& s = game::player::squire(*squire);
    s.wind_mana = 5;
    s.mana_collected = 3;
    // Stands for a gravity scale put aside before the script; the intro must restore it to the
    // body and then empty the field.
    squire->state<game::scripts::ScriptMotion>().prevGravScale = 0.25;
    int completed = 0;
    world->onScriptComplete = [&](game::World& w) {
        // Counts first and clears afterwards: assigning nullptr can destroy this lambda along with
        // its captured reference.
        ++completed;
        w.onScriptComplete = nullptr;
    };
    world->startScript("level_start_script");
    uint64_t t0 = rt->now();
    double worldY = world->world_y;
    frames(1);
    EXPECT_EQ(st().ls_state, "DRAGON_ATTACK");
    EXPECT_EQ(s.wind_mana, 100);
    // From 200 points below the screen, then its first step up at 400 points/s.
    EXPECT_NEAR(d->y(), worldY + 960 + 200, 400.0 * 17 / 1000 + 1e-6);
    untilStateLeaves("DRAGON_ATTACK", st().ls_state, t0);
    EXPECT_EQ(st().ls_state, "DRAGON_RETREAT");
    EXPECT_LE(distance(), 3);
    uint64_t retreatStart = rt->now();
    // The limit of 10000 ms still runs from t0, so both phases share it; the retreat's own length
    // is taken from retreatStart.
    untilStateLeaves("DRAGON_RETREAT", st().ls_state, t0);
    EXPECT_NEAR(static_cast<double>(rt->now() - retreatStart), 1600, 120);
    EXPECT_EQ(distance(), 15);
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world->cur_script, nullptr);
    // The script state lets go of both objects when it ends and does not carry them into the next
    // run.
    EXPECT_FALSE(st().player_obj || st().dragon_obj);
    EXPECT_EQ(hud, (std::vector<std::string>{"in", "refill"}));
    EXPECT_FALSE(squire->running_script || d->running_script);
    EXPECT_EQ(s.mana_collected, 0);
    EXPECT_DOUBLE_EQ(squire->body->gravityScale(), 0.25);
    EXPECT_FALSE(squire->state<game::scripts::ScriptMotion>().prevGravScale);
    EXPECT_NEAR(squire->body->linearVelocity().y, -100, 1e-3);
    // Another second or so of frames, to show that completion is not reported again.
    frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(panels, 0);
}

TEST_F(WorldScriptTest, ScriptsWithoutTheirObjectsCompleteOnceAtOnce) {
    for (const char* name : {"game_start_script", "level_start_script"}) {
        startLevel(1, 2);
        world->dragon.reset();
        // Clearing the pointer alone would not do if the script looked the dragon up by its id, so
        // the id is made one that no object has.
        world->dragon_id = "no such dragon";
        int completed = 0;
        world->onScriptComplete = [&](game::World& w) {
            ++completed;
            w.onScriptComplete = nullptr;
        };
        world->startScript(name);
        frames(3);
        EXPECT_EQ(completed, 1) << name;
        world->cleanUp();
    }
}

TEST_F(WorldScriptTest, UnknownScriptRunsNothing) {
    startLevel(1, 2);
    world->startScript("no_such_script");
    EXPECT_EQ(world->cur_script, nullptr);
}

}  // namespace
