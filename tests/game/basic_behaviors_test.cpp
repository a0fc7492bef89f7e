// Tiled backgrounds and walls, and constant-velocity movement.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "common/random.h"
#include "game/behavior/basic.h"
#include "world_fixture.h"

using game::GameObject;
using game::basic::TileState;
using json = nlohmann::json;

namespace {
// A multiset keeps repeated paths, so count() gives how many tiles of one picture a row holds.
// Children that are not images are passed over.
std::multiset<std::string> imagesOf(const engine::Group& row) {
    std::multiset<std::string> out;
    for (auto& c : row.children())
        if (auto* img = dynamic_cast<engine::ImageObject*>(c.get())) out.insert(img->path());
    return out;
}
}  // namespace

class TilingTest : public WorldTest {
  protected:
    // Builds the object without the world's loader, so the test sets game and runs initBhvr
    // itself. The update replaces whole top-level keys: an extra tile_img takes the place of the
    // sky, while the 512-point size and the behaviour stay.
    game::ObjectPtr tiled(const char* key, json extra = json::object()) {
        json rec = {{"name", "bg"},         {"tile_img", "art/backgrounds/t1s1/dungeon_sky.png"},
                    {"tile_img_w", 512},    {"tile_img_h", 512},
                    {"scroll_factor", 0.5}, {"bhvrs", {{{"type", "basic"}, {"key", key}}}}};
        rec.update(extra);
        auto o = GameObject::create(rec, *world);
        o->game = world.get();
        o->initBhvr();
        return o;
    }
};

TEST_F(TilingTest, PlainBackgroundDrawsThirtyBaseTiles) {
    auto o = tiled("tile_scroll");
    auto& s = o->state<TileState>();
    auto a = imagesOf(*s.row1), b = imagesOf(*s.row2);
    // Each row is 2560 / 512 = 5 tiles high, so its 15 images make three columns. Y grows
    // downwards, and the second row begins one row height above the first.
    EXPECT_EQ(a.size() + b.size(), 30u);
    EXPECT_EQ(a.count("art/backgrounds/t1s1/dungeon_sky.png"), 15u);
    EXPECT_EQ(b.count("art/backgrounds/t1s1/dungeon_sky.png"), 15u);
    EXPECT_DOUBLE_EQ(s.row2->y, -2560);
    EXPECT_DOUBLE_EQ(s.row_height, 2560);
}

TEST_F(TilingTest, DecorationsStayInsideBaseTilesAndSpecialsCarryNone) {
    rnd::seed(7);
    json decos = json::array();
    decos.push_back(
        {{"src", "art/background_accents/t1s1/dungeon_door.png"}, {"w", 78}, {"h", 128}});
    // As large as a tile, so its leeway is (512 - 512) / 2 = 0 and it must sit exactly on its
    // tile. The door may stray by (512 - 78) / 2 = 217 across and (512 - 128) / 2 = 192 down.
    decos.push_back(
        {{"src", "art/background_accents/t1s2/royal_staircase.png"}, {"w", 512}, {"h", 512}});
    auto o = tiled("tile_scroll", {{"tile_specials", {"art/backgrounds/t1s1/dungeon_tile_2.png"}},
                                   {"tile_decorations", decos}});
    auto& s = o->state<TileState>();
    int specials = 0, decorations = 0;
    for (auto* row : {s.row1.get(), s.row2.get()}) {
        const auto& kids = row->children();
        for (size_t i = 0; i < kids.size(); ++i) {
            auto* img = static_cast<engine::ImageObject*>(kids[i].get());
            // Width alone cannot tell a base tile from the staircase, which is 512 wide too, so
            // the path decides as well.
            if (img->width() == 512 &&
                img->path().find("background_accents") == std::string::npos) {
                specials += img->path().ends_with("tile_2.png");
                continue;
            }
            ++decorations;
            // A decoration is expected right after the tile it belongs to. This needs a base tile
            // as the row's first child, since i - 1 has nothing to point at for i = 0.
            auto* tile = static_cast<engine::ImageObject*>(kids[i - 1].get());
            EXPECT_FALSE(tile->path().ends_with("tile_2.png"));
            EXPECT_LE(std::abs(img->x - tile->x), (512 - img->width()) / 2);
            EXPECT_LE(std::abs(img->y - tile->y), (512 - img->height()) / 2);
        }
    }
    EXPECT_GT(specials, 0);
    EXPECT_GT(decorations, 0);
}

