// Masks, colour offsets, gradients, saving an object to a file and the texture-memory figure,
// checked at known pixels of headless screenshots.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>
#include <functional>

#include "engine/capture.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime_fixture.h"
#include "engine/sprite.h"
#include "engine/texture_memory.h"

using namespace engine;

namespace {

using Rgb = std::array<int, 3>;

// Pictures are written to docs_, drawn by the runtime and read back from a screenshot. px() reads
// the latest screenshot and does not check that there is one, so shoot() must come first, and
// again after any change to the scene. shot_ is owned here and freed by the next shoot() or by
// TearDown().
class DrawingTest : public RuntimeTest {
  protected:
    // Writes a PNG into the documents folder: with alpha, or plain RGB as mask files come.
    void writePng(const std::string& name, int w, int h, std::function<SDL_Color(int, int)> px,
                  bool alpha = true) {
        // Both formats lay their bytes out as red, green, blue (and alpha) on any platform, which
        // lets the loop below write the channels one by one.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
            0, w, h, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                SDL_Color c = px(x, y);
                // Rows are stepped by pitch because SDL pads them to a multiple of four bytes: 90
                // pixels of plain RGB take 270 bytes, but the next row starts at 272.
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * (alpha ? 4 : 3);
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
                if (alpha) p[3] = c.a;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (docs_ / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    // Renders the stage and reads pixels of it.
    void shoot() {
        if (shot_) SDL_FreeSurface(shot_);
        shot_ = rt->captureContent();
        ASSERT_NE(shot_, nullptr);
    }
    Rgb px(int x, int y) const {
        Uint8 r, g, b, a;
        // pitch counts bytes while the pixels are read as 32-bit values, hence the division by 4.
        // This holds only for a screenshot with four bytes per pixel.
        Uint32 v = static_cast<Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + x];
        SDL_GetRGBA(v, shot_->format, &r, &g, &b, &a);
        return {r, g, b};
    }
    void TearDown() override {
        if (shot_) SDL_FreeSurface(shot_);
        RuntimeTest::TearDown();
    }
    SDL_Surface* shot_ = nullptr;
};

// Compares channel by channel. The tolerance takes up the rounding of blending and scaling;
// callers narrow it to 3 or widen it to 8 where the expected figures call for it.
void expectNear(const Rgb& got, const Rgb& want, int tolerance = 6) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

TEST_F(DrawingTest, MaskShowsWhiteHidesBlackAndEverythingOutside) {
    // A 90 x 90 grey mask without alpha: white, mid grey and black columns of 30.
    writePng(
        "mask.png", 90, 90,
        [](int x, int) {
            Uint8 v = x < 30 ? 255 : x < 60 ? 128 : 0;
            return SDL_Color{v, v, v, 255};
        },
        false);
    auto group = newGroup(&rt->stage());
    group->x = 320;
    group->y = 480;
    // Reaches 150 from the group's centre, far beyond the 45 of the unscaled mask, so a black
    // pixel outside the mask is the mask's doing and not the rectangle's edge.
    newRect(group.get(), -150, -150, 300, 300)->setFillColor(Color::rgb(255, 0, 0));
    group->mask = newMask("mask.png", files::Base::Documents);
    ASSERT_TRUE(group->mask->ok);

    // The mask's offset and scale, the screen pixel to read, and the red expected there over the
    // black background.
    struct Case {
        const char* what;
        double maskX, maskY, scaleX, scaleY;
        int x, y;
        int red;
    };
    // The mask is centred on the group at (320, 480), so its white, grey and black columns cover x
    // 275 to 305, 305 to 335 and 335 to 365. Moved by 100, white covers 375 to 405 and the pixel
    // at 390 is inside it. Scaled by 2, white covers 230 to 290, which holds 260, and black covers
    // 350 to 410, which holds 380.
    const Case cases[] = {
        {"white column shows", 0, 0, 1, 1, 320 - 30, 480, 255},
        // Half let through, not darkened twice.
        {"grey column shows half", 0, 0, 1, 1, 320, 480, 128},
        {"black column hides", 0, 0, 1, 1, 320 + 30, 480, 0},
        {"outside the mask hides", 0, 0, 1, 1, 320 - 30, 480 - 60, 0},
        {"moved mask", 100, 0, 1, 1, 320 + 100 - 30, 480, 255},
        {"moved mask leaves its old place", 100, 0, 1, 1, 320 - 30, 480, 0},
        {"scaled mask", 0, 0, 2, 2, 320 - 60, 480 - 80, 255},
        {"scaled mask hides farther out", 0, 0, 2, 2, 320 + 60, 480, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        group->maskX = c.maskX;
        group->maskY = c.maskY;
        group->maskScaleX = c.scaleX;
        group->maskScaleY = c.scaleY;
        shoot();
        expectNear(px(c.x, c.y), {c.red, 0, 0});
    }

    // The mask turns with its object: rotated by 90 degrees, the white third is on top.
    group->maskX = group->maskY = 0;
    group->maskScaleX = group->maskScaleY = 1;
    group->rotation = 90;
    shoot();
    expectNear(px(320, 480 - 30), {255, 0, 0});
    expectNear(px(320, 480 + 30), {0, 0, 0});
    // After the turn this point is 30 below the centre in the mask's own terms, which is still in
    // its grey middle column.
    expectNear(px(320 - 30, 480), {128, 0, 0});
}

TEST_F(DrawingTest, PicturesAndMasksKeepTheirColoursWhetherTheFileHasAlphaOrNot) {
    // Red on the left half, blue on the right; as a mask, red lets through its luminance (76 of
    // 255) and blue much less (29), so a picture with red and blue mixed up shows at once.
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "file with alpha" : "file without alpha");
        const std::string name = alpha ? "rb_alpha.png" : "rb_plain.png";
        writePng(
            name, 40, 40,
            [](int x, int) {
                return x < 20 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
            },
            alpha);
        auto img = newImage(&rt->stage(), name, files::Base::Documents);
        img->x = 100;
        img->y = 100;
        auto group = newGroup(&rt->stage());
        group->x = 300;
        group->y = 100;
        newRect(group.get(), -20, -20, 40, 40)->setFillColor(Color::rgb(255, 255, 255));
        group->mask = newMask(name, files::Base::Documents);
        ASSERT_TRUE(group->mask->ok);
        shoot();
        expectNear(px(90, 100), {255, 0, 0});
        expectNear(px(110, 100), {0, 0, 255});
        // The white rectangle takes the mask's luminance in every channel: 0.299 x 255 = 76 for
        // red, and 0.114 x 255 = 29 for blue below.
        expectNear(px(290, 100), {76, 76, 76});
        expectNear(px(310, 100), {29, 29, 29});
        // Both go before the next round, which puts its own objects in the same places.
        img->removeSelf();
        group->removeSelf();
    }
}

TEST_F(DrawingTest, ColourOffsetsAddAfterTheTintOnImagesAndSprites) {
    // Grey on the left half, clear on the right: the offset must leave the clear half alone.
    writePng("grey.png", 40, 40, [](int x, int) {
        return x < 20 ? SDL_Color{100, 100, 100, 255} : SDL_Color{0, 0, 0, 0};
    });
    auto img = newImage(&rt->stage(), "grey.png", files::Base::Documents);
    img->x = 100;
    img->y = 100;
    img->colorOffset = Color::rgb(100, -50, 0, 0);
    auto tinted = newImage(&rt->stage(), "grey.png", files::Base::Documents);
    tinted->x = 200;
    tinted->y = 100;
    tinted->setFillColor(Color::rgb(128, 255, 255));
    // Were the offset added before the tint, red would come to (100 + 100) x 128 / 255 = 100
    // instead of the 150 expected below.
    tinted->colorOffset = Color::rgb(100, 0, 0, 0);
    auto faded = newImage(&rt->stage(), "grey.png", files::Base::Documents);
    faded->x = 300;
    faded->y = 100;
    faded->alpha = 0.5;
    faded->colorOffset = Color::rgb(100, 0, 0, 0);

    std::vector<SpriteFrame> frames = {{"grey-1", {0, 0, 40, 40}, 0, 0, 40, 40, false}};
    auto sheet = std::make_shared<SpriteSheet>("grey.png", frames, files::Base::Documents);
    auto sprite = newSprite(&rt->stage(), std::make_shared<SpriteSet>(sheet, 1, 1));
    sprite->x = 400;
    sprite->y = 100;
    sprite->colorOffset = Color::rgb(0, 0, 120, 0);

    shoot();
    // 100 + 100, 100 - 50 and 100 + 0: an offset may also take colour away.
    expectNear(px(90, 100), {200, 50, 100});
    expectNear(px(110, 100), {0, 0, 0});
    expectNear(px(190, 100), {150, 100, 100});  // 100 x 128 / 255 + 100
    expectNear(px(290, 100), {100, 50, 50});    // (100 + 100) x 0.5 over black
    expectNear(px(390, 100), {100, 100, 220});
    expectNear(px(410, 100), {0, 0, 0});
}

TEST_F(DrawingTest, SeeThroughPicturesAndShapesShowWhatIsUnderThemByTheirOpacity) {
    // A half-clear orange picture over white (grey where it is added), and a see-through blue
    // rectangle: what shows is the colour times its opacity plus what is under it times the
    // rest, however the picture is faded or tinted.
    writePng("half.png", 40, 40, [](int, int) { return SDL_Color{200, 100, 50, 128}; });
    newRect(&rt->stage(), 0, 0, 640, 200)->setFillColor(Color::rgb(255, 255, 255));
    // Over white every channel is already at 255 and an added picture could not be seen, so that
    // case gets grey under it.
    newRect(&rt->stage(), 480, 0, 160, 200)->setFillColor(Color::rgb(100, 100, 100));
    struct Case {
        const char* what;
        double x;
        std::function<void(ImageObject&)> set;
        Rgb want;
    };
    // The picture's opacity is 128 / 255, about 0.502. Plain, its red gives 200 x 0.502 + 255 x
    // 0.498 = 227. Fading by half leaves an opacity of 0.251, so more white shows and red is 241.
    // Adding keeps all of the grey underneath: 100 + 200 x 0.502 = 200.
    const Case cases[] = {
        {"plain", 100, [](ImageObject&) {}, {227, 177, 152}},
        {"faded to half", 200, [](ImageObject& i) { i.alpha = 0.5; }, {241, 216, 203}},
        {"tinted",
         300,
         [](ImageObject& i) { i.setFillColor(Color::rgb(128, 255, 255)); },
         {177, 177, 152}},
        {"added", 560, [](ImageObject& i) { i.blendMode = BlendMode::Add; }, {200, 150, 125}},
    };
    // All the pictures share one file and one screenshot, so a setting that leaked from one to the
    // next would show.
    for (const Case& c : cases) {
        auto img = newImage(&rt->stage(), "half.png", files::Base::Documents);
        img->x = c.x;
        img->y = 100;
        c.set(*img);
    }
    newRect(&rt->stage(), 380, 80, 40, 40)->setFillColor(Color::rgb(0, 0, 255, 64));
    shoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectNear(px(static_cast<int>(c.x), 100), c.want, 3);
    }
    // Blue at 64 / 255 leaves 255 - 64 = 191 of the white's red and green, while blue stays at
    // 255.
    expectNear(px(400, 100), {191, 191, 255}, 3);
}

