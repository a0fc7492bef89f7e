// The held rune on real Box2D bodies with the tower's own squire: fired by a touch on the rune
// holder as a player would, each rune's effect and its end, the checkpoint cancelling it, and
// the holder's look after a use, a level's intro and a replay.
#include <gtest/gtest.h>

#include "behavior_fixture.h"
#include "common/player_data.h"
#include "engine/services/analytics.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/runes.h"
#include "game/break_value.h"
#include "game/content.h"
#include "objects/blastwave.h"
#include "objects/rune_factory.h"

namespace {

using nlohmann::json;
namespace runes = game::runes;

// Each test calls run() first, which loads the level and sets sq; the other helpers read through
// sq. The usual path is run(), tapHolder(), then controller() to get hold of the rune that was
// fired. A test that runs several runes calls world->cleanUp() and newWorld() between them, so
// that each run() starts on a world of its own.
class RuneTest : public BehaviorWorldTest {
  protected:
    void SetUp() override {
        BehaviorWorldTest::SetUp();
        engine::analytics().init("test-key");
    }
    // Level 01_01 with this rune (and ride) in the saved record; the squire and the dragon
    // held still, so that only the rune moves him.
    void run(const std::string& rune, const std::string& ride = "boss_shield",
             const json& unlocked = json()) {
        auto rec = player_data::newRecord("test");
        if (!rune.empty()) rec["equip"]["rune"] = rune;
        rec["equip"]["ride"] = ride;
        // With no list given, the equipped rune is the only one unlocked. A list is passed when
        // what he holds and what he may pick up have to differ.
        rec["unlock"]["rune"] = unlocked.is_null() ? json::array({rune}) : unlocked;
        // The record goes in before physicsRun(), so that the level starts with the rune and the
        // ride already chosen.
        rt->scenes().shared()["player_data"] = rec;
        world->gameView = engine::newGroup(&rt->stage());  // where touches find the HUD
        physicsRun();
        sq = world->player;
        ASSERT_TRUE(sq && sq->body && world->dragon);
        // The dragon is stopped and also put 2000 points below him (y grows downward), so it
        // cannot end a run that lasts several seconds.
        game::dragon::state(*world->dragon).movement_disabled = true;
        world->dragon->setY(sq->y() + 2000);
        sq->body->setLinearVelocity(0, 0);
        frames(1);
    }
    game::player::Squire& s() { return game::player::squire(*sq); }
    game::player::SquireHud& hud() { return game::player::hud(*sq); }
    // An unset multiplier counts as 1, so forces can be compared whether or not a rune has written
    // to it.
    double tapForce() { return s().player_tapForce_multiplier.value_or(1); }
    // A touch on the rune holder, delivered on the next frame.
    void tapHolder() {
        engine::Bounds b = hud().runep_ui->contentBounds();
        double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        // Both ends of the touch carry the same id and are queued together, so one frame delivers
        // a whole tap. Every wait counted after a tap therefore starts one frame after the touch
        // was queued.
        rt->input().queueTouch(engine::TouchPhase::Began, 7, x, y);
        rt->input().queueTouch(engine::TouchPhase::Ended, 7, x, y);
        frames(1);
    }
    game::ObjectPtr controller() {
        // The newest rune is the last one; null means that none is running.
        return world->currentRunes.empty() ? nullptr : world->currentRunes.back();
    }
    // World ms from now until the running rune has ended (at most 20 s).
    double lifetime(const game::ObjectPtr& c) {
        double ms = 0;
        for (int i = 0; i < 1200 && !c->dead(); ++i) {
            uint64_t before = rt->now();
            frames(1);
            // The frame's length on the runtime's clock is scaled to world time, so a rune that
            // slows the world is measured by the same clock as the others: at a scale of 0.5 a
            // frame of 16 ms adds 8.
            ms += (rt->now() - before) * world->time_scale;
        }
        return ms;
    }
    // The squire on the level's end band.
    void reachCheckpoint() {
        // The band is looked up by name on each call, as every new world has its own.
        auto band = named("cpSensor");
        ASSERT_TRUE(band);
        sq->setX(band->x());
        sq->setY(band->y());
        frames(2);
    }
    bool logged(const std::string& name, const json& params) {
        // A log that cannot be read counts as one without events. The parameters must match as a
        // whole: an extra or absent key is no match.
        auto lines = engine::files::readLines(docs_ / engine::kAnalyticsFile);
        for (const auto& l : lines.value_or(std::vector<std::string>{}))
            if (!l.empty() && json::parse(l)["event"] == name && json::parse(l)["params"] == params)
                return true;
        return false;
    }
    int played(const std::string& key) const {
        return static_cast<int>(std::count(sounds.effects.begin(), sounds.effects.end(), key));
    }

