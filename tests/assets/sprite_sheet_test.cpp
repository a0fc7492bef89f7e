// The committed sprite-sheet descriptors against the game's catalogue of sheets, and against
// the generated atlases they point into.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "assets/asset_files.h"

namespace fs = std::filesystem;
using nlohmann::json;
using quill_test::readJson;
using quill_test::resources;
using quill_test::sourceDir;

namespace {

// Compares a hand-written table of expected values with the JSON descriptors of the sprite sheets,
// then compares descriptors with the sizes of the images they point into. The table comes from
// sheets(), and the first three tests walk it, reading a descriptor per entry from the source
// directory. Lists and sequences are matched by index, so their order in a table entry has to be
// that of the JSON. The last test starts from the manifest's atlases instead and reads its
// descriptors from the resource directory.
struct ListSpec {
    const char* name;
    // frames counts list entries, while pictures counts distinct texture rectangles, so it is
    // lower when a list shows a picture again: Dragon_Attack_V2 has 17 frames but 15 pictures.
    // trimmed counts the frames flagged spriteTrimmed.
    int frames, pictures, sourceW, sourceH, trimmed;
};
// startFrame is 1-based and counts through all frame lists of the sheet joined together, not
// within the named list. Mana has 10 frames, so Mana_Broken starts at 11. passMs is the length of
// one pass, rounded to two decimals.
struct SequenceSpec {
    const char* name;
    const char* list;
    int startFrame, frameCount;
    double passMs;
    int loopCount;
};
// module is the descriptor's path without ".json". image is the literal text expected in the
// descriptor and can't be derived from module: two mana sheets name one image, and the magic
// carpet's image has no directory.
struct SheetSpec {
    const char* module;
    const char* image;
    std::vector<ListSpec> lists;
    std::vector<SequenceSpec> sequences;
};

// The table is built on the first call and shared by reference after that. The order of the sheets
// themselves doesn't matter, but a new sheet also changes the totals in the first test.
const std::vector<SheetSpec>& sheets() {
    static const std::vector<SheetSpec> s = {
        {"art/dragon/dragon_head",
         "art/dragon/dragon_head.png",
         {{"Dragon_Attack_V2", 17, 15, 387, 399, 17}},
         {{"Dragon_Attack_V2", "Dragon_Attack_V2", 1, 17, 566.67, 0}}},
        {"art/obstacles/Mana_Sprite_Sheet",
         "art/obstacles/Mana_Sprite_Sheet.png",
         {{"Mana", 10, 10, 61, 63, 8}, {"Mana_Broken", 1, 1, 57, 55, 0}},
         {{"Mana", "Mana", 1, 10, 333.33, 0}, {"Mana_Broken", "Mana_Broken", 11, 1, 33.33, 0}}},
        {"art/obstacles/crossbow_pipe_sprite_sheet",
         "art/obstacles/crossbow_pipe_sprite_sheet.png",
         {{"Crossbow_Pipe_v1", 31, 23, 51, 15, 27}},
         {{"Crossbow_Pipe_v1", "Crossbow_Pipe_v1", 1, 31, 1033.33, 1}}},
        {"art/obstacles/o_round_web_sprite_sheet",
         "art/obstacles/round_web_sprite_sheet.png",
         {{"Round_Web_active", 17, 9, 239, 238, 0}, {"Round_Web_default", 1, 1, 239, 238, 0}},
         {{"Web_default", "Round_Web_default", 18, 1, 33.33, 0},
          {"Web_active", "Round_Web_active", 1, 17, 566.67, 0}}},
        {"art/obstacles/round_web_sprite_sheet",
         "art/obstacles/round_web_sprite_sheet.png",
         {{"Round_Web_active", 17, 9, 119, 119, 17}, {"Round_Web_default", 1, 1, 119, 119, 1}},
         {{"Web_default", "Round_Web_default", 18, 1, 33.33, 0},
          {"Web_active", "Round_Web_active", 1, 17, 566.67, 0}}},
        {"art/obstacles/small_splash_sprite_sheet",
         "art/obstacles/small_splash_sprite_sheet.png",
         {{"waterfall_bottom_small", 30, 29, 38, 16, 30}},
         {{"waterfall_bottom_small", "waterfall_bottom_small", 1, 30, 1000, 1}}},
        {"art/obstacles/square_web_sprite_sheet",
         "art/obstacles/square_web_sprite_sheet.png",
         {{"Square_Web", 2, 1, 128, 127, 0}, {"Square_Web_Active", 14, 7, 128, 127, 0}},
         {{"Web_default", "Square_Web", 1, 2, 66.67, 0},
          {"Web_active", "Square_Web_Active", 3, 14, 466.67, 0}}},
        {"art/player/HUD/mana_sprite/mana_sprite_sheet@0_5",
         "art/player/HUD/mana_sprite/mana_sprite_sheet@0_5.png",
         {{"Mana_Animation_Fire", 16, 16, 34, 193, 16}},
         {{"Mana_Animation_Fire", "Mana_Animation_Fire", 1, 16, 533.33, 0}}},
        {"art/player/HUD/mana_sprite/mana_sprite_sheet_bubbles",
         "art/player/HUD/mana_sprite/mana_sprite_sheet@0_5.png",
         {{"Mana_Animation_Bubbles", 15, 15, 34, 34, 15}},
         {{"Mana_Animation_Bubbles", "Mana_Animation_Bubbles", 1, 15, 500, 0}}},
        {"art/player/fire/Squire_Burn_Sprite_Sheet",
         "art/player/fire/Squire_Burn_Sprite_Sheet.png",
         {{"Squire_Rig_Burning_v3", 6, 3, 88, 108, 4}},
         {{"Squire_Rig_Burning_v3", "Squire_Rig_Burning_v3", 1, 6, 200, 0}}},
        {"art/player/fire/squire_head_burning_sprite_sheet",
         "art/player/fire/squire_head_burning_sprite_sheet.png",
         {{"Squire_head_Burning", 6, 3, 63, 55, 4}},
         {{"Squire_head_Burning", "Squire_head_Burning", 1, 6, 200, 1}}},
        {"art/player/fire/squire_head_burning_sprite_sheet@0_5",
         "art/player/fire/squire_head_burning_sprite_sheet@0_5.png",
         {{"Squire_head_Burning", 6, 3, 31, 27, 6}},
         {{"Squire_head_Burning", "Squire_head_Burning", 1, 6, 200, 1}}},
        {"art/player/new_fire_sprite_sheet",
         "art/player/new_fire_sprite_sheet.png",
         {{"Fire_weapon_resize", 16, 8, 102, 107, 16}},
         {{"Fire_weapon_resize", "Fire_weapon_resize", 1, 16, 533.33, 0}}},
        {"art/player/playeraura",
         "art/player/playeraura.png",
         {{"Aura_Idle_4_Export", 15, 15, 111, 108, 12}},
         {{"Aura_Idle_4_Export", "Aura_Idle_4_Export", 1, 15, 500, 0}}},
        {"art/player/push",
         "art/player/push.png",
         {{"Push_V10", 15, 15, 116, 110, 15}},
         {{"Push_V10", "Push_V10", 1, 15, 500, 0}}},
        {"art/player/shields/Magic Carpet Sprite Sheet/magiccarpet_sprite_sheet",
         "magiccarpet_sprite_sheet.png",
         {{"Magic_Carpet_V1", 15, 14, 159, 46, 15}},
         {{"Magic_Carpet_V1", "Magic_Carpet_V1", 1, 15, 500, 1}}},
        {"art/player/weapons/enchanted_staff_sprite_sheet",
         "art/player/weapons/enchanted_staff_sprite_sheet.png",
         {{"Enchanted_Staff_V1", 9, 9, 48, 54, 6}},
         {{"Enchanted_Staff_V1", "Enchanted_Staff_V1", 1, 9, 300, 0}}},
        {"art/player/weapons/powerwand_sprite_sheet",
         "art/player/weapons/powerwand_sprite_sheet.png",
         {{"PowerWand_V1", 12, 10, 36, 32, 12}},
         {{"PowerWand_V1", "PowerWand_V1", 1, 12, 400, 0}}},
        {"art/player/weapons/scythe_sprite_sheet",
         "art/player/weapons/scythe_sprite_sheet.png",
         {{"Haunted_Sythe_V1", 4, 4, 64, 49, 4}},
         {{"Haunted_Sythe_V1", "Haunted_Sythe_V1", 1, 4, 133.33, 0}}},
        {"art/runes/rune_glow_sprite_sheet",
         "art/runes/rune_glow_sprite_sheet.png",
         {{"Rune-Glow_V2", 14, 14, 65, 72, 14}},
         {{"Rune-Glow_V2", "Rune-Glow_V2", 1, 14, 466.67, 0}}},
        {"art/runes/rune_glow_sprite_sheet@0_5",
         "art/runes/rune_glow_sprite_sheet@0_5.png",
         {{"Rune-Glow_V2", 14, 14, 32, 36, 14}},
         {{"Rune-Glow_V2", "Rune-Glow_V2", 1, 14, 466.67, 0}}},
        {"art/ui/mainMenu/dragon_smoke_sprite_sheet",
         "art/ui/mainMenu/dragon_smoke_sprite_sheet.png",
         {{"dragon_smoke", 30, 16, 21, 68, 27}},
         {{"dragon_smoke", "dragon_smoke", 1, 30, 1000, 1}}},
    };
    return s;
}

// The suffix is joined as plain text, so a module name such as "rune_glow_sprite_sheet@0_5" stays
// whole.
json descriptor(const std::string& module) {
    return readJson(sourceDir() / (module + ".json"));
}

using Rect = std::tuple<int, int, int, int>;
// A tuple gives the ordering that std::set needs and the equality the picture comparisons use. The
// order x, y, width, height is relied on by the structured binding in the atlas test.
Rect rectOf(const json& r) {
    return {r["x"], r["y"], r["width"], r["height"]};
}

// Both numbers are read as double before dividing; as integers 17 / 30 would be 0. With them, 17
// frames at 30 per second give 566.67 ms.
double passMs(const json& seq) {
    return seq["frameCount"].get<double>() / seq["frameRate"].get<double>() * 1000;
}

}  // namespace

