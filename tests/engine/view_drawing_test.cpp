// What the renderer leaves out and what it keeps ready: objects and groups wholly outside the
// view, or wholly under opaque pictures drawn above them, are not submitted, and come back as
// soon as they (or the groups around them) are placed into sight; pictures are decoded when they
// are made and let go after the frame that no longer shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/display.h"
#include "engine/drawing_states.h"
#include "engine/frame_stats.h"
#include "engine/render.h"
#include "engine/runtime_fixture.h"
#include "engine/texture_memory.h"

using namespace engine;

namespace {

class ViewDrawingTest : public RuntimeTest {
  protected:
    // Draws the content area; the geometry submitted for it.
    size_t shoot() {
        if (shot_) SDL_FreeSurface(shot_);
        shot_ = rt->captureContent();
        EXPECT_NE(shot_, nullptr);
        return rt->renderer()->drawCalls();
    }
    bool red(int x, int y) const {
        Uint8 r, g, b, a;
        Uint32 v = static_cast<Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + x];
        SDL_GetRGBA(v, shot_->format, &r, &g, &b, &a);
        return r > 200 && g < 50 && b < 50;
    }
    std::shared_ptr<RectObject> redRect(Group* parent, double left, double top, double w,
                                        double h) {
        auto r = newRect(parent, left, top, w, h);
        r->setFillColor(Color::rgb(255, 0, 0));
        return r;
    }
    void TearDown() override {
        if (shot_) SDL_FreeSurface(shot_);
        RuntimeTest::TearDown();
    }
    SDL_Surface* shot_ = nullptr;
};

TEST_F(ViewDrawingTest, OnlyWhatReachesIntoTheViewIsDrawnWhereverItIsMoved) {
    auto layer = newGroup(&rt->stage());
    redRect(layer.get(), 100, 100, 20, 20);
    std::vector<std::shared_ptr<RectObject>> below;
    for (int i = 0; i < 50; ++i) below.push_back(redRect(layer.get(), 10 + i * 12, 5000, 10, 10));
    auto far = newGroup(layer.get());
    far->y = -8000;
    auto inFar = redRect(far.get(), 300, 0, 10, 10);
    EXPECT_EQ(shoot(), 1u) << "the 50 rectangles below and the far group are skipped";
    EXPECT_TRUE(red(110, 110));

    below[0]->y = 305;  // moved into view by hand
    EXPECT_EQ(shoot(), 2u);
    EXPECT_TRUE(red(15, 305));
    layer->y = -4500;  // the layer scrolls: the row comes into view, the first two leave it
    EXPECT_EQ(shoot(), 49u);
    EXPECT_TRUE(red(10 + 5 * 12 + 5, 505));
    layer->y = 0;
    inFar->y = 8100;  // a child moved inside a group that lay outside
    EXPECT_EQ(shoot(), 3u);
    EXPECT_TRUE(red(305, 100));
}

TEST_F(ViewDrawingTest, WhatOnlyReachesTheEdgeIsStillDrawn) {
    struct Case {
        const char* what;
        double left, top, w, h, stroke;
        double groupX, groupRotation;  // the group the rectangle is in
        int x, y;                      // a pixel it covers inside the view
    };
    const Case cases[] = {
        {"across the left edge", -15, 400, 20, 20, 0, 0, 0, 2, 405},
        {"across the bottom edge", 300, 955, 20, 20, 0, 0, 0, 305, 958},
        {"outside, but its stroke reaches in", -14, 600, 10, 10, 12, 0, 0, 1, 605},
        {"outside unless its group turns", 10, 198, 20, 4, 0, 640, 180, 620, 200},
    };
    for (const Case& c : cases) {
        auto g = newGroup(&rt->stage());
        g->x = c.groupX;
        if (c.groupRotation != 0) {
            g->y = 400;
            g->setReferencePoint(0, 200);  // turns about (groupX, 200)
            g->x = c.groupX;
            g->y = 200;
            g->rotation = c.groupRotation;
        }
        auto r = redRect(g.get(), c.left, c.top, c.w, c.h);
        r->strokeWidth = c.stroke;
        r->setStrokeColor(Color::rgb(255, 0, 0));
        shoot();
        EXPECT_TRUE(red(c.x, c.y)) << c.what;
        g->removeSelf();
    }
}

