// Vectors, shapes and the tuning table.
#include <gtest/gtest.h>

#include "common/shapes.h"
#include "common/sprite_group.h"
#include "common/utils.h"
#include "engine/files.h"
#include "engine/runtime_fixture.h"
#include "engine/sprite.h"
#include "game/animator.h"
#include "game/constants.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <sstream>

using math::Vec2;

TEST(Vec2Test, LengthsNormalsAndOperators) {
    Vec2 v{3, 4};
    EXPECT_EQ(v.mag(), 5);
    EXPECT_EQ(v.magSq(), 25);
    ASSERT_TRUE(v.normal());
    EXPECT_DOUBLE_EQ(v.normal()->x, 0.6);
    EXPECT_DOUBLE_EQ(v.normal()->y, 0.8);
    Vec2 zero;
    // A zero vector has no direction: normal() gives an empty result, while normalize() leaves the
    // vector as it was instead of dividing by 0.
    EXPECT_FALSE(zero.normal());
    zero.normalize();
    EXPECT_EQ(zero.x, 0);
    // Between two vectors * is the dot product: 1 * 3 + 2 * 4 = 11.
    EXPECT_EQ(Vec2(1, 2) * Vec2(3, 4), 11);
    // Division by zero gives an empty result rather than infinite components, so callers have to
    // test it before use.
    EXPECT_FALSE(Vec2(1, 2) / 0);
    EXPECT_EQ((2 * Vec2{1, 2}).y, 4);
    EXPECT_EQ(Vec2(1, -2).toString(), "{1.00000, -2.00000}");
}

TEST(Vec3Test, CrossDotAndText) {
    math::Vec3 a{1, 0, 0}, b{0, 1, 0};
    // ^ is the cross product, and its order matters: x ^ y points along +z, while y ^ x would
    // point along -z.
    auto c = a ^ b;
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.z, 1);
    EXPECT_EQ((math::Vec3{1, 2, 3} * math::Vec3{4, 5, 6}), 32);
    // 4 + 9 + 36 = 49, whose root is exactly 7, so the plain equality holds.
    EXPECT_EQ((math::Vec3{2, 3, 6}).mag(), 7);
    EXPECT_FALSE(math::Vec3{}.normal());
    EXPECT_FALSE((math::Vec3{1, 2, 3} / 0));
    EXPECT_EQ((2 * math::Vec3{1, 2, 3}).toString(), "{2.00000, 4.00000, 6.00000}");
}

TEST(UtilsTest, ClearTableKeepsOnlyEmptiedTables) {
    nlohmann::json t = {{"a", 1}, {"list", {1, {{"x", "y"}}, {2, 3}}}, {"rec", {{"k", true}}}};
    // Plain values are erased and containers stay, emptied in turn: "a" goes, "list" loses its 1
    // but keeps {"x": "y"} as {} and [2, 3] as [], and "rec" loses "k". The array's surviving
    // entries move up to fill the gap.
    utils::clearTable(t);
    EXPECT_EQ(t, nlohmann::json({{"list", {nlohmann::json::object(), nlohmann::json::array()}},
                                 {"rec", nlohmann::json::object()}}));
}

TEST(UtilsTest, DataModuleTextNestsAndQuotes) {
    std::ostringstream out;
    // nlohmann::json sorts object keys, so "list" is written before "name" despite the order here.
    // Array entries get no key, and the quotes inside the name must come out escaped.
    nlohmann::json t = {{"name", "a \"plank\""}, {"list", {1, {{"x", 2}}}}};
    utils::writeDataModuleFile(out, "level", t, 0);
    EXPECT_EQ(out.str(),
              "local level = {\n"
              "  list = {\n"
              "    1,\n"
              "    {\n"
              "      x = 2,\n"
              "    },\n"
              "  },\n"
              "  name = \"a \\\"plank\\\"\",\n"
              "};\n"
              "return level\n");
}