TEST_F(DrawingTest, TrimmedFramesSitAtTheirOffsetAndSpritesAtTheArtsReference) {
    // A 40 x 40 frame whose 20 x 20 picture was trimmed to its top-right quarter.
    writePng("quarter.png", 20, 20, [](int, int) { return SDL_Color{200, 200, 200, 255}; });
    std::vector<SpriteFrame> frames = {{"q-1", {0, 0, 20, 20}, 20, 0, 40, 40, true}};
    auto sheet = std::make_shared<SpriteSheet>("quarter.png", frames, files::Base::Documents);
    auto centred = newSprite(&rt->stage(), std::make_shared<SpriteSet>(sheet, 1, 1));
    centred->x = 100;
    centred->y = 100;
    // The same frame in a sequence exported with its reference at the frame's top-left corner:
    // the sprite's position is that corner.
    auto set = std::make_shared<SpriteSet>(sheet, 1, 1);
    // The reference is given from the frame's centre: half of 40 to the left and half of 40 up is
    // the top-left corner.
    set->add("q", 1, 1, 0, 0, Point{-20, -20});
    auto anchored = newSprite(&rt->stage(), set);
    anchored->x = 300;
    anchored->y = 100;
    // The width is that of the whole frame, not the 20 of the trimmed picture.
    EXPECT_DOUBLE_EQ(centred->width(), 40);
    shoot();
    // The frame spans 80 to 120 both ways, with its picture in x 100 to 120 and y 80 to 100. The
    // next two pixels are in the trimmed quarters to the left and below.
    expectNear(px(110, 90), {200, 200, 200});
    expectNear(px(90, 90), {0, 0, 0});
    expectNear(px(110, 110), {0, 0, 0});
    // Anchored at its corner, the frame spans x 300 to 340 and y 100 to 140, so the picture starts
    // at x 320 and the pixel at 310 is in the trimmed part.
    expectNear(px(330, 110), {200, 200, 200});
    expectNear(px(310, 110), {0, 0, 0});
}

