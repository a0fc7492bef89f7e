// Reading BMFont text files: the line grammar, the glyph frames per page, and lines that cannot
// be used.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "bitmap_text/font_maker.h"
#include "bitmap_text/font_parser.h"
#include "engine/files.h"
#include "engine/log.h"

using namespace bitmap_text;

namespace {

// Exercises the BMFont text reader from single lines up to whole fonts, then the loading of fonts
// by name through fontMaker(). Faulty input is judged by how far engine::consoleLineCount() grows
// around a call, so the count has to be taken just before it. The font list and the resource
// directory are shared between tests: those that point the directory at the fixtures empty the
// list and set the default directory back when they finish.
struct LineCase {
    const char* line;
    const char* keyword;
    Fields pairs;
};

// Loads the font "edge" afresh for each test that uses the fixture. font is a borrowed pointer
// into the shared fontList, so it is valid until TearDown clears that list.
class FixtureFont : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::files::setResourceDir(QUILL_TEST_FIXTURES);
        // loadFont keeps a font already registered under a name, so a leftover "edge" would be
        // reused and the load would print nothing to count.
        fontMaker().fontList.clear();
        before_ = engine::consoleLineCount();
        fontMaker().loadFont("edge", "fonts/edge.fnt");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use font
        // without checking it for null.
        ASSERT_TRUE(fontMaker().fontList.count("edge"));
        font = fontMaker().fontList.at("edge").get();
    }
    void TearDown() override {
        fontMaker().fontList.clear();
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    }
    // Counts from just before the load up to the moment of the call, so it should be read before a
    // test does anything else that prints.
    int consoleLines() const { return engine::consoleLineCount() - before_; }
    const BitmapFont* font = nullptr;
    int before_ = 0;
};

}  // namespace