TEST(ShapesTest, RectangleWithFillAndOutline) {
    auto s = shapes::makeShape({{"type", "rect"},
                                {"width", 40},
                                {"height", 10},
                                {"fill_color", {121, 91, 65}},
                                {"stroke_width", 2}});
    // The cast gives null when makeShape built another kind of object, hence the assertion before
    // r is used.
    auto* r = dynamic_cast<engine::RectObject*>(s.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fillColor(), engine::Color::rgb(121, 91, 65));
    EXPECT_EQ(r->strokeWidth, 2);
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(r->width(), 40);
    auto c =
        shapes::makeShape({{"type", "circle"}, {"radius", 5}, {"stroke_color", {0, 0, 0, 128}}});
    auto* circle = dynamic_cast<engine::CircleObject*>(c.get());
    ASSERT_TRUE(circle);
    // A fourth colour number is the alpha.
    EXPECT_EQ(circle->strokeColor.a, 128);
    // An unknown type yields a null pointer, so whoever passes data on to makeShape must check the
    // result.
    EXPECT_FALSE(shapes::makeShape({{"type", "star"}}));
}

TEST(ConstantsTest, TableLoadsWithItsLaddersByName) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    // Follows setResourceDir so that the values checked below are read with that directory in
    // place, not left over from an earlier test.
    constants::reload();
    const auto& t = constants::get();
    EXPECT_EQ(t.PLAYER_MAX_SPEED, 800);
    EXPECT_EQ(t.DEFAULT_WEAPON, "lil_knife");
    EXPECT_EQ(t.HINT_LEVEL_COUNT, 8);
    ASSERT_TRUE(constants::unlockReqs("WEAPON_UNLOCK_REQS"));
    EXPECT_EQ(*constants::unlockReqs("WEAPON_UNLOCK_REQS"),
              (std::vector<int>{9, 36, 114, 159, 255}));
    EXPECT_EQ(constants::unlockReqs("ARMOR_UNLOCK_REQS")->size(), 4u);
    // An unknown ladder name gives an empty result, which is why the known one is asserted before
    // it is dereferenced.
    EXPECT_FALSE(constants::unlockReqs("SHOE_UNLOCK_REQS"));
    // Matches the cage totals of the tower record: 21 + 27 + 40 + 60 + 60. A cage added to a level
    // has to be added here too.
    EXPECT_EQ(
        t.STAGE_1_CAGES + t.STAGE_2_CAGES + t.STAGE_3_CAGES + t.STAGE_4_CAGES + t.STAGE_5_CAGES,
        208);
}

TEST(ConstantsTest, CollisionCategoriesPairAsTheMasksSay) {
    // Both sides must agree, so one mask without the other's category is enough to let the two
    // pass through each other.
    auto collide = [](int catA, int maskA, int catB, int maskB) {
        return (maskA & catB) && (maskB & catA);
    };
    using namespace constants;
    EXPECT_TRUE(collide(CATEGORY_PIECE, 7, CATEGORY_OBSTACLE, 5));      // chunk and plank
    EXPECT_TRUE(collide(CATEGORY_PIECE, 2, CATEGORY_OBSTACLE, 5));      // blast wave and plank
    EXPECT_FALSE(collide(CATEGORY_PIECE, 2, CATEGORY_SQUIRE, 3));       // blast wave and squire
    EXPECT_TRUE(collide(CATEGORY_SQUIRE, 3, CATEGORY_OBSTACLE, 5));     // squire and plank
    EXPECT_FALSE(collide(CATEGORY_OBSTACLE, 4, CATEGORY_OBSTACLE, 5));  // dragon and plank
}

class SpriteGroupTest : public RuntimeTest {};

// A group of sprites plays and pauses them together and names the first one's sequences.
TEST_F(SpriteGroupTest, PlaysAndPausesEverySprite) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    auto group = utils::newSpriteGroup(&rt->stage());
    // An empty group has no first sprite to ask and must answer with an empty list.
    EXPECT_TRUE(group->getSpriteNames().empty());
    auto& sheet =
        game::animator::spriteFactory("art/player/HUD/mana_sprite/mana_sprite_sheet_bubbles");
    auto a = sheet.newSprite(group.get()), b = sheet.newSprite(group.get());
    group->play("Mana_Animation_Bubbles");
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    EXPECT_EQ(b->sequence(), "Mana_Animation_Bubbles");
    group->pause();
    EXPECT_FALSE(a->isPlaying() || b->isPlaying());
    EXPECT_EQ(group->getSpriteNames(), a->sequenceNames());
    // The group was put on the runtime's stage, so the test takes it off again.
    group->removeSelf();
}