    // Whether a contact of the squire now loses its bounce.
    bool bounceTakenOut() {
        // No real contact is needed: a made-up event goes to the squire's own listeners, and its
        // setBounce notes what they ask for. The result stays false if nobody calls it or if the
        // bounce asked for is not 0.
        bool taken = false;
        game::PhysicsEvent e;
        e.name = "preCollision";
        e.setBounce = [&](double b) { taken = b == 0; };
        sq->dispatchPhysicsEvent(e);
        return taken;
    }

    // This belongs to the current world. After a reset it has to be read again from world->player,
    // or s() and hud() would go on describing the earlier squire.
    game::ObjectPtr sq;
};

TEST(RuneFactory, NamesLooksAndColours) {
    namespace rf = objects::rune_factory;
    // The counter runs on through the process, so names are checked against its value now and not
    // against fixed numbers.
    int n = rf::guid;
    auto a = rf::newRune("boost"), b = rf::newRune("teleport");
    ASSERT_TRUE(a && b);
    EXPECT_EQ((*a)["name"], "rune_" + std::to_string(n));
    EXPECT_EQ((*b)["name"], "rune_" + std::to_string(n + 1));
    EXPECT_EQ((*a)["bhvrs"], json::parse(R"([{"type":"runes","key":"boost"}])"));
    EXPECT_FALSE(rf::newRune(std::nullopt)) << "no key, no record";
    // Two records were made and one call was refused: the refusal used up no number.
    EXPECT_EQ(rf::guid, n + 2);
    int w = objects::blastwave::guid;
    EXPECT_EQ(objects::blastwave::newBlastWave()["name"], "blast" + std::to_string(w));

    // The last key differs from a real one only by its capital letter and finds nothing: an empty
    // path and a colour of zeros. The fill rune has the same zeros but does have a picture.
    struct Case {
        const char* key;
        const char* img;
        std::array<int, 3> colour;
    } cases[] = {{"accel", "art/runes/acceleration.png", {50, 200, 200}},
                 {"slowmo", "art/runes/slowdown.png", {205, 255, 155}},
                 {"blast", "art/runes/blast.png", {255, 128, 0}},
                 {"fill", "art/runes/fill.png", {0, 0, 0}},
                 {"Boost", "", {0, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(rf::getRuneImg(c.key), c.img) << c.key;
        EXPECT_EQ(rf::getRuneColor(c.key), c.colour) << c.key;
    }
    EXPECT_EQ(rf::getRuneImgDisabled("accel"), "art/runes/acceleration_disabled.png");
    // Every rune of the armory's catalogue has a controller.
    for (auto& [key, entry] : content::load("data/game_data/rune").items())
        EXPECT_TRUE(game::behaviors().find("runes", key)) << key;
}

TEST_F(RuneTest, ATapOnTheHolderFiresTheHeldRuneOnceAndTheHolderFades) {
    run("boost");
    ASSERT_TRUE(s().rune_ready);
    ASSERT_TRUE(hud().heldRuneImg && hud().heldRuneSprite);
    EXPECT_DOUBLE_EQ(hud().heldRuneImg->alpha, 1);
    EXPECT_FALSE(hud().runep_ui_active->isVisible) << "the first level keeps the inactive look";

    tapHolder();
    auto c = controller();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->bhvrs.front().key, "boost");
    EXPECT_FALSE(s().rune_ready);
    EXPECT_FALSE(game::player::rig(*sq).rune_complete) << "the rune trigger effect runs";
    EXPECT_TRUE(logged("RUNE USE boost", {{"location", "1_1_2"}}));
    // Seven frames at 60 a second are about 117 ms, just past the sound's delay.
    frames(7);
    EXPECT_EQ(played("runeUse"), 1) << "100 ms after firing";

    tapHolder();  // not ready: nothing
    EXPECT_EQ(world->currentRunes.size(), 1u);
    // Together with the frames before, this is well over 500 ms, by which time the fade has
    // settled at half alpha.
    frames(30);
    EXPECT_NEAR(hud().heldRuneImg->alpha, 0.5, 0.02);
    EXPECT_DOUBLE_EQ(hud().heldRuneSprite->alpha, 0);
    EXPECT_TRUE(hud().runep_ui_inactive->isVisible);

    // The next level's intro makes it ready again, in the active look.
    world->startScript("level_start_script");
    frames(2);
    EXPECT_TRUE(s().rune_ready);
    // The rune is ready here, so only the running intro can be what refuses this tap.
    tapHolder();
    EXPECT_TRUE(s().rune_ready) << "not while the intro drives him";
    EXPECT_DOUBLE_EQ(hud().heldRuneImg->alpha, 1);
    EXPECT_TRUE(hud().runep_ui_active->isVisible);
    EXPECT_FALSE(hud().runep_ui_inactive->isVisible);
}

TEST_F(RuneTest, AReplayHoldsTheRuneReadyAgain) {
    run("accel");
    tapHolder();
    ASSERT_FALSE(s().rune_ready);
    rt->scenes().shared()["returnState"] = "cinematicComplete";
    world->reset();
    // The checks below are about the squire the world holds after the reset, not the one who fired
    // the rune.
    sq = world->player;
    ASSERT_TRUE(sq);
    EXPECT_TRUE(s().rune_ready);
    ASSERT_TRUE(hud().heldRuneImg);
    EXPECT_DOUBLE_EQ(hud().heldRuneImg->alpha, 1);
    EXPECT_TRUE(world->currentRunes.empty());
    EXPECT_DOUBLE_EQ(tapForce(), 1) << "the last run's rune left nothing behind";
}

TEST_F(RuneTest, WithEffectOneAndAHalfTheRunesLastLongerButTheBreakBoostDoesNot) {
    // dragon_scale raises the effect by 0.5. From the tap: 500 ms of arming, then the effect.
    struct Case {
        const char* rune;
        double ms;
    } cases[] = {{"boost", 500 + 3000}, {"breakboost", 500 + 2000}, {"slowmo", 500 + 9000}};
    for (const auto& c : cases) {
        run(c.rune, "dragon_scale");
        ASSERT_DOUBLE_EQ(s().player_effect_multiplier, 1.5);
        tapHolder();
        auto r = controller();
        ASSERT_TRUE(r) << c.rune;
        // The times show which runes the effect stretches: the boost's 3000 ms are 2000 times 1.5
        // and the slow motion's 9000 are 6000 times 1.5, while the break boost keeps its plain
        // 2000. The tolerance of 20 ms allows for an end that falls on the next frame.
        EXPECT_NEAR(lifetime(r), c.ms, 20) << c.rune;
        EXPECT_TRUE(world->currentRunes.empty()) << c.rune;
        EXPECT_EQ(world->time_scale, 1) << c.rune;
        EXPECT_FALSE(s().isSlow) << c.rune;
        world->cleanUp();
        newWorld();
    }
}

TEST_F(RuneTest, TeleportJumpsSixtyMetresAtEffectOneAndAHalfNeverPastTheCheckpoint) {
    run("teleport", "dragon_scale");
    double y0 = sq->y();
    tapHolder();
    // The arming takes 500 ms, which is 30 frames; the 31st is the first one surely past it.
    frames(31);
    // A metre is 20 points and up is negative: 40 metres times 1.5 are 60 metres, or 1200 points.
    EXPECT_NEAR(sq->y(), y0 - 1200, 2);
    EXPECT_TRUE(world->currentRunes.empty());
    EXPECT_EQ(sq->state<game::BreakValue>().break_val, 2) << "then a breaking boost";

    for (bool levelHasCheckpoint : {true, false}) {
        world->cleanUp();
        newWorld();
        run("teleport");
        auto cp = named("checkpoint");
        ASSERT_TRUE(cp);
        double cpY = cp->y();
        // Only the entry by name is removed, which is enough for the jump to find no checkpoint to
        // stop at.
        if (!levelHasCheckpoint) world->namedObjects.erase("checkpoint");
        // He starts 300 points below the checkpoint, nearer than the 800 points of a plain jump.
        // With the checkpoint he stops level with it; without it he goes the full way and ends 500
        // points above.
        sq->setY(cpY + 300);
        sq->body->setLinearVelocity(0, 0);
        frames(1);
        tapHolder();
        frames(31);
        EXPECT_NEAR(sq->y(), levelHasCheckpoint ? cpY : cpY + 300 - 800, 2) << levelHasCheckpoint;
    }
}

TEST_F(RuneTest, ARuneFiredJustBeforeTheCheckpointIsCancelledAndChangesNothingAfter) {
    for (const char* rune : {"boost", "breakboost", "accel", "overdrive", "slowmo", "blast"}) {
        run(rune);
        // The force and the wave counter are noted before the tap, so that any trace the cancelled
        // rune leaves shows as a difference.
        double force = tapForce();
        int waves = objects::blastwave::guid;
        tapHolder();
        auto c = controller();
        ASSERT_TRUE(c) << rune;
        // This is less than the 500 ms of arming, so the cancel comes before the rune's effect has
        // begun, but after the 100 ms at which its sound plays.
        frames(12);  // 200 ms
        reachCheckpoint();
        EXPECT_TRUE(c->dead()) << rune;
        EXPECT_TRUE(world->currentRunes.empty()) << rune;
        // Another second runs past the moment when the arming would have ended, so an effect still
        // waiting on a timer would show in the checks below.
        frames(60);
        EXPECT_DOUBLE_EQ(tapForce(), force) << rune;
        EXPECT_FALSE(s().wr_boosting) << rune;
        EXPECT_FALSE(s().isSlow) << rune;
        EXPECT_EQ(world->time_scale, 1) << rune;
        EXPECT_EQ(objects::blastwave::guid, waves) << rune << ": no wave";
        EXPECT_EQ(played("runeUse"), 1) << "the sound had played before";
        // The recorded sounds carry over to the next world; left in place, they would make the
        // next rune's count 2.
        sounds.effects.clear();
        world->cleanUp();
        newWorld();
    }
}

TEST_F(RuneTest, CancellingTwiceUndoesOnce) {
    // As the checkpoint's cancel and the rune's own end in one frame, before the deferred kill.
    struct Case {
        const char* rune;
        const game::Behavior* entry;
        // One frame catches the rune while it is still arming; 40 frames are about 667 ms, when
        // the boost's effect is already running.
        int armFrames;
    } cases[] = {{"accel", &runes::accel, 1}, {"boost", &runes::boost, 40}};
    for (const auto& k : cases) {
        run(k.rune);
        double force = tapForce();
        tapHolder();
        frames(k.armFrames);
        auto c = controller();
        ASSERT_TRUE(c) << k.rune;
        k.entry->cancel(*c);
        // The object is not dead until the next frame, so this second call reaches a rune that has
        // already been undone. The boost raises the force from 1 to 1.75, and undoing that twice
        // would leave it below 1.
        k.entry->cancel(*c);
        EXPECT_DOUBLE_EQ(tapForce(), force) << k.rune;
        frames(1);
        EXPECT_TRUE(c->dead()) << k.rune;
        EXPECT_TRUE(world->currentRunes.empty()) << k.rune;
        world->cleanUp();
        newWorld();
    }
}

TEST_F(RuneTest, TheBoostTakesTheBounceOutUntilItEnds) {
    run("boost");
    // Checked before the tap as well, so that the later result is known to come from the rune.
    EXPECT_FALSE(bounceTakenOut());
    tapHolder();
    frames(31);
    EXPECT_TRUE(bounceTakenOut());
    EXPECT_DOUBLE_EQ(tapForce(), 1.75);
    reachCheckpoint();
    EXPECT_FALSE(bounceTakenOut()) << "bouncing again";
    EXPECT_DOUBLE_EQ(tapForce(), 1);
}

TEST_F(RuneTest, TheBlastRuneFiresAWaveUpAheadOfTheSquire) {
    run("blast");
    // The next wave will take this number, which gives the name to look for once it has been
    // fired.
    int n = objects::blastwave::guid;
    tapHolder();
    frames(31);
    auto wave = named("blast" + std::to_string(n));
    ASSERT_TRUE(wave && wave->body);
    EXPECT_LT(wave->y(), sq->y());
    // The wave's speed is compared with the squire's own, since he is moving too: it goes up 1200
    // faster than he does.
    EXPECT_NEAR(wave->body->linearVelocity().y - sq->body->linearVelocity().y, -1200, 1);
    frames(31);
    EXPECT_TRUE(world->currentRunes.empty()) << "the rune ends 500 ms after the wave";
}

TEST_F(RuneTest, ASquireWithoutARuneTakesAnUnlockedPickupForTheNextLevel) {
    run("", "boss_shield", {"blast"});
    ASSERT_FALSE(s().held_rune);
    // A pickup stands 2000 points right of its placed x.
    auto pickup = [&](const std::string& name, const std::string& rune, double dy) {
        // The pickup is a sensor, so he passes through it and only the contact counts.
        return world->dynamicLoadObject(
            {{"name", name},
             {"rune_type", rune},
             {"sprite", "art/runes/rune_glow_sprite_sheet"},
             {"default_anim", "Rune-Glow_V2"},
             {"start_x", sq->x() - 2000 + kSide},
             {"start_y", sq->y() + dy},
             {"bhvrs", {{{"type", "obstacles"}, {"key", "runePickup"}}}},
             {"physics",
              {{"bodyType", "static"},
               {"isSensor", true},
               {"body", {{"radius", 30}, {"filter", {{"categoryBits", 1}, {"maskBits", 4}}}}}}}});
    };
    // The three stand 300 points apart with a radius of 30, so each visit touches just one of
    // them.
    auto locked = pickup("locked_rune", "boost", 0);
    auto open = pickup("open_rune", "blast", -300);
    auto second = pickup("second_rune", "blast", -600);
    ASSERT_TRUE(locked && open && second);
    EXPECT_DOUBLE_EQ(open->x(), sq->x() + kSide);
    auto visit = [&](const game::ObjectPtr& p) {
        sq->setX(p->x());
        sq->setY(p->y());
        sq->body->setLinearVelocity(0, 0);
        frames(2);
        sq->setX(p->x() + 400);  // away again, so the next visit is a new contact
        frames(2);
    };
    // The locked one comes first, while his hands are empty, so that only the lock can be the
    // reason it is refused.
    visit(locked);
    EXPECT_FALSE(s().held_rune) << "a locked rune lets him through";
    EXPECT_FALSE(locked->dead());
    visit(open);
    EXPECT_TRUE(open->dead());
    EXPECT_EQ(s().held_rune_name, "blast");
    EXPECT_EQ(played("runePowerUp"), 1);
    EXPECT_FALSE(s().rune_ready) << "usable from the next level's start";
    // This rune is unlocked like the one he took, so what keeps it standing is that he already
    // holds one.
    visit(second);
    EXPECT_FALSE(second->dead()) << "he holds one already";
    world->startScript("level_start_script");
    frames(2);
    EXPECT_TRUE(s().rune_ready);
}

}  // namespace