TEST(SpriteSheets, TwentyTwoSheetsWith334Frames) {
    ASSERT_EQ(sheets().size(), 22u);
    // The sum is taken from the descriptors, not from the table, so a frame added to or dropped
    // from a JSON list shows up here even before the lists are compared one by one.
    int frames = 0;
    for (const auto& s : sheets()) {
        json d = descriptor(s.module);
        for (const auto& l : d["frameLists"]) frames += int(l["frames"].size());
    }
    EXPECT_EQ(frames, 334);
}

TEST(SpriteSheets, FrameListsMatchTheCatalogue) {
    for (const auto& s : sheets()) {
        SCOPED_TRACE(s.module);
        json d = descriptor(s.module);
        // The later lookups by key need an object, so anything else ends the test here.
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(d["image"], s.image);
        // The loop below indexes both sides with i, so a differing count has to stop the test
        // instead of merely being reported. The sheets after it are then not checked in that run.
        ASSERT_EQ(d["frameLists"].size(), s.lists.size());
        for (size_t i = 0; i < s.lists.size(); ++i) {
            const ListSpec& want = s.lists[i];
            const json& list = d["frameLists"][i];
            EXPECT_EQ(list["name"], want.name);
            ASSERT_EQ(int(list["frames"].size()), want.frames);
            // Inserting a rectangle again leaves the set unchanged, so its size is the number of
            // distinct pictures, wherever in the list the repeats lie.
            std::set<Rect> pictures;
            int trimmed = 0;
            for (int k = 0; k < want.frames; ++k) {
                const json& f = list["frames"][k];
                // Frame names count from 1 and start over in each list: Mana-1 to Mana-10, then
                // Mana_Broken-1.
                EXPECT_EQ(f["name"], std::string(want.name) + "-" + std::to_string(k + 1));
                // The source size is the same for all frames of a list, trimmed or not. The extra
                // parentheses keep the macro from splitting its arguments at the commas inside the
                // braces.
                EXPECT_EQ(f["spriteSourceSize"],
                          (json{{"width", want.sourceW}, {"height", want.sourceH}}));
                pictures.insert(rectOf(f["textureRect"]));
                if (f["spriteTrimmed"]) {
                    ++trimmed;
                } else {  // an untrimmed frame is its whole source frame
                    EXPECT_EQ(f["spriteColorRect"], (json{{"x", 0}, {"y", 0}}));
                    EXPECT_EQ(f["textureRect"]["width"], want.sourceW);
                    EXPECT_EQ(f["textureRect"]["height"], want.sourceH);
                }
            }
            EXPECT_EQ(int(pictures.size()), want.pictures) << want.name;
            EXPECT_EQ(trimmed, want.trimmed) << want.name;
        }
    }
}