TEST_F(ViewDrawingTest, PicturesAreDecodedWhenMadeAndLetGoAfterTheFrameThatDropsThem) {
    files::setResourceDir(config::defaultResourceDir());
    ASSERT_NE(rt->renderer(), nullptr);  // a renderer, as in a window
    rt->collectFrameStats();             // headless frames are then drawn
    const std::string path = "art/platforms/wood_1.png";
    auto file = files::pathFor(path, files::Base::Resource)->string();
    size_t before = textures::decodedBytes();
    auto plank = newImage(&rt->stage(), path);
    ImageInfo info = imageInfo(file);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(textures::decodedBytes(), before + size_t(info.width * info.height * 4))
        << "decoded before anything draws it";
    SDL_Texture* tex = textures::image(file);
    // Handed over within one frame (as a level's planks are to the next level's): kept.
    plank->removeSelf();
    plank = newImage(&rt->stage(), path);
    rt->step();
    EXPECT_EQ(textures::image(file), tex);
    plank->removeSelf();
    rt->step();
    EXPECT_EQ(textures::decodedBytes(), before) << "let go after a frame without it";
    // A holder keeps a picture ready for a screen that is not shown yet.
    auto held = holdImage(file);
    rt->step();
    EXPECT_EQ(textures::decodedBytes(), before + size_t(info.width * info.height * 4));
}

TEST_F(ViewDrawingTest, WhatOpaquePicturesAboveItCoverIsNotDrawnAndTheFrameIsTheSame) {
    files::setResourceDir(config::defaultResourceDir());
    ASSERT_NE(rt->renderer(), nullptr);
    // A wall of two opaque 512-point tiles meeting at x = 300.4 over a backdrop, as a level's
    // layers are; what is tested is a rectangle (or a group of two) in the backdrop.
    const std::string tile = "art/backgrounds/t1s1/dungeon_tile_1.png";
    const std::string holed = "art/platforms/wood_1.png";  // has transparent pixels
    struct Case {
        const char* what;
        double left, top, w, h;  // the backdrop's rectangle
        double tileAlpha, tileRotation;
        bool transparentTile, inGroup, hidden;
    };
    const Case cases[] = {
        {"under one tile", 60, 100, 100, 100, 1, 0, false, false, true},
        {"across the seam of two tiles", 250, 300, 100, 100, 1, 0, false, false, true},
        {"a group wholly under the wall", 60, 100, 400, 100, 1, 0, false, true, true},
        {"reaching past the wall's edge", 60, 500, 100, 40, 1, 0, false, false, false},
        {"under a half-transparent wall", 60, 100, 100, 100, 0.5, 0, false, false, false},
        {"under a turned wall", 200, 200, 40, 40, 1, 5, false, false, false},
        {"under a picture with holes", 60, 100, 100, 100, 1, 0, true, false, false},
    };
    for (const Case& c : cases) {
        auto backdrop = newGroup(&rt->stage());
        auto inner = c.inGroup ? newGroup(backdrop.get()) : backdrop;
        auto r = redRect(inner.get(), c.left, c.top, c.w, c.h);
        std::shared_ptr<RectObject> second;
        if (c.inGroup) second = redRect(inner.get(), c.left, c.top + 150, 50, 50);
        auto wall = newGroup(&rt->stage());
        for (double x : {300.4 - 256, 300.4 + 256}) {
            auto img = newImage(wall.get(), c.transparentTile ? holed : tile);
            if (!c.transparentTile) img->setSize(512, 512);
            img->x = x;
            img->y = 256.3;
            img->alpha = c.tileAlpha;
            img->rotation = c.tileRotation;
        }
        shoot();
        size_t calls = rt->renderer()->drawCalls();
        std::vector<Uint32> with(static_cast<Uint32*>(shot_->pixels),
                                 static_cast<Uint32*>(shot_->pixels) + shot_->h * shot_->pitch / 4);
        backdrop->isVisible = false;
        size_t without = shoot();
        size_t backdropCalls = c.inGroup ? 2 : 1;
        EXPECT_EQ(calls, c.hidden ? without : without + backdropCalls) << c.what;
        if (c.hidden) {
            std::vector<Uint32> alone(
                static_cast<Uint32*>(shot_->pixels),
                static_cast<Uint32*>(shot_->pixels) + shot_->h * shot_->pitch / 4);
            EXPECT_TRUE(with == alone) << c.what << ": the frame is not what it is without it";
        }
        // Nothing above it: drawn again.
        backdrop->isVisible = true;
        wall->isVisible = false;
        EXPECT_EQ(shoot(), backdropCalls) << c.what;
        EXPECT_TRUE(red(static_cast<int>(c.left) + 5, static_cast<int>(c.top) + 5)) << c.what;
        backdrop->removeSelf();
        wall->removeSelf();
    }
}

