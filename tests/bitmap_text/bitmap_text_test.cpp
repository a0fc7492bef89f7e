// Laying out bitmap text: kerning, line feeds, wrapping, the block alignment and the setters.
#include <gtest/gtest.h>

#include <cmath>

#include "bitmap_text/font_maker.h"
#include "bitmap_text/font_parser.h"

using namespace bitmap_text;

namespace {

// lineHeight 20, base 15. A: 10 wide at xoffset 1, advance 11; V: 10 wide, advance 10; B: 8 wide
// at xoffset 1, advance 9, its top lower than A's. Kerning A then V is -2.
std::shared_ptr<const BitmapFont> testFont(bool spaceHasSprite) {
    std::vector<std::string> lines = {
        "common lineHeight=20 base=15",
        "page id=0 file=test.png",
        "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=3 xadvance=11 page=0",
        "char id=86 x=20 y=0 width=10 height=12 xoffset=0 yoffset=3 xadvance=10 page=0",
        "char id=66 x=40 y=0 width=8 height=10 xoffset=1 yoffset=5 xadvance=9 page=0",
        spaceHasSprite
            ? "char id=32 x=60 y=0 width=4 height=2 xoffset=0 yoffset=14 xadvance=5 page=0"
            : "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=15 xadvance=5 page=0",
        "kerning first=65 second=86 amount=-2",
    };
    auto f = std::make_shared<BitmapFont>(parseFont(lines, "test"));
    makeSheets(*f);
    return f;
}

std::shared_ptr<BitmapText> makeText(const std::string& s, std::optional<double> maxWidth = {},
                                     bool spaceHasSprite = false) {
    auto t = std::make_shared<BitmapText>();
    t->setFont(testFont(spaceHasSprite));
    t->maxWidth = maxWidth;
    t->setText(s);
    return t;
}

engine::Point at(const BitmapText& t, int i) {
    return {t.child(i)->x, t.child(i)->y};
}
double left(const BitmapText& t) {
    return t.contentLocalBounds().xMin;
}

}  // namespace

TEST(BitmapText, EmptyTextDrawsNothingAndAlignsNothing) {
    auto t = makeText("");
    EXPECT_EQ(t->numChildren(), 0);
    EXPECT_EQ(t->contentBounds().width(), 0);
    t->setAlign(Align::Center);
    EXPECT_EQ(t->yRef, 0);
    EXPECT_EQ(t->numChildren(), 0);
}

TEST(BitmapText, GlyphPlacesKerningAndLineFeeds) {
    struct Case {
        const char* text;
        int glyph;
        double x, y;
    };
    const Case cases[] = {
        {"A", 0, 1, -12},     // xoffset, yoffset - base
        {"AV", 1, 9, -12},    // 11 - 2 kerning
        {"AB", 1, 12, -10},   // no pair
        {"A V", 1, 14, -12},  // the space draws nothing but the pair still applies
        {"A\nB", 1, 1, 10},   // next line at pen 0, one line height lower
        {"A\nV", 1, -2, 8},   // pairs cross line feeds
        {"A\xC3\xA9"
         "B",
         1, 12, -10},  // bytes without a record take no room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = makeText(c.text);
        ASSERT_GT(t->numChildren(), c.glyph);
        EXPECT_EQ(at(*t, c.glyph).x, c.x);
        EXPECT_EQ(at(*t, c.glyph).y, c.y);
    }
}

TEST(BitmapText, WordWrap) {
    struct Case {
        const char* text;
        double maxWidth;
        bool spaceHasSprite;
        std::vector<engine::Point> glyphs;  // top-left corners in text order
    };
    const Case cases[] = {
        // The third word reaches past the width: only it moves down, to its own xoffset.
        {"AA AA AA", 60, false, {{1, -12}, {12, -12}, {28, -12}, {39, -12}, {1, 8}, {12, 8}}},
        // A word wider than the width leaves the first line empty.
        {"AAAA", 30, false, {{1, 8}, {12, 8}, {23, 8}, {34, 8}}},
        // The word fits but its space does not: it moves down with the space; the next word
        // wraps again from there.
        {"AA AA", 24, true, {{1, 8}, {12, 8}, {22, 19}, {1, 28}, {12, 28}}},
        // After a wrapped word, the next one keeps the advance of the space between them.
        {"AA AAA B", 55, false, {{1, -12}, {12, -12}, {1, 8}, {12, 8}, {23, 8}, {40, 10}}},
        // No width: no wrapping at all.
        {"AA AA AA", 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" at ") + std::to_string(c.maxWidth));
        auto t = c.maxWidth > 0 ? makeText(c.text, c.maxWidth, c.spaceHasSprite)
                                : makeText(c.text, std::nullopt);
        if (c.glyphs.empty()) {
            for (int i = 0; i < t->numChildren(); ++i) EXPECT_EQ(at(*t, i).y, -12);
            continue;
        }
        ASSERT_EQ(t->numChildren(), static_cast<int>(c.glyphs.size()));
        for (int i = 0; i < t->numChildren(); ++i) {
            EXPECT_EQ(at(*t, i).x, c.glyphs[i].x) << i;
            EXPECT_EQ(at(*t, i).y, c.glyphs[i].y) << i;
        }
    }
}

