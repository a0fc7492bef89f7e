// Debris, destroy hooks and their links, fading and the effect behaviours.
#include <gtest/gtest.h>

#include <cmath>

#include "behavior_fixture.h"
#include "game/animator.h"
#include "game/behavior/animation.h"
#include "game/behavior/destroyable.h"

using json = nlohmann::json;
using game::GameObject;

namespace {

// Every test starts with level 01_01 running and gravity off, so bodies stay put unless a test
// moves them or turns gravity on. Many tests call hooks and updates by hand to control the exact
// milliseconds, and use frames() to let the world carry out removals.
class DestroyableTest : public BehaviorWorldTest {
  protected:
    void SetUp() override {
        BehaviorWorldTest::SetUp();
        physicsRun();
    }
    // Loads a small rectangle through the world, so that its behaviours are set up and it can be
    // found by name and killed. Keys in extra replace those of the record.
    game::ObjectPtr plain(const std::string& name, json extra = json::object()) {
        json rec = {{"name", name}, {"shape", {{"type", "rect"}, {"width", 20}, {"height", 20}}}};
        rec.update(extra);
        return world->dynamicLoadObject(rec);
    }
    // Keeps the order of the world's list, which the burst test relies on to match chunk k with
    // its place along the plank. The returned pointers keep chunks readable after the world has
    // dropped them.
    std::vector<game::ObjectPtr> chunks() const {
        std::vector<game::ObjectPtr> out;
        for (const auto& o : world->objects)
            if (o->name.rfind("wood_chunk", 0) == 0) out.push_back(o);
        return out;
    }
};

TEST_F(DestroyableTest, PlankBurstsIntoFourChunksAlongItsRotation) {
    struct Case {
        double rotation;
        double dx, dy;  // per step of 50 points along the plank
    };
    for (const Case& c : {Case{0, 1, 0}, Case{90, 0, 1}}) {
        SCOPED_TRACE(c.rotation);
        auto plank = world->dynamicLoadObject(barrier("p", 300, 400, 1, c.rotation));
        plank->destroyEvent(*plank);
        auto made = chunks();
        ASSERT_EQ(made.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            // The offsets are -75, -25, 25 and 75, centred on the plank. Turned by 90 degrees they
            // run down the screen: chunk 0 lies at y = 400 - 75 = 325 with x unchanged.
            double d = -75 + 50 * k;
            EXPECT_NEAR(made[k]->x(), kSide + 300 + d * c.dx, 1e-9);
            EXPECT_NEAR(made[k]->y(), 400 + d * c.dy, 1e-9);
            EXPECT_DOUBLE_EQ(made[k]->group->rotation, c.rotation);
        }
        // The plank is marked as a sensor within the hook itself, while its removal is only
        // checked a frame later.
        EXPECT_TRUE(plank->data["isSensor"].get<bool>());
        frames(1);
        EXPECT_TRUE(plank->dead());
        // Left in the world, these four would be counted with the next rotation's and make eight.
        for (auto& o : made) world->killObject(o);
    }
}

TEST_F(DestroyableTest, CrashIsHeardOnlyStrictlyOnScreen) {
    world->world_y = -1000;
    struct Case {
        double y;
        bool heard;
    };
    // The audible band is 960 points high with both ends left out: from world_y = -1000 it runs to
    // -40, so -999 and -41 are heard and the edges are not.
    for (const Case& c : {Case{-1000, false}, Case{-999, true}, Case{-41, true}, Case{-40, false},
                          Case{500, false}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(game::destroyable::onScreen(world->world_y, c.y), c.heard);
        // The recorder gathers effects over the whole test, so each case starts from an empty
        // list.
        sounds.effects.clear();
        auto plank = world->dynamicLoadObject(barrier("p", 0, c.y, 1));
        plank->destroyEvent(*plank);
        EXPECT_EQ(sounds.effects.size(), c.heard ? 1u : 0u);
    }
}

TEST_F(DestroyableTest, ChunkWaitsFadesAndGoes) {
    auto chunk = chunks().empty() ? nullptr : chunks().front();
    auto plank = world->dynamicLoadObject(barrier("p", 0, 0, 1));
    plank->destroyEvent(*plank);
    chunk = chunks().front();
    const game::Behavior& fade = game::destroyable::chunkDisappear;
    fade.update(*chunk, 250);
    EXPECT_DOUBLE_EQ(chunk->group->alpha, 1);  // 250 is not past the delay
    // After 500 ms the chunk is 250 ms into a fade of 500 ms, so alpha is 1 - 250 / 500 = 0.5. At
    // 749 ms it is 1 - 499 / 500 = 0.002, still alive.
    fade.update(*chunk, 250);
    EXPECT_DOUBLE_EQ(chunk->group->alpha, 0.5);
    fade.update(*chunk, 249);
    EXPECT_NEAR(chunk->group->alpha, 0.002, 1e-9);
    EXPECT_FALSE(chunk->dead());
    fade.update(*chunk, 1);  // 750 reached
    frames(1);
    EXPECT_TRUE(chunk->dead());
    // Names run on and are never reset.
    EXPECT_EQ(chunk->name.rfind("wood_chunk", 0), 0u);
}

TEST_F(DestroyableTest, DestroyWithChainRunsEachHookOnce) {
    auto a = plain("a");
    auto b = plain("b", {{"destroywith_names", {"a", "nobody"}},
                         {"bhvrs", {{{"type", "destroyable"}, {"key", "destroywith"}}}}});
    // Linked to both others, c gets two reasons to go, from a and from b, and must still run its
    // hooks once.
    auto c = plain("c", {{"destroywith_names", {"b", "a"}},
                         {"bhvrs", {{{"type", "destroyable"}, {"key", "destroywith"}}}}});
    std::map<std::string, int> runs;
    // Replaces the hooks the objects were loaded with by counting ones, so nothing fades or dies
    // and the runs show only what the links call.
    for (auto& o : {b, c}) {
        o->destroyEvent = [&](GameObject& g) { ++runs["destroy " + g.name]; };
        o->disappearEvent = [&](GameObject& g) {
            ++runs["disappear " + g.name];
            EXPECT_EQ(runs["destroy " + g.name], 0);  // disappear first
        };
    }
    // Names are resolved by the time loading is done, and the one nobody answers to is left out.
    // An object that others name therefore has to be loaded before them.
    EXPECT_EQ(b->state<game::destroyable::DestroyWithState>().destroywith_objs.size(), 1u);
    // The flag must be set before the kill: b and c hold a pointer to a and read it there, as the
    // world can no longer find a.
    a->destroyed = true;
    world->killObject(a);  // gone from the world, it still tells
    frames(5);
    EXPECT_TRUE(b->destroyed && c->destroyed);
    EXPECT_EQ(runs,
              (std::map<std::string, int>{
                  {"destroy b", 1}, {"disappear b", 1}, {"destroy c", 1}, {"disappear c", 1}}));
}

TEST_F(DestroyableTest, DisappearFadesOnRequestAndLeavesKilledObjectsAlone) {
    auto bar = plain("bar", {{"disappear_delay", 100},
                             {"bhvrs", {{{"type", "destroyable"}, {"key", "disappear"}}}}});
    auto gone = plain("gone", {{"fade_duration", 100},
                               {"bhvrs", {{{"type", "destroyable"}, {"key", "disappear"}}}}});
    ASSERT_TRUE(bar->disappearEvent && gone->disappearEvent);
    bar->disappearEvent(*bar);
    gone->disappearEvent(*gone);
    // Killed between the request and the start of its fade. The waiting request must then leave it
    // untouched, which the missing isSensor shows at the end.
    world->killObject(gone);
    // Past the delay of 100 ms and about halfway through the fade, so bar is partly transparent
    // but alive.
    until(rt->now() + 150);
    EXPECT_FALSE(bar->dead());
    EXPECT_LT(bar->group->alpha, 1);
    until(rt->now() + 100);  // delay 100 and a fade of the same length
    EXPECT_TRUE(bar->dead());
    EXPECT_TRUE(bar->data["isSensor"].get<bool>());
    EXPECT_FALSE(gone->data.contains("isSensor"));
}

TEST_F(DestroyableTest, FallShowsTheBrokenLookAndDrops) {
    // The fixture turns gravity off; without this the freed body would hang where it is.
    port->setGravity(0, 9.8);
    auto hazard = plain("hazard", {{"bhvrs", {{{"type", "destroyable"}, {"key", "fall"}}}},
                                   {"physics", {{"bodyType", "static"}}}});
    auto look = engine::newRect(hazard->group.get(), 0, 0, 10, 10);
    // Starts hidden, so that only the destroy hook can be what shows it.
    look->isVisible = false;
    hazard->state<game::destroyable::ShatteredLook>().shatteredImage = look;
    double y0 = hazard->y();
    hazard->destroyEvent(*hazard);
    frames(30);
    EXPECT_TRUE(look->isVisible);
    EXPECT_FALSE(hazard->disp->isVisible);
    // As a sensor the falling hazard passes through other bodies instead of bouncing off them.
    EXPECT_TRUE(bodyOf(hazard).isSensor());
    EXPECT_GT(hazard->y(), y0 + 10);
    // Without a broken look it only drops.
    auto bare = plain("bare", {{"bhvrs", {{{"type", "destroyable"}, {"key", "fall"}}}},
                               {"physics", {{"bodyType", "static"}}}});
    bare->destroyEvent(*bare);
    frames(1);
    EXPECT_EQ(bodyOf(bare).bodyType(), engine::physics::BodyType::Dynamic);
}

TEST_F(DestroyableTest, EffectsGrowFadeAndEndOnTime) {
    const game::Behavior& splosion = game::animation::splosion;
    const game::Behavior& normal = game::animation::normal;
    auto boom = plain("boom", {{"ani_duration", 1500}});
    // None of these objects lists a behaviour, so the world adds no time of its own: only the
    // updates called here count, and frames(1) just lets a killed object go.
    splosion.init(*boom);
    splosion.update(*boom, 750);
    EXPECT_DOUBLE_EQ(boom->group->xScale, 6);
    EXPECT_DOUBLE_EQ(boom->group->alpha, 0.5);
    // 750 + 750 reaches the duration exactly, and that already ends this effect. The normal one
    // below must go beyond its duration: 100 ms leaves it alive, 101 ends it.
    splosion.update(*boom, 750);
    frames(1);
    EXPECT_TRUE(boom->dead());

    auto timed = plain("timed", {{"ani_duration", 100}});
    normal.init(*timed);
    normal.update(*timed, 100);
    frames(1);
    EXPECT_FALSE(timed->dead());  // 100 is not more than 100
    normal.update(*timed, 1);
    frames(1);
    EXPECT_TRUE(timed->dead());

    // No duration: over at once instead of growing without end.
    auto bad = plain("bad");
    splosion.init(*bad);
    splosion.update(*bad, 16);
    // Growth is measured against the duration, so a length of zero must not be divided by, or the
    // scale would become infinite.
    EXPECT_TRUE(std::isfinite(bad->group->xScale));
    frames(1);
    EXPECT_TRUE(bad->dead());
}

TEST_F(DestroyableTest, SpriteKeepsStepWithThePauseAndEarlyRequests) {
    auto web = plain("web", {{"sprite", "art/obstacles/square_web_sprite_sheet"},
                             {"bhvrs", {{{"type", "animation"}, {"key", "sprite"}}}}});
    int callbacks = 0;
    auto& s = web->state<game::animation::SpriteState>();
    s.playCallback = [&](GameObject&) { ++callbacks; };
    // The request has to be kept until the first frame creates the sprite, which then starts on
    // this sequence and calls back once.
    game::animation::playAnimation(*web, "Web_active");  // before the sprite exists
    frames(1);
    ASSERT_TRUE(s.sprite_anim);
    EXPECT_EQ(s.sprite_anim->sequence(), "Web_active");
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(s.sprite_anim->isPlaying());
    world->pause();
    // The sprite follows the world's pause in its behaviour's next update, so a frame must pass
    // before isPlaying is read. The same holds after unpause.
    frames(1);
    EXPECT_FALSE(s.sprite_anim->isPlaying());
    int frameAt = s.sprite_anim->currentFrame();
    frames(10);
    EXPECT_EQ(s.sprite_anim->currentFrame(), frameAt);
    world->unpause();
    frames(1);
    EXPECT_TRUE(s.sprite_anim->isPlaying());
    EXPECT_EQ(s.sprite_anim->sequence(), "Web_active");
    // Hides the sprite alone; the object's group stays visible, and with it whatever else it
    // holds.
    game::animation::hide(*web);
    EXPECT_FALSE(s.sprite_anim->isVisible);
    EXPECT_TRUE(web->group->isVisible);
}

}  // namespace

namespace {

TEST_F(DestroyableTest, WorldAdvancesAnimationsOnlyWhileRunning) {
    // Three keyframes for one part, so the frame number shows directly how far the animation has
    // come.
    game::Timeline t = {{{.name = "a", .x = 1}}, {{.name = "a", .x = 2}}, {{.name = "a", .x = 3}}};
    auto anim = game::animator::createAnimation(
        t, {{"a", game::PartSource::image("art/platforms/wood_crumble.png")}}, true);
    world->gameHUD->insert(anim->group);
    anim->play();
    frames(4);
    EXPECT_EQ(anim->frame, 2);  // 17 + 17 ms passed 33; the next 16 + 17 do not
    world->pause();
    // Eight frames are well over 100 ms, several times the 33 ms of a step, so an animation the
    // pause did not hold would have moved on.
    frames(8);
    EXPECT_EQ(anim->frame, 2);
    // The animation came from the animator's free functions and not from the world, so the test
    // clears the animator itself.
    game::animator::cleanUp();
}

}  // namespace