TEST_F(ViewDrawingTest, PicturesPartlyCoveredOrReachingFarOutShowTheSameTexels) {
    // A picture that an opaque one above covers for the most part is drawn only where it shows,
    // and one reaching far past the target's edge is cut to it before the driver gets it; the
    // pixels that show must be those of the picture drawn whole.
    files::setResourceDir(config::defaultResourceDir());
    ASSERT_NE(rt->renderer(), nullptr);
    const std::string tile = "art/backgrounds/t1s1/dungeon_tile_1.png";
    auto pixels = [&] {
        shoot();
        return std::vector<Uint32>(
            static_cast<Uint32*>(shot_->pixels),
            static_cast<Uint32*>(shot_->pixels) + shot_->h * shot_->pitch / 4);
    };
    const int stride = [&] {
        shoot();
        return shot_->pitch / 4;
    }();
    struct Case {
        const char* what;
        double left, top;  // of the 512-point picture
        double shift;      // where it is drawn whole for comparison (points further right)
        bool coverLeft;    // an opaque tile above covers its left 400 points
    };
    const Case cases[] = {
        {"most of it under an opaque tile", 20.3, 100.6, 0, true},
        {"reaching far past the left edge", -420.3, 100.6, 200, false},
        {"reaching far past the top", 30.3, -700.6, 0, false},
    };
    for (const Case& c : cases) {
        auto layer = newGroup(&rt->stage());
        auto img = newImage(layer.get(), tile);
        img->setSize(512, 512);
        img->x = c.left + 256;
        img->y = c.top + 256;
        std::shared_ptr<ImageObject> cover;
        if (c.coverLeft) {
            cover = newImage(layer.get(), tile);
            cover->setSize(400, 600);
            cover->x = c.left - 0.2 + 200;
            cover->y = 300;
        }
        auto shown = pixels();
        if (cover) cover->isVisible = false;
        img->x += c.shift;
        auto whole = pixels();
        int x0 = c.coverLeft ? static_cast<int>(c.left + 400) + 1 : 0;
        int mismatches = 0;
        for (int y = 0; y < shot_->h; ++y) {
            for (int x = x0; x + static_cast<int>(c.shift) < shot_->w; ++x) {
                size_t i = size_t(y) * size_t(stride);
                if (shown[i + size_t(x)] != whole[i + size_t(x) + size_t(c.shift)]) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.what;
        layer->removeSelf();
    }
}

TEST_F(ViewDrawingTest, AGradientReachingFarPastTheEdgesKeepsItsColours) {
    // A vertical gradient from red at y = -1500 to blue at y = 2500 (as the glows behind the
    // dragon reach): the rows that show carry the colours of those heights.
    auto layer = newGroup(&rt->stage());
    auto r = newRect(layer.get(), -1000, -1500, 3000, 4000);
    r->gradient = std::pair{Color::rgb(255, 0, 0), Color::rgb(0, 0, 255)};
    shoot();
    for (int y : {0, 300, 700, 959}) {
        double f = (y + 0.5 + 1500) / 4000;
        Uint8 red, green, blue, a;
        Uint32 v = static_cast<Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + 320];
        SDL_GetRGBA(v, shot_->format, &red, &green, &blue, &a);
        EXPECT_NEAR(red, 255 * (1 - f), 3) << "row " << y;
        EXPECT_NEAR(blue, 255 * f, 3) << "row " << y;
        EXPECT_EQ(green, 0) << "row " << y;
    }
    layer->removeSelf();
}

TEST_F(ViewDrawingTest, WhatChangesNoPixelIsNotSubmitted) {
    struct Case {
        const char* what;
        double w, h, opacity;
        bool add, gradientToNothing;
        size_t submitted;
    };
    const Case cases[] = {
        {"a rectangle at no opacity", 100, 100, 0, false, false, 0},
        {"an added rectangle at no opacity", 100, 100, 0, true, false, 0},
        {"a rectangle of no width", 0, 100, 1, false, false, 0},
        {"a gradient between two clear colours", 100, 100, 1, false, true, 0},
        {"a faint rectangle", 100, 100, 0.01, false, false, 1},
    };
    for (const Case& c : cases) {
        auto layer = newGroup(&rt->stage());
        auto r = newRect(layer.get(), 100, 100, c.w, c.h);
        r->setFillColor(Color::rgb(255, 0, 0, c.opacity * 255));
        if (c.add) r->blendMode = BlendMode::Add;
        if (c.gradientToNothing)
            r->gradient = std::pair{Color::rgb(255, 0, 0, 0), Color::rgb(0, 0, 255, 0)};
        EXPECT_EQ(shoot(), c.submitted) << c.what;
        layer->removeSelf();
    }
}

TEST_F(ViewDrawingTest, APictureShowsTheSameTexelsThoughOnlyItsShownPartIsDrawn) {
    // Pictures with wide clear margins, turned or not, scaled and mirrored, at a place between
    // pixels; the reference is the whole quad of the picture drawn through the drawing helpers.
    files::setResourceDir(config::defaultResourceDir());
    ASSERT_NE(rt->renderer(), nullptr);
    struct Case {
        const char* file;
        double rotation, xScale, yScale;
    };
    const Case cases[] = {
        {"art/player/weapons/lilknife.png", 30, 1, 1},
        {"art/platforms/wood_crumble.png", 147, 1.7, 1.7},
        {"art/player/weapons/lilknife.png", -70, -2.3, 1.4},
        {"art/player/weapons/lilknife.png", 0, 1, 1},
        {"art/player/leather/legs.png", 0, 1.28, -1.28},
        {"art/ui/swipe3.png", 0, -0.7, 2.5},
    };
    auto frame = [&] {
        shoot();
        return std::vector<Uint32>(
            static_cast<Uint32*>(shot_->pixels),
            static_cast<Uint32*>(shot_->pixels) + shot_->h * shot_->pitch / 4);
    };
    std::vector<std::vector<Uint32>> shown, whole;
    std::vector<std::shared_ptr<ImageObject>> pictures;
    for (const Case& c : cases) {
        auto img = newImage(&rt->stage(), c.file);
        img->x = 320.37;
        img->y = 480.61;
        img->rotation = c.rotation;
        img->xScale = c.xScale;
        img->yScale = c.yScale;
        img->isVisible = false;
        pictures.push_back(img);
    }
    for (auto& img : pictures) {
        img->isVisible = true;
        shown.push_back(frame());
        img->isVisible = false;
    }
    rt->renderer()->setCustomDraw(
        Kind::Image, [](Renderer& r, DisplayObject& obj, const Affine& t, double alpha) {
            auto& img = static_cast<ImageObject&>(obj);
            double w = img.width(), h = img.height();
            r.drawTexture(img.filePath(), nullptr, -w / 2, -h / 2, w / 2, h / 2, t,
                          toSdl(img.fillColor(), alpha), img.blendMode, img.colorOffset);
        });
    for (auto& img : pictures) {
        img->isVisible = true;
        whole.push_back(frame());
        img->isVisible = false;
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        int lit = 0, mismatches = 0;
        for (size_t p = 0; p < shown[i].size(); ++p) {
            if ((whole[i][p] & 0xffffff) != (whole[i][0] & 0xffffff)) ++lit;
            if (shown[i][p] != whole[i][p]) ++mismatches;
        }
        EXPECT_GT(lit, 200) << cases[i].file;
        // Pixel centres on a texel edge may fall either side of it.
        EXPECT_LE(mismatches, 4) << cases[i].file << " turned by " << cases[i].rotation
                                 << " scaled by " << cases[i].xScale << ", " << cases[i].yScale;
    }
}

TEST(FrameStatsTest, MeanP99AndWorst) {
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);
    struct Case {
        std::vector<double> ms;
        size_t frames;
        double mean, p99, worst;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{4}, 1, 4, 4, 4},
        {hundred, 100, 50.5, 99, 100},
        {{3, 1, 2}, 3, 2, 3, 3},
    };
    for (const Case& c : cases) {
        auto s = FrameStats::summarise(c.ms);
        EXPECT_EQ(s.frames, c.frames);
        EXPECT_DOUBLE_EQ(s.mean, c.mean);
        EXPECT_DOUBLE_EQ(s.p99, c.p99);
        EXPECT_DOUBLE_EQ(s.worst, c.worst);
    }
}