TEST(BitmapText, AlignmentShiftsTheWholeBlock) {
    auto t = makeText("AB\nA");  // W = 19: from 1 to 20
    const double w = 19;
    ASSERT_EQ(t->contentBounds().width(), w);
    t->setAlign(Align::Center);
    EXPECT_EQ(left(*t), 1 - std::floor(w / 2));
    EXPECT_EQ(at(*t, 2).x, 1 - 9) << "lines move together";
    t->setAlign(Align::Center);
    EXPECT_EQ(left(*t), 1 - 9) << "the same alignment again moves nothing";
    t->setAlign(Align::Left);
    EXPECT_EQ(left(*t), 1);
    t->setAlign(Align::Right);
    EXPECT_EQ(left(*t), 1 + w) << "the block lies right of the origin";
    t->setAlign("sideways");
    EXPECT_EQ(t->align(), Align::Left);
    EXPECT_EQ(left(*t), 1);

    // A layout keeps the stored alignment and shifts by the new width.
    t->setAlign("right");
    t->setText("A");
    EXPECT_EQ(t->align(), Align::Right);
    EXPECT_EQ(left(*t), 1 + 10);
}

TEST(BitmapText, CentreUsesTheWidthOnScreen) {
    auto parent = engine::newGroup();
    parent->xScale = parent->yScale = 1.5;
    auto t = makeText("AB");
    parent->insert(t);
    t->setAlign(Align::Center);
    t->setText("AB");
    EXPECT_EQ(left(*t), 1 - std::floor(1.5 * 19 / 2));
}

TEST(BitmapText, SettersLayOutAgainAndYRefKeepsItsLowest) {
    auto t = makeText("B");
    EXPECT_EQ(t->yRef, -10);
    t->setText("A");
    EXPECT_EQ(t->yRef, -12);
    t->setTextColor({255, 0, 0});
    EXPECT_EQ(t->child(0)->fillColor(), (engine::Color{255, 0, 0}));
    t->setText("B");
    EXPECT_EQ(t->yRef, -12);
    EXPECT_EQ(t->child(0)->fillColor(), (engine::Color{255, 0, 0}));

    // The wrap width waits for the next layout.
    t->setText("AA AA");
    t->maxWidth = 30;
    EXPECT_EQ(at(*t, 3).y, -12);
    t->setFont(t->font());
    EXPECT_EQ(at(*t, 3).y, 8);

    // Setting a font before any text lays nothing out.
    auto fresh = std::make_shared<BitmapText>();
    fresh->setFont(testFont(false));
    EXPECT_EQ(fresh->numChildren(), 0);
}

TEST(BitmapText, NumbersAsText) {
    const std::pair<double, const char*> cases[] = {
        {250, "250"},   {0.1 + 0.1 + 0.1, "0.3"}, {1.0 / 3, "0.33333333333333"},
        {-2.5, "-2.5"}, {1e15, "1e+15"},
    };
    for (auto [v, s] : cases) EXPECT_EQ(numberText(v), s);
    auto t = makeText("");
    t->setFont(testFont(false));
    t->setText(250.0);
    EXPECT_EQ(t->text(), "250");
}

TEST(BitmapText, NewTextTakesItsOptions) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    fontMaker().init();
    auto t = fontMaker().newText("Quill", {"booter_55", {10, 20, 30}, 200, "center"});
    EXPECT_EQ(t->font(), fontMaker().fontList.at("booter_55"));
    EXPECT_EQ(t->maxWidth, 200);
    EXPECT_EQ(t->align(), Align::Center);
    EXPECT_EQ(t->numChildren(), 5);
    EXPECT_EQ(t->child(0)->fillColor(), (engine::Color{10, 20, 30}));
    EXPECT_LT(t->yRef, 0);
    EXPECT_NEAR(t->contentLocalBounds().xMin, -t->width() / 2, 5);  // within an xoffset

    auto plain = fontMaker().newText();
    EXPECT_EQ(plain->font(), fontMaker().fontList.at("default"));
    EXPECT_EQ(plain->align(), Align::Left);
    EXPECT_EQ(plain->textColor(), (engine::Color{255, 255, 255}));
    EXPECT_EQ(fontMaker().newText(42.0)->text(), "42");
}