TEST(SpriteSheets, SequencesPlayTheirOwnFramesForTheirDurations) {
    for (const auto& s : sheets()) {
        SCOPED_TRACE(s.module);
        json d = descriptor(s.module);
        // Sheet position of each list's first frame in the concatenated frame list.
        std::map<std::string, int> listStart;
        // Starts at 1 to match the 1-based startFrame. For the square web, Square_Web gets 1 and,
        // after its 2 frames, Square_Web_Active gets 3.
        int position = 1;
        for (const auto& l : d["frameLists"]) {
            listStart[l["name"]] = position;
            position += int(l["frames"].size());
        }
        // As with the lists, the counts must agree before i is used on both sides. Sequence order
        // is independent of list order: Web_default comes first on the round web although its list
        // is second and starts at 18.
        ASSERT_EQ(d["sequences"].size(), s.sequences.size());
        for (size_t i = 0; i < s.sequences.size(); ++i) {
            const SequenceSpec& want = s.sequences[i];
            const json& seq = d["sequences"][i];
            EXPECT_EQ(seq["name"], want.name);
            EXPECT_EQ(seq["frameList"], want.list);
            EXPECT_EQ(seq["startFrame"], want.startFrame);
            EXPECT_EQ(seq["frameCount"], want.frameCount);
            EXPECT_EQ(seq["frameRate"], 30);
            EXPECT_EQ(seq["loopCount"], want.loopCount);
            EXPECT_EQ(seq["skip"], false);
            // The tolerance covers the rounding of the table to two decimals: 17 frames last
            // 566.6667 ms against 566.67, a difference of about 0.0033.
            EXPECT_NEAR(passMs(seq), want.passMs, 0.005) << want.name;
            // The check above compares startFrame with the table; this one ties the table to the
            // real list lengths. A list name absent from the map yields 0, which can't match since
            // start frames begin at 1.
            EXPECT_EQ(listStart[want.list], want.startFrame) << "a sequence plays its own list";
        }
    }
}

