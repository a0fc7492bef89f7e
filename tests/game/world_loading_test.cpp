// Loading a tower, stage and level into the world: placement, layer groups, names, the start
// pass, and how objects are built from their records.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/log.h"
#include "game/behavior/basic.h"
#include "world_fixture.h"

using game::GameObject;
using json = nlohmann::json;

namespace {
// Gives the one-based place of the layer group that directly holds the object's group, the same
// numbering as World::layerIndexFor, so the camera layer at the end of the list reads as 10. An
// object whose group hangs anywhere else gives 0, which no expected value in these tests equals.
int layerGroupOf(const game::World& w, const game::ObjectPtr& o) {
    for (size_t i = 0; i < w.gamePLayers.size(); ++i)
        if (o->group->parent() == w.gamePLayers[i].get()) return static_cast<int>(i) + 1;
    return 0;
}
}  // namespace

// One load brings in objects of the level, the stage and the tower, and groupID tells them apart:
// 01_01, stg_1-1 or Tower 1. The level number passed in is not the number in the id: level 2 of
// stage 1 is 01_01.
TEST_F(WorldTest, FirstLoadStandsEverything580Higher) {
    startLevel(1, 2);  // level 01_01
    EXPECT_EQ(world->level_id, "01_01");
    struct Case {
        const char* name;
        double x, y;
        int layerGroup;
        const char* groupID;
    };
    for (const Case& c :
         {Case{"checkpoint", 320, -15580, 10, "01_01"}, Case{"wood_39", -12, -9376, 10, "01_01"},
          Case{"wood_37", -100, -9288, 10, "01_01"}, Case{"wood_38", -84, -9520, 10, "01_01"},
          Case{"wall_1a", -426, -80, 10, "stg_1-1"}, Case{"wall_2a", 1056, -80, 10, "stg_1-1"},
          Case{"bg_1_1", 320, -100, 5, "stg_1-1"}, Case{"bg_clouds", 320, -100, 3, "stg_1-1"},
          Case{"player", 320, 280, 10, "Tower 1"}, Case{"dragon", 1200, -180, 10, "Tower 1"}}) {
        // Puts the row's name into a failure's output. A missing object ends the whole test at the
        // ASSERT, before its pointer is used.
        SCOPED_TRACE(c.name);
        auto o = named(c.name);
        ASSERT_TRUE(o);
        EXPECT_DOUBLE_EQ(o->x(), c.x);
        EXPECT_DOUBLE_EQ(o->y(), c.y);
        EXPECT_EQ(layerGroupOf(*world, o), c.layerGroup);
        EXPECT_EQ(o->groupID, c.groupID);
    }
    // Rotation and mirroring sit on the object's group rather than on its display object; a
    // mirrored wall has a horizontal scale of -1.
    EXPECT_DOUBLE_EQ(named("wood_39")->group->rotation, 90);
    EXPECT_DOUBLE_EQ(named("wall_2a")->group->xScale, -1);
    // The squire and the dragon are linked to each other and to the world.
    auto squire = named("player");
    EXPECT_EQ(world->player, squire);
    // Objects hold each other through weak links, which have to be locked before they can be
    // compared; the world's own pointers are compared as they are.
    EXPECT_EQ(squire->dragon.lock(), world->dragon);
    EXPECT_EQ(named("wood_39")->player.lock(), squire);
    EXPECT_EQ(world->speedMultiplier, 1);
    EXPECT_TRUE(world->showHints);
}

TEST_F(WorldTest, CheckpointIsRenamedOnTheObjectOnly) {
    startLevel(1, 2);
    EXPECT_TRUE(named("checkpoint"));
    EXPECT_FALSE(named("checkpoint_0"));
    // The record is read again after the load and still has its old name, so the rename did not
    // reach the content that a later load would start from.
    const json& rec = content::load("data.tower1.levels.01_01");
    EXPECT_EQ(rec["objects"][0]["name"], "checkpoint_0");
}