// Reading stops at the first piece that isn't key=value and keeps the pairs before it: "info a=1 b
// = 2 c=3" yields just a. A key is made of letters, so k2 also ends the line. Case matters in
// keys, a repeated key keeps its last value, and a value starts after the first equals sign, so
// "x==1" gives "=1". A line without a valid keyword gives an empty keyword and no pairs.
TEST(FontLine, Grammar) {
    const LineCase cases[] = {
        {"char id=65 x=1", "char", {{"id", "65"}, {"x", "1"}}},
        {"  \tpage  id=0   file=\"my page.png\"\r", "page", {{"id", "0"}, {"file", "my page.png"}}},
        {"info padding=0,0,0,0 spacing=1,1", "info", {{"padding", "0,0,0,0"}, {"spacing", "1,1"}}},
        {"info face=\"a = b\" q=\"\"", "info", {{"face", "a = b"}, {"q", ""}}},
        // An opening quote without a closing one is an ordinary value.
        {"info face=\"open x=1", "info", {{"face", "\"open"}, {"x", "1"}}},
        {"info a= b=2", "info", {{"a", ""}, {"b", "2"}}},
        {"info a=1 b = 2 c=3", "info", {{"a", "1"}}},
        {"info a=1 b =2", "info", {{"a", "1"}}},
        {"info a=1 k2=5 c=3", "info", {{"a", "1"}}},
        {"info a=1 a=2", "info", {{"a", "2"}}},
        {"info A=1 a=2", "info", {{"A", "1"}, {"a", "2"}}},
        {"info x==1", "info", {{"x", "=1"}}},
        {"9lives a=1", "", {}},
        {"", "", {}},
        {"common_line lineHeight=3", "common_line", {{"lineHeight", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FontLine l = parseFontLine(c.line);
        EXPECT_EQ(l.keyword, c.keyword);
        EXPECT_EQ(l.pairs, c.pairs);
    }
}

TEST(FontLine, Numbers) {
    EXPECT_EQ(readNumber("-12"), -12);
    EXPECT_EQ(readNumber("2.5"), 2.5);
    // The whole text has to be a finite decimal number: a unit behind it, a blank before it or a
    // hex prefix gives an empty result rather than a partly read value.
    for (const char* bad : {"", "12px", "inf", "nan", " 3", "0x10", "--1"})
        EXPECT_FALSE(readNumber(bad)) << bad;
}

TEST_F(FixtureFont, InfoMergesInfoAndCommonWithEveryValueAsText) {
    EXPECT_EQ(font->info.at("face"), "Edge Font");
    EXPECT_EQ(font->info.at("stretchH"), "100");
    EXPECT_FALSE(font->info.count("smooth")) << "blanks around = end the line";
    EXPECT_FALSE(font->info.count("aa"));
    EXPECT_EQ(font->info.at("packed"), "");
    EXPECT_EQ(font->info.at("alpha"), "1");
    EXPECT_EQ(font->info.at("padding"), "0,0,0,0");
    // The two metrics are also held as numbers, whereas the info map keeps its values as text.
    EXPECT_EQ(font->lineHeight, 24);
    EXPECT_EQ(font->base, 18);
}

TEST_F(FixtureFont, PagesGlyphsFramesAndKernings) {
    ASSERT_EQ(font->spritesheets.size(), 2u);
    EXPECT_EQ(font->spritesheets.at(0).file, "art/fonts/edge page.png");
    EXPECT_EQ(font->spritesheets.at(1).file, "edge_1.png");

    // The frames vector is indexed from 0, while the frame numbers in sprites count from 1, so
    // at(0) here is frame 1.
    const engine::SpriteFrame& a = font->spritesheets.at(0).frames.at(0);
    EXPECT_EQ(a.textureRect.x, 100);
    EXPECT_EQ(a.textureRect.y, 50);
    // The texture rectangle is one pixel smaller than the glyph in both directions, 19 by 29 for a
    // glyph of 20 by 30. The full size stays in sourceW and sourceH, and the frame is marked
    // trimmed although its colour offset is 0.
    EXPECT_EQ(a.textureRect.width, 19);
    EXPECT_EQ(a.textureRect.height, 29);
    EXPECT_EQ(a.sourceW, 20);
    EXPECT_EQ(a.sourceH, 30);
    EXPECT_EQ(a.colorX, 0);
    EXPECT_EQ(a.colorY, 0);
    EXPECT_TRUE(a.trimmed);
    EXPECT_TRUE(a.name.empty());

    // A zero-width space has a record and an advance but no frame.
    ASSERT_TRUE(font->glyph(' '));
    EXPECT_EQ(font->glyph(' ')->xadvance, 6);
    EXPECT_FALSE(font->sprites.count(' '));

    // Frames per page in char-line order; the repeated B replaced its record and its frame.
    EXPECT_EQ(font->spritesheets.at(0).frames.size(), 2u);  // A, C
    EXPECT_EQ(font->spritesheets.at(1).frames.size(), 1u);  // B, given again
    EXPECT_EQ(font->spritesheets.at(1).frames.at(0).textureRect.x, 40);
    EXPECT_EQ(font->spritesheets.at(1).frames.at(0).sourceW, 14);
    EXPECT_EQ(font->sprites.at('C').page, 0);
    // C is frame 2 because A is the one frame before it on page 0. The first B must not leave a
    // gap in the numbering once it has been replaced.
    EXPECT_EQ(font->sprites.at('C').frame, 2);
    EXPECT_EQ(font->sprites.at('B').page, 1);
    EXPECT_EQ(font->sprites.at('B').frame, 1);
    EXPECT_EQ(font->glyph('B')->width, 14);
    EXPECT_EQ(font->glyph('B')->letter, 'B');
    // Each glyph has its own one-frame set, whose start frame is the glyph's frame number within
    // the sheet of its page.
    const auto& bSet = font->sprites.at('B').set;
    EXPECT_EQ(bSet->sheet(), font->spritesheets.at(1).sheet);
    EXPECT_EQ(bSet->startFrame(), 1);
    EXPECT_EQ(bSet->frameCount(), 1);
    EXPECT_EQ(font->spritesheets.at(1).sheet->image(), "edge_1.png");

    EXPECT_EQ(font->kerning('A', 'C'), -3);
    EXPECT_EQ(font->kernings.size(), 1u);
}

TEST_F(FixtureFont, UnusableLinesAreSkippedWithOneConsoleLineEach) {
    // A glyph on page 5 that has no page line, a glyph without xadvance, one line for id 300
    // and the kerning to 999 together; and the two page images, which the fixture does not have.
    EXPECT_EQ(consoleLines(), 3 + 2);
    EXPECT_FALSE(font->glyph('E'));
    EXPECT_FALSE(font->glyph('F'));
    // The space counts here although it has no frame: chars holds the records, sprites holds what
    // can be drawn.
    EXPECT_EQ(font->chars.size(), 4u);  // space, A, B, C
}

TEST(FontReading, FaultsTable) {
    // consoleLines is the exact number of lines printed while parsing, and chars is the number of
    // glyph records that remain afterwards.
    struct Case {
        std::vector<std::string> lines;
        int consoleLines;
        size_t chars;
    };
    // The glyph in the first case has no size, so it needs no page and its record is kept. In the
    // last case the record survives too, although its sprite is dropped with the old page: one
    // console line, one record.
    const Case cases[] = {
        // No metrics: the font still loads, with a line for each.
        {{"char id=65 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3"}, 2, 1},
        // Unreadable numbers and ids outside a byte.
        {{"common lineHeight=10 base=8",
          "char id=-1 width=0 height=0 xoffset=0 yoffset=0 xadvance=1",
          "char id=6.5 width=0 height=0 xoffset=0 yoffset=0 xadvance=1",
          "char id=66 width=0 height=0 xoffset=a yoffset=b xadvance=1"},
         3,
         0},
        // A huge coordinate is refused rather than overflowing the frame.
        {{"common lineHeight=10 base=8", "page id=0 file=p.png",
          "char id=65 x=1e300 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=1 page=0"},
         1,
         0},
        // A page given again drops the glyphs read for it.
        {{"common lineHeight=10 base=8", "page id=0 file=p.png",
          "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0",
          "page id=0 file=q.png"},
         1,
         1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        int before = engine::consoleLineCount();
        BitmapFont f = parseFont(cases[i].lines, "test");
        EXPECT_EQ(engine::consoleLineCount() - before, cases[i].consoleLines);
        EXPECT_EQ(f.chars.size(), cases[i].chars);
        // Frame numbers count from 1, so the largest valid one equals the number of frames. A
        // sprite left behind by a page given again would show here as frame 1 on a page with 0
        // frames. at() throws if the page itself is gone.
        for (auto& [c, set] : f.sprites)
            EXPECT_LE(set.frame, static_cast<int>(f.spritesheets.at(set.page).frames.size()));
    }
}

TEST(FontReading, ManyCharactersAboveOneByteGiveOneLine) {
    std::vector<std::string> lines = {"common lineHeight=10 base=8", "page id=0 file=p.png"};
    // Ids 256 to 755 make 500 unusable lines, which together may print a single console line.
    for (int id = 256; id < 756; ++id)
        lines.push_back("char id=" + std::to_string(id) +
                        " x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0");
    // The kerning names an id above one byte as well and has to fall under that same console line.
    lines.push_back("kerning first=300 second=65 amount=1");
    // A valid glyph at the end shows that reading goes on after the refused ones and that they
    // took up no frames.
    lines.push_back("char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0");
    int before = engine::consoleLineCount();
    BitmapFont f = parseFont(lines, "test");
    EXPECT_EQ(engine::consoleLineCount() - before, 1);
    EXPECT_EQ(f.chars.size(), 1u);
    EXPECT_EQ(f.spritesheets.at(0).frames.size(), 1u);
}

TEST(FontMaker, OtherBMFontFormatsAreRefusedByName) {
    engine::files::setResourceDir(QUILL_TEST_FIXTURES);
    const std::pair<const char*, const char*> cases[] = {
        {"fonts/edge.xml.fnt", "is in the XML BMFont format"},
        {"fonts/edge.bin.fnt", "is in the binary BMFont format"},
    };
    for (const auto& [file, says] : cases) {
        SCOPED_TRACE(file);
        fontMaker().fontList.clear();
        // Capturing has to end before the first check, because googletest prints its failure
        // messages to stdout too and they would be swallowed.
        testing::internal::CaptureStdout();
        fontMaker().loadFont("other", file);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fontMaker().fontList.count("other")) << "no empty font is registered";
        EXPECT_NE(out.find(says), std::string::npos) << out;
    }
    // There is no fixture class here to clean up, so the shared list and directory are put back by
    // hand for the tests that follow.
    fontMaker().fontList.clear();
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
}

// The counterpart of the zero-width space: any drawable size earns a frame, and a width of 2
// becomes a texture width of 1. The text has no common line, and the glyph is read all the same.
TEST(FontReading, SpaceWithASizeGetsAFrame) {
    BitmapFont f = parseFont({"page id=0 file=p.png",
                              "char id=32 x=3 y=4 width=2 height=2 xoffset=0 yoffset=0 "
                              "xadvance=5 page=0"},
                             "test");
    ASSERT_TRUE(f.sprites.count(' '));
    EXPECT_EQ(f.spritesheets.at(0).frames.at(0).textureRect.width, 1);
    EXPECT_EQ(f.spritesheets.at(0).frames.at(0).sourceW, 2);
}

TEST(FontMaker, InitLoadsTheListOnceByNameAndFallsBackToDefault) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    FontMaker& fm = fontMaker();
    fm.init();
    for (const char* name : {"default", "booter_30", "booter_40", "booter_55", "booter_100"})
        ASSERT_TRUE(fm.fontList.count(name)) << name;
    // These copies keep both fonts alive and serve as the identities that the later lookups are
    // compared with.
    auto def = fm.fontList.at("default"), b30 = fm.fontList.at("booter_30");
    EXPECT_NE(def, b30) << "two independent fonts from one file";
    EXPECT_NE(def->spritesheets.at(0).sheet, b30->spritesheets.at(0).sheet);
    EXPECT_EQ(def->chars.size(), b30->chars.size());

    // The name is taken, so the call leaves the registered font in place even though it gives a
    // different file.
    fm.loadFont("booter_30", "art/fonts/booter_100.fnt");
    EXPECT_EQ(fm.fontList.at("booter_30"), b30);
    EXPECT_EQ(fm.font("no such font"), def);
    EXPECT_EQ(fm.newText("x", {"no such font"})->font(), def);

    // The count is taken after the calls above, so just the failed load is measured: one line, and
    // no entry under the name.
    int before = engine::consoleLineCount();
    fm.loadFont("missing", "art/fonts/missing.fnt");
    EXPECT_EQ(engine::consoleLineCount() - before, 1);
    EXPECT_FALSE(fm.fontList.count("missing"));
}

TEST(FontMaker, GeneratedPagesAreTransparentBehindTheGlyphs) {
    for (const char* page : {"art/fonts/booter_30_0.png", "art/fonts/booter_100_0.png"}) {
        SDL_Surface* s = IMG_Load((std::string(QUILL_DEFAULT_RESOURCES) + "/" + page).c_str());
        ASSERT_NE(s, nullptr) << page;
        // A PNG can load in various pixel layouts, such as a palette. After conversion each pixel
        // is four bytes, which is what makes the Uint32 read of the first pixel, the top left
        // corner, valid.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        Uint8 r, g, b, a;
        SDL_GetRGBA(*static_cast<Uint32*>(rgba->pixels), rgba->format, &r, &g, &b, &a);
        EXPECT_EQ(a, 0) << page << ": the corner holds no glyph";
        // The conversion returns a new surface, so both have to be freed.
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
}