TEST_F(DrawingTest, GradientRunsFromTopToBottomColour) {
    auto r = newRect(&rt->stage(), 100, 100, 100, 200);
    r->gradient = std::make_pair(Color::rgb(255, 0, 0), Color::rgb(0, 0, 255));
    auto turned = newRect(&rt->stage(), 300, 100, 100, 200);
    turned->gradient = std::make_pair(Color::rgb(255, 0, 0), Color::rgb(0, 0, 255));
    turned->rotation = 180;  // the gradient turns with the rectangle
    shoot();
    expectNear(px(150, 101), {254, 0, 1}, 8);
    // The rectangle's rows run from 100 to 300, so 200 is halfway and has half of each colour.
    expectNear(px(150, 200), {128, 0, 128}, 8);
    expectNear(px(150, 298), {1, 0, 254}, 8);
    expectNear(px(350, 101), {1, 0, 254}, 8);
    expectNear(px(350, 298), {254, 0, 1}, 8);
}

TEST_F(DrawingTest, SaveWritesTheObjectsBoundsAsPng) {
    auto group = newGroup(&rt->stage());
    group->x = 200;
    group->y = 300;
    newRect(group.get(), 0, 0, 50, 30)->setFillColor(Color::rgb(0, 255, 0));
    auto half = newRect(group.get(), 50, 0, 20, 30);
    half->setFillColor(Color::rgb(0, 0, 255));
    half->alpha = 0.5;
    newRect(&rt->stage(), 0, 0, 640, 960)->setFillColor(Color::rgb(255, 0, 0));  // not saved

    // The red rectangle lies over the group, so the file must come from drawing the group by
    // itself, not from cutting its area out of the screen.
    ASSERT_TRUE(saveDisplayObject(*group, "icon.png"));
    SDL_Surface* raw = IMG_Load((docs_ / "icon.png").string().c_str());
    ASSERT_NE(raw, nullptr);
    // The loader picks its own pixel format, so the picture is converted before its bytes are read
    // as red, green, blue and alpha.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // The bounds join both children: 50 + 20 wide and 30 high.
    EXPECT_EQ(s->w, 70);
    EXPECT_EQ(s->h, 30);
    auto at = [s](int x, int y) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(10, 10), (std::array<int, 4>{0, 255, 0, 255}));
    auto blue = at(60, 10);  // half-transparent blue stays blue, not darkened
    // A colour already multiplied by its opacity would read about 128 here.
    EXPECT_NEAR(blue[2], 255, 3);
    EXPECT_NEAR(blue[3], 128, 3);
    SDL_FreeSurface(s);

    int lines = consoleLineCount();
    // A group with nothing in it has no area to save: the call fails with one console line and
    // writes no file.
    EXPECT_FALSE(saveDisplayObject(*newGroup(&rt->stage()), "empty.png"));
    EXPECT_EQ(consoleLineCount(), lines + 1);
    EXPECT_FALSE(files::exists(docs_ / "empty.png"));
}

