// Cost of sprites and masks: advancing 300 playing sprites a frame (the sprite step alone), and
// a rendered frame of 20 masked sprites against the same frame unmasked (both read back, as a
// screenshot is, so the GPU work is inside the figure).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "config.h"
#include "engine/runtime.h"
#include "engine/sprite_descriptor.h"

using namespace engine;

namespace {

void headless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    files::setResourceDir(QUILL_DEFAULT_RESOURCES);
}

}  // namespace

static void BM_SpriteStep(benchmark::State& state) {
    headless();
    Runtime rt(Runtime::headlessOptions(config::content()));
    SpriteFactory fire("art/player/new_fire_sprite_sheet");
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 300; ++i) {
        sprites.push_back(fire.newSprite(&rt.stage()));
        sprites.back()->play();
    }
    uint64_t now = 0;
    for (auto _ : state) {
        now += 17;
        Sprite::advanceAll(now);
    }
}
BENCHMARK(BM_SpriteStep)->Unit(benchmark::kMicrosecond);

static void BM_MaskedFrame(benchmark::State& state) {
    headless();
    Runtime rt(Runtime::headlessOptions(config::content()));
    SpriteFactory fire("art/player/HUD/mana_sprite/mana_sprite_sheet@0_5");
    auto mask = newMask("art/player/HUD/Mana_UI_Mask.png");
    for (int i = 0; i < 20; ++i) {
        auto s = fire.newSprite(&rt.stage());
        s->x = 30 + (i % 10) * 60;
        s->y = 300 + (i / 10) * 300;
        s->xScale = s->yScale = 2;
        s->play();
        if (state.range(0)) {
            s->mask = mask;
            s->maskY = 40;
        }
    }
    for (auto _ : state) {
        rt.step();
        SDL_FreeSurface(rt.captureContent());
    }
}
BENCHMARK(BM_MaskedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
