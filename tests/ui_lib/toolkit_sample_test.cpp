// The start screen's toolkit sample, driven by scripted touches and looked at on screen.
#include <gtest/gtest.h>

#include "ui_lib/fonts_fixture.h"
#include "ui_lib/toolkit_sample.h"

using engine::TouchPhase;
using ui_lib::ToolkitSample;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The pitch counts bytes, so the row is found on a byte pointer and only then read as 32-bit
// pixels. The surface must therefore have four bytes per pixel, and x and y must lie inside it, as
// neither is checked. Alpha is read but left out of the comparison.
Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    SDL_GetRGBA(reinterpret_cast<Uint32*>(row)[x], s->format, &r, &g, &b, &a);
    return {r, g, b};
}

class ToolkitSampleTest : public FontsTest {
  protected:
    void SetUp() override {
        FontsTest::SetUp();
        sample = ui_lib::showToolkitSample(*rt);
    }
    // Each call takes a new capture and frees it. Without one the test is marked failed and black
    // is returned, so the remaining checks still run.
    Rgb at(int x, int y) {
        SDL_Surface* s = rt->captureContent();
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        Rgb p = pixel(s, x, y);
        SDL_FreeSurface(s);
        return p;
    }
    std::shared_ptr<ToolkitSample> sample;
};

}  // namespace

TEST_F(ToolkitSampleTest, ButtonCountsPressesAndSliderShowsItsValue) {
    const double bx = ToolkitSample::kButtonX, by = ToolkitSample::kButtonY;
    // A spot of the button's fill away from its label.
    const int fx = static_cast<int>(bx) - 120, fy = static_cast<int>(by) - 30;
    EXPECT_EQ(at(fx, fy), (Rgb{70, 110, 200}));

    rt->input().queueTouch(TouchPhase::Began, 0, bx, by);
    frames(1);
    EXPECT_EQ(at(fx, fy), (Rgb{40, 60, 120})) << "the pressed look shows";
    rt->input().queueTouch(TouchPhase::Ended, 0, bx, by);
    frames(1);
    EXPECT_EQ(sample->pressCount, 1);
    EXPECT_EQ(sample->presses->text(), "Presses: 1");
    EXPECT_EQ(at(fx, fy), (Rgb{70, 110, 200}));

    const double sx = ToolkitSample::kSliderX, sy = ToolkitSample::kSliderY;
    rt->input().queueTouch(TouchPhase::Began, 0, sx, sy);
    // The expected 0.75 puts sx at the middle of the track: a half plus a quarter of the width.
    // All three touches are queued before a single frame runs.
    rt->input().queueTouch(TouchPhase::Moved, 0, sx + ToolkitSample::kSliderWidth / 4, sy + 30);
    rt->input().queueTouch(TouchPhase::Ended, 0, sx + ToolkitSample::kSliderWidth / 4, sy + 30);
    frames(1);
    EXPECT_EQ(sample->fraction, 0.75);
    EXPECT_EQ(sample->volume->text(), "Volume: 75%");
    // The knob is drawn where it went.
    EXPECT_EQ(at(static_cast<int>(sx + ToolkitSample::kSliderWidth / 4), static_cast<int>(sy)),
              (Rgb{255, 214, 90}));
}

TEST_F(ToolkitSampleTest, EveryFontDrawsOnTheScreen) {
    int drawn = 0;
    for (const auto& c : sample->root->children())
        if (auto t = std::dynamic_pointer_cast<bitmap_text::BitmapText>(c)) {
            EXPECT_GT(t->numChildren(), 0);
            ++drawn;
        }
    EXPECT_GE(drawn, 5);
    // The title's yellow shows inside the title's box.
    SDL_Surface* s = rt->captureContent();
    ASSERT_NE(s, nullptr);
    // The box holds 560 x 80 = 44800 pixels, so 2000 asks for under a twentieth of them. Only
    // exact matches count, so blended glyph edges add nothing.
    int yellow = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 40; x < 600; ++x)
            if (pixel(s, x, y) == (Rgb{255, 214, 90})) ++yellow;
    SDL_FreeSurface(s);
    EXPECT_GT(yellow, 2000);
}