TEST(SpriteSheets, DragonChompTimesAndHeldPictures) {
    json dragon = descriptor("art/dragon/dragon_head")["sequences"][0];
    // Frame n appears after n - 1 whole frame times, which is why the check below multiplies by 14
    // - 1: 13 times 33.33 ms is 433.33 ms.
    double frameMs = 1000.0 / dragon["frameRate"].get<double>();
    EXPECT_NEAR((14 - 1) * frameMs, 433.33, 0.005);  // the catch hides the squire at frame 14
    EXPECT_NEAR(passMs(dragon), 566.67, 0.005);      // and the first loop opens the defeat panel

    // list is a 0-based index but frame is 1-based, as in the frame names. The rectangle is
    // returned by value because the descriptor it is read from is a temporary that is gone after
    // the return.
    auto rectOfFrame = [](const char* module, int list, int frame) {
        return rectOf(descriptor(module)["frameLists"][list]["frames"][frame - 1]["textureRect"]);
    };
    // A shot ends on the barrel's rest picture; the smoke runs forward and back.
    EXPECT_EQ(rectOfFrame("art/obstacles/crossbow_pipe_sprite_sheet", 0, 1),
              rectOfFrame("art/obstacles/crossbow_pipe_sprite_sheet", 0, 31));
    // Frame f repeats frame 32 - f: 17 shows 15 again and 30 shows 2. Frames 1 and 16 have no
    // partner in the loop, which leaves the 16 pictures of 30 frames that the table expects.
    for (int f = 17; f <= 30; ++f)
        EXPECT_EQ(rectOfFrame("art/ui/mainMenu/dragon_smoke_sprite_sheet", 0, f),
                  rectOfFrame("art/ui/mainMenu/dragon_smoke_sprite_sheet", 0, 32 - f));
    // The still web is the picture of the first two active frames.
    EXPECT_EQ(rectOfFrame("art/obstacles/round_web_sprite_sheet", 1, 1),
              rectOfFrame("art/obstacles/round_web_sprite_sheet", 0, 1));
    // Half-size art keeps the full-size unscaled rectangle.
    EXPECT_EQ(
        descriptor("art/player/fire/squire_head_burning_sprite_sheet@0_5")["sequences"][0]
                                                                          ["unscaledSpriteRect"],
        descriptor("art/player/fire/squire_head_burning_sprite_sheet")["sequences"][0]
                                                                      ["unscaledSpriteRect"]);
}

TEST(SpriteSheets, EveryAtlasHoldsEveryRectangleOfItsDescriptors) {
    for (const auto& a : quill_test::manifest()["atlases"]) {
        std::string image = a["image"];
        SCOPED_TRACE(image);
        SDL_Surface* s = IMG_Load((resources() / image).c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        // The size is copied out first because the surface is freed at once; the pixels aren't
        // needed for the rectangle checks.
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        EXPECT_EQ(w, a["width"]);
        EXPECT_EQ(h, a["height"]);
        for (const auto& rel : a["descriptors"]) {
            // These paths already carry their extension and lie under the resource directory, so
            // descriptor() doesn't fit here.
            json d = readJson(resources() / rel.get<std::string>());
            EXPECT_EQ(d["image"], image);
            for (const auto& l : d["frameLists"])
                for (const auto& f : l["frames"]) {
                    auto [x, y, fw, fh] = rectOf(f["textureRect"]);
                    // The far edges are exclusive, so a picture may end exactly at the atlas
                    // border: x + fw == w passes. Empty rectangles fail.
                    EXPECT_TRUE(x >= 0 && y >= 0 && fw > 0 && fh > 0 && x + fw <= w && y + fh <= h)
                        << f["name"];
                }
        }
        // The full-size round web names the shared half-size atlas, which cannot hold its
        // full-size pictures; nothing in the game plays it.
        for (const auto& rel : a.value("alsoNamedBy", json::array()))
            EXPECT_EQ(readJson(resources() / rel.get<std::string>())["image"], image);
    }
}
