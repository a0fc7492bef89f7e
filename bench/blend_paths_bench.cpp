// What the software GL driver's paths cost on the game's renderer, each over the driver's floor
// (driver_floor.h), measured frame by frame in turns so that a busy machine weighs on all alike:
// - 24 soft-edged 160 x 160 pictures over the backdrop (the whole content area once), drawn
//   straight or turned, blended as SDL blends (source alpha) or premultiplied (colours already
//   multiplied by their opacity, drawn with one and one minus source alpha);
// - 96 small pictures, all of one texture or of two textures in turn (a change of texture
//   between two draws).
// The driver fills a 64-pixel tile by its quick path when all that is drawn into it is
// axis-aligned rectangles, whatever the blending; a turned picture is triangles, and each tile it
// reaches is shaded pixel by pixel. Run with LP_NUM_THREADS=1 for one render thread.
// QUILL_BENCH_SHORT=1 draws a few frames only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "config.h"
#include "driver_floor.h"
#include "engine/driver_textures.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace {

constexpr int kSide = 160;

SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// A round picture, opaque inside and fading out over its rim, clear in its corners.
SDL_Texture* roundPicture(SDL_Renderer* r, int side, bool premultiplied, Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < side; ++x) {
            double dx = (x + 0.5) / side * 2 - 1, dy = (y + 0.5) / side * 2 - 1;
            double d = std::hypot(dx, dy);
            int a = d >= 1 ? 0 : d > 0.8 ? static_cast<int>((1 - d) / 0.2 * 255) : 255;
            int c[3] = {red, x * 255 / side, y * 255 / side};
            if (premultiplied)
                for (int& v : c) v = (v * a + 127) / 255;
            row[x] = Uint32(a) << 24 | Uint32(c[0]) << 16 | Uint32(c[1]) << 8 | Uint32(c[2]);
        }
    }
    SDL_Texture* t = engine::driver::texture(r, s);
    SDL_FreeSurface(s);
    return t;
}

// A quad of the whole texture, side x side, centred at (cx, cy) and turned by `turn` radians.
void quad(SDL_Renderer* r, SDL_Texture* tex, double cx, double cy, double side, double turn) {
    const double c = std::cos(turn), s = std::sin(turn), h = side / 2;
    const double corner[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const double x = corner[i][0], y = corner[i][1];
        v[i] = SDL_Vertex{
            {static_cast<float>(cx + x * c - y * s), static_cast<float>(cy + x * s + y * c)},
            SDL_Color{255, 255, 255, 255},
            {uv[i][0], uv[i][1]}};
    }
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, tex, v, 4, kQuad, 6);
}

struct Case {
    std::string name;
    bool turned = false;
    bool premultiplied = false;
    bool small = false;
    bool alternate = false;  // small pictures of two textures in turn
    std::vector<double> frames;
};

}  // namespace

static void BM_BlendPaths(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int kFrames = std::getenv("QUILL_BENCH_SHORT") ? 10 : 300;
    std::vector<Case> cases = {
        {"straight_blend", false, false},    {"straight_premultiplied", false, true},
        {"turned_blend", true, false},       {"turned_premultiplied", true, true},
        {"one_texture", false, false, true}, {"two_textures", false, false, true, true},
    };
    std::vector<double> floor;
    for (auto _ : state) {
        engine::Runtime rt(engine::Runtime::headlessOptions(config::content()));
        if (!rt.renderer()) {
            state.SkipWithError("no renderer");
            return;
        }
        SDL_Renderer* r = rt.renderer()->sdl();
        bench_floor::Floor floorFrame(r);
        SDL_Texture* straight = roundPicture(r, kSide, false, 200);
        SDL_Texture* premultiplied = roundPicture(r, kSide, true, 200);
        SDL_Texture* smallA = roundPicture(r, 16, false, 200);
        SDL_Texture* smallB = roundPicture(r, 16, false, 90);
        if (!floorFrame.ready() || !straight || !premultiplied || !smallA || !smallB) {
            state.SkipWithError("no texture");
            return;
        }
        SDL_SetTextureBlendMode(straight, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(premultiplied, premultipliedBlend());
        SDL_SetTextureBlendMode(smallA, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(smallB, SDL_BLENDMODE_BLEND);
        // The floor's backdrop, drawn first in every frame here too.
        auto frame = [&](Case& c) {
            using Clock = std::chrono::steady_clock;
            auto t0 = Clock::now();
            floorFrame.backdrop();
            if (c.small) {
                for (int i = 0; i < 96; ++i) {
                    SDL_Texture* tex = c.alternate && (i & 1) ? smallB : smallA;
                    quad(r, tex, 32 + (i % 8) * 80, 40 + (i / 8) * 80, 16, 0);
                }
            } else {
                SDL_Texture* tex = c.premultiplied ? premultiplied : straight;
                for (int i = 0; i < 24; ++i) {
                    const double turn = c.turned ? 0.3 + 0.03 * (i % 3) : 0;
                    quad(r, tex, kSide / 2 + (i % 4) * kSide, kSide / 2 + (i / 4) * kSide, kSide,
                         turn);
                }
            }
            c.frames.push_back(floorFrame.finish(t0));
        };
        for (int i = 0; i < kFrames; ++i) {
            floor.push_back(floorFrame.frame());
            for (Case& c : cases) frame(c);
        }
        for (SDL_Texture* t : {straight, premultiplied, smallA, smallB}) SDL_DestroyTexture(t);
    }
    auto f = engine::FrameStats::summarise(floor);
    state.counters["floor_mean_ms"] = f.mean;
    for (const Case& c : cases) {
        auto s = engine::FrameStats::summarise(c.frames);
        state.counters[c.name + "_over_floor_ms"] = s.mean - f.mean;
    }
}
BENCHMARK(BM_BlendPaths)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