// Each background reseeds the one generator from the clock, moved on by the run's seed: what
// was drawn before it changes nothing of its tiles, another run seed changes them.
TEST_F(TilingTest, ABackgroundReseedsFromTheClockMovedByTheRunSeed) {
    json decos = json::array();
    decos.push_back(
        {{"src", "art/background_accents/t1s1/dungeon_door.png"}, {"w", 78}, {"h", 128}});
    json extra = {{"tile_specials", {"art/backgrounds/t1s1/dungeon_tile_2.png"}},
                  {"tile_decorations", decos}};
    auto layout = [&] {
        auto o = tiled("tile_scroll", extra);
        auto& s = o->state<TileState>();
        std::vector<std::tuple<std::string, double, double>> out;
        for (auto* row : {s.row1.get(), s.row2.get()})
            for (auto& c : row->children())
                if (auto* img = dynamic_cast<engine::ImageObject*>(c.get()))
                    out.emplace_back(img->path(), img->x, img->y);
        // The draw after the tiles goes into the result too, so equal layouts also mean that the
        // generator was left in the same state.
        return std::pair{out, rnd::uniform()};
    };
    rnd::seedForRun(true, 5);
    auto first = layout();
    // These draws move the generator on; without the reseeding the second background would start
    // from another state.
    rnd::uniform();
    rnd::between(0, 9);
    auto again = layout();
    rnd::seedForRun(true, 6);
    auto other = layout();
    // Without a number the run seed goes back to 1, so the 6 does not stay behind for later tests.
    rnd::seedForRun(true);
    EXPECT_EQ(rnd::runSeed(), 1u);
    EXPECT_EQ(first, again) << "the draws before a background change its tiles";
    // Only the tiles are compared here: with the whole pair, a different trailing draw would be
    // enough to pass.
    EXPECT_NE(first.first, other.first) << "another run seed lays the same tiles";
}

TEST_F(TilingTest, BackgroundRowsLeapFrogAtMostOncePer101Frames) {
    auto o = tiled("tile_scroll");
    auto& s = o->state<TileState>();
    // Copies of the pointers, because a leap swaps s.row1 and s.row2 and the test has to follow
    // the same two groups.
    auto lower = s.row1, upper = s.row2;
    world->world_y = -20000;  // far above both rows
    for (int i = 0; i < 100; ++i) game::basic::tile_scroll.update(*o, 16);
    EXPECT_DOUBLE_EQ(lower->y, 0);
    game::basic::tile_scroll.update(*o, 16);  // the 101st frame
    EXPECT_DOUBLE_EQ(lower->y, -5120);        // 10 tile heights up
    EXPECT_EQ(s.row2, lower);
    EXPECT_EQ(s.row1, upper);
    // The leap started the count again, so the other row, though also far below the view, waits
    // another 100 frames. Then it goes from -2560 to -2560 - 5120 = -7680.
    for (int i = 0; i < 100; ++i) game::basic::tile_scroll.update(*o, 16);
    EXPECT_DOUBLE_EQ(upper->y, -2560);
    game::basic::tile_scroll.update(*o, 16);
    EXPECT_DOUBLE_EQ(upper->y, -7680);
}

TEST_F(TilingTest, WallsCheckEveryFrameAfterTheirFirstHundred) {
    auto o = tiled("tile_object", {{"tile_img", "art/backgrounds/wall1.jpg"}});
    auto& s = o->state<TileState>();
    EXPECT_EQ(imagesOf(*s.row1).size(), 5u);
    world->world_y = -20000;
    for (int i = 0; i < 100; ++i) game::basic::tile_object.update(*o, 16);
    EXPECT_DOUBLE_EQ(s.row1->y, 0);
    // The first leap takes one row from 0 to -5120, the second takes the other from -2560 to
    // -7680. Each swaps the pointers, so s.row2 is the upper row again.
    game::basic::tile_object.update(*o, 16);
    game::basic::tile_object.update(*o, 16);
    EXPECT_DOUBLE_EQ(s.row2->y, -7680);  // two leaps on two frames
    world->world_y = 20000;              // and back down
    // Going down, the upper row leaps under the lower one, -7680 + 5120 = -2560, and becomes
    // s.row1.
    game::basic::tile_object.update(*o, 16);
    EXPECT_DOUBLE_EQ(s.row1->y, -2560);
}

TEST_F(TilingTest, SimpleMoveClimbsAtItsVelocityUnlessDisabled) {
    auto o = GameObject::create(
        {{"move_vel_y", -100}, {"bhvrs", {{{"type", "basic"}, {"key", "simple_move"}}}}}, *world);
    o->initBhvr();
    // Sixty steps of 1000 / 60 ms add up to one second, so -100 points per second gives -100. The
    // sum of the fractions is not exact, hence the tolerance.
    for (int i = 0; i < 60; ++i) game::basic::simple_move.update(*o, 1000.0 / 60);
    EXPECT_NEAR(o->y(), -100, 1e-9);
    EXPECT_DOUBLE_EQ(o->x(), 0);
    o->pauseBhvr();
    // A whole further second would bring it to -200 if the paused behaviour still moved it.
    game::basic::simple_move.update(*o, 1000);
    EXPECT_NEAR(o->y(), -100, 1e-9);
}