TEST_F(DrawingTest, TextureMemoryCountsEachFileOnceWhileInUse) {
    writePng("tile.png", 16, 8, [](int, int) { return SDL_Color{9, 9, 9, 255}; });
    size_t before = textureMemoryUsed();
    auto a = newImage(&rt->stage(), "tile.png", files::Base::Documents);
    // Four bytes for each pixel, 512 in all; the second image of the same file below adds nothing.
    EXPECT_EQ(textureMemoryUsed(), before + 16 * 8 * 4);
    auto b = newImage(&rt->stage(), "tile.png", files::Base::Documents);
    EXPECT_EQ(textureMemoryUsed(), before + 16 * 8 * 4);
    a->removeSelf();
    // The other image still uses the file, so the figure drops only when that one goes too.
    EXPECT_EQ(textureMemoryUsed(), before + 16 * 8 * 4);
    b->removeSelf();
    EXPECT_EQ(textureMemoryUsed(), before);
    auto text = newText(&rt->stage(), "Quillmoor", 100, 100, kSystemFont, 24);
    // Text takes texture memory as well. How much depends on the font, so only the growth is
    // checked, and then that all of it is given back.
    EXPECT_GT(textureMemoryUsed(), before);
    text->removeSelf();
    EXPECT_EQ(textureMemoryUsed(), before);
}

}  // namespace
