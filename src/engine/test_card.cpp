/*
 * Puts a fixed set of shapes, a generated image, two texts and a swinging bar into one group on
 * the stage. The image is first written to the temporary folder and then loaded from there by the
 * same name. The swing keeps a reference to the runtime, which must outlive it.
 */
#include "engine/test_card.h"

#include <SDL_image.h>

#include "engine/files.h"
#include "engine/runtime.h"

namespace engine {

namespace {

// A checkered 128 x 128 image written to the temporary folder, so that the card needs no assets.
bool writeChecker(const std::string& name) {
    auto path = files::pathFor(name, files::Base::Temporary);
    if (!path) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < 128; ++y) {
        // Rows are reached through pitch, in bytes, because SDL may pad them.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 128; ++x) {
            // Squares of 16 pixels: (0, 0) sums to 0 and is dark, (16, 0) sums to 1 and is yellow.
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            row[x] = dark ? SDL_MapRGBA(s->format, 40, 40, 40, 255)
                          : SDL_MapRGBA(s->format, 250, 220, 60, 255);
        }
    }
    bool ok = IMG_SavePNG(s, path->c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

void showTestCard(Runtime& rt) {
    using L = TestCardLayout;
    Group& root = rt.stage();
    auto card = newGroup(&root);
    card->name = "test card";

    auto bg = newRect(card.get(), 0, 0, rt.contentWidth(), rt.contentHeight());
    bg->setFillColor({30, 40, 70});

    // The corner is the centre less half the size: 160 - 100 = 60 and 160 - 70 = 90.
    auto red = newRect(card.get(), L::kRedX - 100, L::kRedY - 70, 200, 140);
    red->setFillColor({220, 30, 30});
    red->strokeWidth = 6;
    red->setStrokeColor({255, 255, 255});

    auto green = newCircle(card.get(), L::kGreenX, L::kGreenY, 90);
    green->setFillColor({40, 200, 60});

    auto line = newLine(card.get(), 60, L::kBlueLineY, 580, L::kBlueLineY);
    line->strokeWidth = 8;
    line->setFillColor({60, 120, 255});

    // If the file cannot be written, the card appears without the image.
    if (writeChecker("test_card_checker.png")) {
        auto img = newImage(card.get(), "test_card_checker.png", files::Base::Temporary);
        img->x = L::kImageX;
        img->y = L::kImageY;
    }

    auto en = newText(card.get(), "Engine test card", 320, 640, kSystemFontBold, 36);
    en->setTextColor({255, 255, 255});
    auto zh = newText(card.get(), "引擎测试卡", 320, 700, kSystemFont, 36);
    zh->setTextColor({255, 230, 120});

    // A bar that swings for ever: the tween restarts itself when it completes.
    auto bar = newRect(card.get(), 220, 810, 200, 24);
    bar->setFillColor({240, 140, 20});
    std::weak_ptr<RectObject> weakBar = bar;
    // The function captures the pointer to itself, so it outlives this call; the bar's removal
    // callback empties it to break that cycle.
    auto swing = std::make_shared<std::function<void(double)>>();
    *swing = [&rt, weakBar, swing](double to) {
        auto b = weakBar.lock();
        if (!b) return;
        TweenOptions o;
        o.time = 1200;
        o.easing = Easing::InOutQuad;
        // Held weakly, so a waiting tween does not keep the function alive. The target alternates
        // between 30 and -30.
        std::weak_ptr<std::function<void(double)>> next = swing;
        o.onComplete = [next, to](DisplayObject&) {
            if (auto fn = next.lock()) (*fn)(to > 0 ? -30 : 30);
        };
        rt.transitionTo(b, {{Prop::Rotation, to}}, std::move(o));
    };
    (*swing)(30);
    bar->onRemove([swing] { *swing = nullptr; });
}

}  // namespace engine
