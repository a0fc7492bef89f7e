// The level's end barrier on real physics: what it builds at the level's line, the burst when
// the squire first meets it, and what the burst leaves when the level goes first.
#include <gtest/gtest.h>

#include <set>

#include "behavior_fixture.h"
#include "game/behavior/sensors.h"
#include "game/level/level_end.h"
#include "objects/checkpoint.h"

namespace {

using game::sensors::CheckpointState;

class CheckpointTest : public BehaviorWorldTest {
  protected:
    void SetUp() override {
        BehaviorWorldTest::SetUp();
        physicsRun();
    }
    CheckpointState& barrier() { return named("checkpoint")->state<CheckpointState>(); }
    // The squire still on a piece of the barrier, for one frame and a little more.
    void touch(const game::ObjectPtr& piece) {
        auto p = world->player;
        p->setX(piece->x());
        p->setY(piece->y());
        bodyOf(p).setLinearVelocity(0, 0);
        frames(1);
    }
    int crashes() const {
        return static_cast<int>(
            std::count(sounds.effects.begin(), sounds.effects.end(), std::string("barrierCrash")));
    }
};

TEST_F(CheckpointTest, BuildsTheBarrierAtTheLineWithNamedTreasuresAndHiddenDebris) {
    auto cp = named("checkpoint");
    ASSERT_TRUE(cp);
    auto& b = barrier();
    // Struts, ends, chains, the centre, then four treasures on entry 2.
    ASSERT_EQ(b.objects.size(), 7u + 4u);
    auto centre = named("cpCenter");
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->y(), cp->y());
    EXPECT_DOUBLE_EQ(centre->x(), 316);
    auto sensor = named("cpSensor");
    ASSERT_TRUE(sensor);
    EXPECT_DOUBLE_EQ(sensor->y(), cp->y() - 75);
    std::set<std::string> names;
    for (auto& o : b.objects) names.insert(o->name);
    EXPECT_EQ(names.size(), b.objects.size()) << "every piece has a name of its own";
    EXPECT_GE(b.childObjects.size(), 3u);
    for (auto& d : b.childObjects) {
        EXPECT_FALSE(d->group->isVisible) << d->name;
        EXPECT_EQ(d->data["bodyType"], "static") << d->name;
        EXPECT_LE(d->state<game::sensors::PieceState>().forceY, 0) << "kicks never push down";
    }
}

TEST_F(CheckpointTest, TreasureCountAndPlaces) {
    for (auto [entry, n] : {std::pair{1, 4}, {3, 4}, {4, 5}, {20, 9}, {21, 9}})
        EXPECT_EQ(game::sensors::treasureCount(entry), n) << entry;
    int near = 0;
    for (int i = 0; i < 2000; ++i) {
        double x = game::sensors::treasureX();
        ASSERT_EQ(std::fmod(x, 10), 0);
        ASSERT_GE(x, -120);
        ASSERT_LE(x, 760);
        near += std::abs(x - 320) <= 50;
    }
    EXPECT_NEAR(near / 2000.0, 0.55, 0.06);
}

TEST_F(CheckpointTest, AnEndPieceFirstBurstsTheBarrierOnceAndEveryPieceFades) {
    auto& b = barrier();
    auto end = named("cpEnd" + std::to_string(objects::cpStructureGuid - 2));
    ASSERT_TRUE(end && end->name.rfind("cpEnd", 0) == 0);
    touch(end);
    touch(named("cpCenter"));
    EXPECT_EQ(crashes(), 1) << "one burst, one crash";
    frames(2);  // the 10 ms timer and the fades' object events
    for (auto& d : b.childObjects) {
        if (d->dead()) continue;
        EXPECT_TRUE(d->group->isVisible) << d->name;
        EXPECT_EQ(d->data["bodyType"], "dynamic") << d->name;
    }
    for (auto& p : b.objects) {
        if (p->data.contains("childType")) {
            EXPECT_TRUE(p->dead()) << p->name << " gave way to its debris";
        } else if (p->data.contains("destroywith_names")) {
            EXPECT_TRUE(p->destroyed) << p->name << " fades with the centre";
        }
    }
    // Everything has faded and gone within the longest wait and fade.
    frames(60 * 3);
    for (auto* list : {&b.objects, &b.childObjects})
        for (auto& o : *list) EXPECT_TRUE(o->dead()) << o->name;
}

TEST_F(CheckpointTest, ABurstWhoseLevelWentFirstTouchesNothing) {
    auto& b = barrier();
    auto pieces = b.objects;
    auto debris = b.childObjects;
    touch(named("cpCenter"));
    // The level goes before the burst's timer fires.
    world->unloadObjects(world->level_id);
    frames(3);
    for (auto* list : {&pieces, &debris})
        for (auto& o : *list) {
            EXPECT_TRUE(o->dead()) << o->name;
            EXPECT_FALSE(world->findObject(o->name)) << o->name;
        }
}

}  // namespace