TEST_F(WorldTest, ContinuationIsMeasuredFromTheScreenTopAndDynamicLoadsStandAsGiven) {
    emptyRun();
    // With the screen top at -2000, a start_y of 480 lands at -2000 + 480 = -1520, both for a
    // loaded record and for initLoadObject. dynamicLoadObject leaves out the offset and keeps 480.
    world->world_y = -2000;
    world->level_id = "02_02";
    json rec = {{"id", "02_02"}, {"objects", {{{"name", "a"}, {"start_y", 480}}}}};
    world->loadObjects(rec);
    EXPECT_DOUBLE_EQ(named("a")->y(), -1520);
    auto spawned = world->initLoadObject({{"name", "b"}, {"start_y", 480}});
    EXPECT_DOUBLE_EQ(spawned->y(), -1520);
    EXPECT_EQ(spawned->groupID, "02_02");
    auto dynamic = world->dynamicLoadObject({{"name", "c"}, {"start_x", 5}, {"start_y", 480}});
    EXPECT_DOUBLE_EQ(dynamic->y(), 480);
    EXPECT_DOUBLE_EQ(dynamic->x(), 5);
    // Both spawned kinds go into the camera layer whatever their scroll factor.
    auto slow = world->dynamicLoadObject({{"name", "d"}, {"scroll_factor", 0.5}});
    // By its factor of 0.5 this object would belong in group 5; a spawned one is put in 10 all the
    // same.
    EXPECT_EQ(layerGroupOf(*world, slow), 10);
}

TEST_F(WorldTest, ScrollFactorPicksTheNearestLayerGroup) {
    struct Case {
        double factor;
        int group;
    };
    // The factor times ten is rounded, not cut off: 0.29999 gives 2.9999 and must still be group
    // 3, and 0.61 gives 6.1 and group 6.
    for (const Case& c : {Case{0.1, 1}, Case{0.3, 3}, Case{0.5, 5}, Case{0.7, 7}, Case{1, 10},
                          Case{0.29999, 3}, Case{0.61, 6}})
        EXPECT_EQ(game::World::layerIndexFor(c.factor), c.group) << c.factor;
    // A factor beyond the last layer falls back to the camera layer and reports it with one
    // console line, hence the count taken beforehand.
    int before = engine::consoleLineCount();
    EXPECT_EQ(game::World::layerIndexFor(2), 10);
    EXPECT_EQ(engine::consoleLineCount(), before + 1);
}

// The number counts unnamed objects only: the records at places 0 and 2 become Object_0 and
// Object_1, because the named one between them uses up no number.
TEST_F(WorldTest, UnnamedObjectsAreNumberedAfreshEachRun) {
    emptyRun();
    json rec = {{"id", "x"}, {"objects", {json::object(), {{"name", "n"}}, json::object()}}};
    world->loadObjects(rec);
    EXPECT_TRUE(named("Object_0"));
    EXPECT_TRUE(named("Object_1"));
    EXPECT_FALSE(named("Object_2"));
    world->cleanUp();
    startLevel(1, 2);
    // Read after a whole level has loaded on the same world, so 0 means the two numbers handed out
    // above were not carried over.
    EXPECT_EQ(world->obj_idx, 0);
}

TEST_F(WorldTest, TallWallsGetTheirHeightOnTheObject) {
    emptyRun();
    json rec = {
        {"id", "x"},
        {"objects",
         {{{"name", "wall_1"}, {"shape", {{"type", "rect"}, {"width", 40}, {"height", 10}}}},
          {{"name", "wall_2"},
           {"start_y", 300},
           {"shape", {{"type", "rect"}, {"width", 40}, {"height", 10}}}}}}};
    world->loadObjects(rec);
    // wall_1 gives no start_y and is placed at -10500, while wall_2 gives 300 and stays there.
    EXPECT_DOUBLE_EQ(named("wall_1")->y(), -10500);
    EXPECT_DOUBLE_EQ(named("wall_1")->disp->height(), 30000);
    EXPECT_DOUBLE_EQ(named("wall_2")->y(), 300);
    // The stretched height of 30000 belongs to the object's copy; the record keeps its 10, so it
    // can be loaded again unchanged.
    EXPECT_EQ(rec["objects"][0]["shape"]["height"], 10);
}