TEST(FrameStatsTest, TheBotsTimeIsTakenOffTheWorldAndLoadingFramesAreSummedApart) {
    FrameStats stats;
    const bool loads[] = {true, false, false, true, false};
    size_t frame = 0;
    stats.setLoadingCheck([&] { return loads[frame++]; });
    const double took[] = {50, 2, 3, 40, 4}, bot[] = {0, 1, 1, 0, 0};
    const double drew[] = {30, 5, 6, 9, 7};
    for (int i = 0; i < 5; ++i) {
        stats.addBot(bot[i], bot[i] / 2);
        stats.addWorld(took[i], took[i] / 2);
        stats.addRender(drew[i]);
    }
    EXPECT_EQ(stats.worldTimes(), (std::vector<double>{50, 1, 2, 40, 4}));
    EXPECT_DOUBLE_EQ(stats.bot().worst, 1);
    EXPECT_EQ(stats.playTimes(), (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(stats.playCpuTimes(), (std::vector<double>{0.5, 1, 2}));
    EXPECT_EQ(stats.loadingFrames(), (std::vector<size_t>{1, 4}));
    std::string report = stats.report();
    for (const char* line :
         {"frame-stats: bot ms over 5 frames: mean 0.400, p99 1.000, worst 1.000",
          "frame-stats: play ms over 3 frames: mean 2.333, p99 4.000, worst 4.000 "
          "(frame 5)",
          "frame-stats: loading ms over 2 frames: mean 45.000, p99 50.000, "
          "worst 50.000 (frames 1 4)",
          "frame-stats: play cpu ms over 3 frames: mean 1.167, p99 2.000, worst 2.000 "
          "(frame 5)",
          "frame-stats: loading cpu ms over 2 frames: mean 22.500, p99 25.000, worst 25.000\n",
          "frame-stats: render after splash ms over 5 frames: mean 11.400, p99 30.000, "
          "worst 30.000 (frame 1)",
          // World, bot and drawing together: 80, 7, 9, 49, 11.
          "frame-stats: whole frame after splash ms over 5 frames: mean 31.200, p99 80.000, "
          "worst 80.000 (frame 1)"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

// The splash's frames before the first load are left out of the whole frames, and a frame whose
// parts are each small but together the longest is the worst.
TEST(FrameStatsTest, TheWholeFrameAfterTheSplashAddsWorldBotAndDrawing) {
    FrameStats stats;
    const bool loads[] = {false, true, false, false};
    size_t frame = 0;
    stats.setLoadingCheck([&] { return loads[frame++]; });
    const double took[] = {90, 9, 10, 2}, bot[] = {0, 0, 6, 0}, drew[] = {40, 3, 4, 10};
    for (int i = 0; i < 4; ++i) {
        stats.addBot(bot[i], bot[i]);
        stats.addWorld(took[i], took[i]);
        stats.addRender(drew[i]);
    }
    std::string report = stats.report();
    EXPECT_EQ(report.find("waiting for pictures"), std::string::npos) << report;
    // 12, 14 and 12: neither the world nor the drawing of frame 3 is the longest of its kind.
    const char* line =
        "frame-stats: whole frame after splash ms over 3 frames: mean 12.667, p99 14.000, "
        "worst 14.000 (frame 3)";
    EXPECT_NE(report.find(line), std::string::npos) << report;
}

// Frames that only wait for pictures show nothing new: the player sees the frame before them
// for as long as they last, so they are told apart (those of the splash before the first load
// are not).
TEST(FrameStatsTest, TheFramesThatWaitForPicturesAfterTheSplashAreCounted) {
    FrameStats stats;
    const bool loads[] = {false, false, true, false, false, false, false, false, false};
    const bool waits[] = {true, false, false, true, true, true, false, true, false};
    size_t frame = 0;
    stats.setLoadingCheck([&] { return loads[frame++]; });
    for (bool wait : waits) {
        if (wait) stats.markWaiting();
        stats.addWorld(1, 1);
        stats.addRender(1);
    }
    const std::string report = stats.report();
    EXPECT_NE(report.find("frame-stats: waiting for pictures after splash: 4 frames (frames 4-6 "
                          "8)\n"),
              std::string::npos)
        << report;
}

}  // namespace

// Making a texture changes the driver's state behind the renderer's back (on the fixed pipeline
// it switches texturing off): a picture drawn after one is made (another capture's target, a
// picture decoded, a text's texture made earlier in the same frame) still shows its own pixels.
TEST_F(ViewDrawingTest, APictureDrawnAfterATextureIsMadeShowsItsPixels) {
    files::setResourceDir(config::defaultResourceDir());
    ASSERT_NE(rt->renderer(), nullptr);
    auto tile = newImage(&rt->stage(), "art/backgrounds/t1s1/dungeon_tile_1.png");
    tile->setSize(512, 512);
    tile->x = 320;
    tile->y = 600;
    auto tilePixels = [&] {
        std::vector<Uint32> px;
        for (int y = 350; y < 850; y += 7)
            for (int x = 70; x < 570; x += 7)
                px.push_back(static_cast<Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + x]);
        return px;
    };
    shoot();
    const std::vector<Uint32> first = tilePixels();
    ASSERT_FALSE(red(320, 600));
    struct Case {
        const char* what;
        std::function<DisplayPtr()> make;  // made before the shot, above the tile's rectangle
    };
    const Case cases[] = {
        {"another capture", [] { return DisplayPtr(); }},
        {"a picture decoded",
         [&] {
             auto p = newImage(&rt->stage(), "art/platforms/wood_1.png");
             p->x = 320;
             p->y = 100;
             return DisplayPtr(p);
         }},
        {"a text drawn before it in the frame",
         [&] {
             auto t = newText(&rt->stage(), "Quillmoor", 320, 100, "", 40);
             t->toBack();
             return DisplayPtr(t);
         }},
    };
    for (const Case& c : cases) {
        DisplayPtr made = c.make();
        shoot();
        EXPECT_TRUE(tilePixels() == first) << c.what;
        if (made) made->removeSelf();
    }
}

// The driver's drawing states built ahead (as a window does over its first frames) take one
// blend mode a step, leave the renderer drawing where it drew, and change no frame drawn after.
TEST_F(ViewDrawingTest, DrawingStatesBuiltAheadChangeNothingDrawnAfter) {
    ASSERT_NE(rt->renderer(), nullptr);
    auto rect = redRect(&rt->stage(), 100, 200, 300, 400);
    shoot();
    std::vector<Uint32> before(static_cast<Uint32*>(shot_->pixels),
                               static_cast<Uint32*>(shot_->pixels) + shot_->h * shot_->pitch / 4);
    SDL_Renderer* r = rt->renderer()->sdl();
    DrawingStates states(r);
    size_t steps = 1;
    while (states.buildNext()) ++steps;
    EXPECT_EQ(steps, Renderer::blendModes().size());
    EXPECT_FALSE(states.buildNext());
    EXPECT_EQ(SDL_GetRenderTarget(r), nullptr);
    shoot();
    std::vector<Uint32> after(static_cast<Uint32*>(shot_->pixels),
                              static_cast<Uint32*>(shot_->pixels) + shot_->h * shot_->pitch / 4);
    EXPECT_TRUE(before == after) << "a frame drawn after differs";
    EXPECT_TRUE(red(250, 400));
}

// A text at its own size shows the same glyphs wherever it is placed between pixels: a row or a
// column of them is never dropped or doubled where its edges fall on half a pixel.
TEST_F(ViewDrawingTest, ATextBetweenPixelsShowsEveryRowOfItsGlyphsOnce) {
    ASSERT_NE(rt->renderer(), nullptr);
    // The pixels of the smallest rectangle holding all that differs from the empty view.
    auto glyphs = [&](double x, double y, const std::string& text) {
        auto t = newText(&rt->stage(), text, x, y, "", 15);
        shoot();
        t->removeSelf();
        const Uint32* px = static_cast<Uint32*>(shot_->pixels);
        const int pitch = shot_->pitch / 4;
        const Uint32 empty = px[0];
        int x0 = shot_->w, y0 = shot_->h, x1 = -1, y1 = -1;
        for (int py = 0; py < shot_->h; ++py)
            for (int qx = 0; qx < shot_->w; ++qx)
                if (px[py * pitch + qx] != empty) {
                    x0 = std::min(x0, qx), x1 = std::max(x1, qx);
                    y0 = std::min(y0, py), y1 = std::max(y1, py);
                }
        std::vector<Uint32> block;
        for (int py = y0; py <= y1; ++py)
            for (int qx = x0; qx <= x1; ++qx) block.push_back(px[py * pitch + qx]);
        return std::make_pair(std::array<int, 2>{x1 - x0, y1 - y0}, block);
    };
    // Texts of even and odd sizes, so that their corners fall on whole and half pixels.
    for (const std::string text : {"Brisklake Games", "Lantern Ferry", "Mossback Derby 1"}) {
        const auto whole = glyphs(320, 200, text);
        ASSERT_GT(whole.first[1], 5) << text;
        for (double fx : {0.0, 0.25, 0.5, 0.75})
            for (double fy : {0.0, 0.25, 0.5, 0.75}) {
                const auto moved = glyphs(320 + fx, 200 + fy, text);
                EXPECT_EQ(moved.first, whole.first) << text << " at +" << fx << ", +" << fy;
                EXPECT_TRUE(moved.second == whole.second) << text << " at +" << fx << ", +" << fy;
            }
    }
}
