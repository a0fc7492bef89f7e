#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/log.h"
#include "engine/text_render.h"
#include "runtime_fixture.h"

using namespace engine;

using DisplayTest = RuntimeTest;

TEST_F(DisplayTest, ReferencePointKeepsTheObjectInPlace) {
    auto r = newRect(&rt->stage(), 100, 200, 40, 20);  // centre at (120, 210)
    EXPECT_DOUBLE_EQ(r->x, 120);
    r->setReferencePoint(ReferencePoint::TopLeft);
    EXPECT_DOUBLE_EQ(r->x, 100);
    EXPECT_DOUBLE_EQ(r->y, 200);
    Bounds b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 100);
    EXPECT_DOUBLE_EQ(b.yMax, 220);
    // Scaling turns about the reference point: the top-left corner stays.
    r->xScale = 2;
    b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 100);
    EXPECT_DOUBLE_EQ(b.xMax, 180);
    // Negative scale mirrors about it.
    r->xScale = -1;
    b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 60);
    EXPECT_DOUBLE_EQ(b.xMax, 100);
    r->xScale = 1;
    r->setReferencePoint(ReferencePoint::BottomRight);
    EXPECT_DOUBLE_EQ(r->x, 140);
    EXPECT_DOUBLE_EQ(r->y, 220);
    r->rotation = 90;  // about the bottom-right corner
    b = r->contentBounds();
    EXPECT_NEAR(b.xMin, 140, 1e-9);
    EXPECT_NEAR(b.yMin, 180, 1e-9);
}

TEST_F(DisplayTest, GroupsInsertReorderAndBoundsLeaveOutHiddenChildren) {
    auto g = newGroup(&rt->stage());
    auto a = newRect(g.get(), 0, 0, 10, 10);
    auto b = newRect(g.get(), 100, 100, 10, 10);
    auto c = std::make_shared<CircleObject>(5);
    g->insert(1, c);  // at the back
    EXPECT_EQ(g->indexOf(c.get()), 0);
    a->toFront();
    EXPECT_EQ(g->indexOf(a.get()), 2);
    a->toBack();
    EXPECT_EQ(g->indexOf(a.get()), 0);
    g->x = 50;
    Bounds bb = g->contentBounds();
    EXPECT_DOUBLE_EQ(bb.xMin, 45);   // the circle at the origin, radius 5
    EXPECT_DOUBLE_EQ(bb.xMax, 160);  // b's right edge
    b->isVisible = false;
    EXPECT_DOUBLE_EQ(g->contentBounds().xMax, 60);
    EXPECT_DOUBLE_EQ(g->width(), 15);
    // Moving a child into another group takes it out of the first.
    auto other = newGroup(&rt->stage());
    other->insert(a);
    EXPECT_EQ(g->numChildren(), 2);
    EXPECT_EQ(a->parent(), other.get());
}

// Bringing a run of children to the front in one pass ends as toFront on each in turn.
TEST_F(DisplayTest, ToFrontInOrderIsToFrontOnEachInTurn) {
    struct Case {
        const char* what;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"all, reversed", {4, 3, 2, 1, 0}},
        {"some", {3, 1}},
        {"one named twice", {2, 0, 2}},
        {"none", {}},
    };
    for (const Case& c : cases) {
        auto oneByOne = newGroup(&rt->stage()), inOnePass = newGroup(&rt->stage());
        std::vector<DisplayPtr> a, b;
        for (int i = 0; i < 5; ++i) {
            a.push_back(newRect(oneByOne.get(), i, 0, 1, 1));
            b.push_back(newRect(inOnePass.get(), i, 0, 1, 1));
        }
        std::vector<const DisplayObject*> order;
        for (int i : c.order) {
            a[i]->toFront();
            order.push_back(b[i].get());
        }
        auto stranger = newRect(nullptr, 0, 0, 1, 1);
        order.push_back(stranger.get());  // not a child: left out
        inOnePass->toFrontInOrder(order);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(oneByOne->indexOf(a[i].get()), inOnePass->indexOf(b[i].get())) << c.what;
    }
}

TEST_F(DisplayTest, MissingImageIsSkippedWithOneLine) {
    int before = consoleLineCount();
    auto img = newImage(&rt->stage(), "art/none/such.png");
    EXPECT_FALSE(img->loaded());
    EXPECT_EQ(consoleLineCount(), before + 1);
    EXPECT_EQ(img->width(), 0);
    // Drawing it is harmless.
    SDL_Surface* s = rt->captureContent();
    ASSERT_NE(s, nullptr);
    SDL_FreeSurface(s);
}

// Measuring never draws a one-line text and remembers what it measured: the size must still be
// that of the text drawn, and another text, face or size must not get a remembered one.
TEST_F(DisplayTest, MeasuredTextIsTheSizeOfTheTextDrawnForEveryFaceSizeAndText) {
    const std::string sans = textFontFile(kSystemFont, "a"),
                      bold = textFontFile(kSystemFontBold, "a");
    const std::string zh = textFontFile(kSystemFont, "龙");
    struct Case {
        std::string file;
        double size;
        std::string text;
        double wrap;
    } cases[] = {
        {bold, 26, "Achievement unlocked", 0},
        {sans, 20, "CgkI-abc_123", 0},
        {sans, 20, "CgkI-abc_124", 0},
        {bold, 20, "CgkI-abc_123", 0},
        {sans, 21, "CgkI-abc_123", 0},
        {sans, 30, "  spaces around  ", 0},
        {sans, 30, "tab\there", 0},
        {sans, 30, "bad \xff\xfe bytes", 0},
        {zh, 30, "龙 1", 0},
        {sans, 24, "two\nlines", 0},
        {sans, 24, "a line long enough to be wrapped in two", 120},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            auto [w, h] = measureText(c.file, c.size, c.text, c.wrap);
            auto drawn = rasteriseText(c.file, c.size, c.text, c.wrap, 1);
            ASSERT_NE(drawn, nullptr) << c.text;
            EXPECT_EQ(w, drawn->w) << c.text << " at " << c.size << " pass " << pass;
            EXPECT_EQ(h, drawn->h) << c.text << " at " << c.size << " pass " << pass;
        }
    EXPECT_NE(measureText(sans, 20, "CgkI-abc_123", 0), measureText(bold, 20, "CgkI-abc_123", 0));
    EXPECT_NE(measureText(sans, 20, "CgkI-abc_123", 0), measureText(sans, 21, "CgkI-abc_123", 0));
    EXPECT_NE(measureText(sans, 20, "iii", 0), measureText(sans, 20, "WWW", 0));
    // A text object set to another text takes that text's size.
    auto t = newText(&rt->stage(), "iii", 0, 0, kSystemFont, 20);
    t->setText("WWW");
    EXPECT_EQ(t->width(), measureText(sans, 20, "WWW", 0).first);
}

TEST_F(DisplayTest, TextMeasuresAndGrowsWithItsContent) {
    auto t = newText(&rt->stage(), "Hi", 0, 0, kSystemFont, 30);
    double w = t->width();
    EXPECT_GT(w, 10);
    EXPECT_GT(t->height(), 20);
    t->setText("Hi there, squire");
    EXPECT_GT(t->width(), w * 3);
    auto zh = newText(&rt->stage(), "龙", 0, 0, "Booter-FiveFive", 30);
    EXPECT_NE(zh->fontFile().find("wqy"), std::string::npos);
    EXPECT_GT(zh->width(), 20);
}