TEST_F(WorldTest, StartPassReachesObjectsAddedDuringIt) {
    emptyRun();
    // Marks the load as a run's first one, which selects the offset of 580 instead of world_y: the
    // child's 100 becomes 100 - 580 = -480.
    world->init_load = true;
    json rec = {{"id", "x"},
                {"objects",
                 {{{"name", "parent"}, {"bhvrs", {{{"type", "test"}, {"key", "spawner"}}}}},
                  {{"name", "later"}, {"bhvrs", {{{"type", "test"}, {"key", "counter"}}}}}}}};
    world->loadObjects(rec);
    // Goes by index and reads the size anew on each round, since a behaviour's init may append to
    // the list. A range-based loop would hold iterators that such growth can invalidate. The child
    // lands at the end, so its init runs after that of "later".
    for (size_t i = 0; i < world->objects.size(); ++i) world->objects[i]->initBhvr();
    EXPECT_EQ(behaviorLog().calls,
              (std::vector<std::string>{"spawn parent", "count later", "count child"}));
    EXPECT_DOUBLE_EQ(named("child")->y(), 100 - 580);
}

// Covers the three ways an object gets its display: a readable image, a shape when the image can't
// be found, and neither. In the last case the object is still created, with an empty disp, so code
// that uses disp must check it first.
TEST_F(WorldTest, ImageWinsOverShapeAndShapeStandsInForAMissingImage) {
    json shape = {{"type", "rect"}, {"width", 30}, {"height", 20}};
    auto withImage =
        GameObject::create({{"img", "art/platforms/wood_1.png"}, {"shape", shape}}, *world);
    EXPECT_EQ(withImage->disp->kind(), engine::Kind::Image);
    // The unused shape is also taken out of the object's data, so whoever reads the data later
    // finds only the image.
    EXPECT_FALSE(withImage->data.contains("shape"));
    auto missing = GameObject::create({{"img", "art/no_such.png"}, {"shape", shape}}, *world);
    ASSERT_TRUE(missing->disp);
    EXPECT_EQ(missing->disp->kind(), engine::Kind::Rect);
    auto nothing = GameObject::create({{"img", "art/no_such.png"}}, *world);
    EXPECT_FALSE(nothing->disp);
}

// A record's mask is drawn over the whole object: here the left half of a white square shows
// and the right half is hidden.
TEST_F(WorldTest, AMaskOnAnObjectIsDrawn) {
    SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(m);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Rows are pitch bytes apart, which can be more than the 300 bytes of 100 three-byte
            // pixels, so the row's offset must not be worked out from the width.
            Uint8* p = static_cast<Uint8*>(m->pixels) + y * m->pitch + x * 3;
            p[0] = p[1] = p[2] = x < 50 ? 255 : 0;
        }
    ASSERT_EQ(IMG_SavePNG(m, (docs_ / "half.png").string().c_str()), 0);
    SDL_FreeSurface(m);
    engine::files::setResourceDir(docs_);  // the mask is read as content
    json square = {
        {"type", "rect"}, {"width", 100}, {"height", 100}, {"fill_color", {255, 255, 255}}};
    auto masked = GameObject::create(
        {{"shape", square}, {"mask", "half.png"}, {"start_x", 320}, {"start_y", 480}}, *world);
    // The mask has been read by the time create returns, so the resource directory can go back at
    // once, before an assertion has the chance to end the test.
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    ASSERT_TRUE(masked->group->mask && masked->group->mask->ok);
    // create does not put the group on the stage; without this insert the capture would show no
    // square at all.
    rt->stage().insert(masked->group);
    SDL_Surface* shot = rt->captureContent();
    ASSERT_TRUE(shot);
    auto red = [&](int x, int y) {
        Uint8 r, g, b, a;
        // pitch is in bytes and the pixels are read as 32-bit values, so a row is pitch / 4
        // entries long.
        SDL_GetRGBA(static_cast<Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x], shot->format, &r,
                    &g, &b, &a);
        return int(r);
    };
    // The square is centred on x 320 and 100 wide, so it covers 270 to 370; the two samples lie 20
    // points to either side of the mask's edge, clear of any blending there.
    EXPECT_GT(red(300, 480), 200);  // under the white half
    EXPECT_LT(red(340, 480), 50);   // under the black half
    SDL_FreeSurface(shot);
    masked->group->removeSelf();
}

// start_y wins when a record has both forms, and a plain x or y fills in the start position when
// it stands alone. A record that names no group or scroll factor gets "Default" and 1.
TEST_F(WorldTest, StartAndPlainPositions) {
    auto both = GameObject::create({{"start_y", 50}, {"y", 10}}, *world);
    EXPECT_DOUBLE_EQ(both->y(), 50);
    auto plain = GameObject::create({{"x", 7}, {"y", 10}}, *world);
    EXPECT_DOUBLE_EQ(plain->start_x, 7);
    EXPECT_DOUBLE_EQ(plain->start_y, 10);
    EXPECT_EQ(plain->groupID, "Default");
    EXPECT_DOUBLE_EQ(plain->scroll_factor, 1);
}

TEST_F(WorldTest, RecordsAreDeepCopiedOntoObjects) {
    json rec = {{"list", {1, {{"a", 2}}}}};
    auto a = GameObject::create(rec, *world), b = GameObject::create(rec, *world);
    // The change is made two levels down, inside an object within an array, where a copy of the
    // outer level alone would still be shared.
    a->data["list"][1]["a"] = 9;
    EXPECT_EQ(b->data["list"][1]["a"], 2);
    EXPECT_EQ(rec["list"][1]["a"], 2);
}

// The quitter removes its handler while the event is being handed out. "second" must still get
// that same event, so the removal may not shift the entry after it out of the pass; from the next
// event on, only the other two answer.
TEST_F(WorldTest, CollisionHandlersRunInBehaviourOrderAndSurviveSelfRemoval) {
    auto o = GameObject::create({{"bhvrs",
                                  {{{"type", "test"}, {"key", "first"}},
                                   {{"type", "test"}, {"key", "quitter"}},
                                   {{"type", "test"}, {"key", "second"}}}}},
                                *world);
    o->initBhvr();
    o->dispatchPhysicsEvent({.name = "collision", .phase = "began"});
    o->dispatchPhysicsEvent({.name = "collision", .phase = "ended"});
    EXPECT_EQ(behaviorLog().calls,
              (std::vector<std::string>{"first", "quitter", "second", "first", "second"}));
}

TEST_F(WorldTest, SwitchesAreBlockedWhileAScriptDrivesTheObject) {
    auto o = GameObject::create({{"bhvrs", {{{"type", "basic"}, {"key", "simple_move"}}}}}, *world);
    o->initBhvr();
    // While the flag is set, disableControl leaves the switch as it was; the same call takes
    // effect once the flag is cleared.
    o->running_script = true;
    o->disableControl();
    EXPECT_FALSE(o->state<game::basic::MoveState>().sim_mov_disabled);
    o->running_script = false;
    o->disableControl();
    EXPECT_TRUE(o->state<game::basic::MoveState>().sim_mov_disabled);
}

TEST_F(WorldTest, RelayerDrawsHigherLayersInFrontWithinAGroup) {
    startLevel(1, 2);
    auto& cam = *world->gameCamera;
    // Children of a group are drawn in order, so a higher index means further in front: wall, then
    // wood, then squire at the back.
    EXPECT_GT(cam.indexOf(named("wall_1a")->group.get()),
              cam.indexOf(named("wood_39")->group.get()));
    EXPECT_GT(cam.indexOf(named("wood_39")->group.get()),
              cam.indexOf(named("player")->group.get()));
}

// Two records of an unknown module, one unknown key of a known module and a second start pass add
// a single line between them, so a bad record can't flood the console.
TEST_F(WorldTest, UnknownBehaviourTypesAreSkippedWithOneLine) {
    int before = engine::consoleLineCount();
    auto o = GameObject::create({{"bhvrs",
                                  {{{"type", "no_such_module"}, {"key", "a"}},
                                   {{"type", "no_such_module"}, {"key", "b"}},
                                   {{"type", "test"}, {"key", "no_such_key"}}}}},
                                *world);
    o->initBhvr();
    o->initBhvr();
    EXPECT_EQ(engine::consoleLineCount(), before + 1);
}
