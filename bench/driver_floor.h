#pragma once
// The least a frame can cost on the game's renderer: one opaque 640 x 960 texture (the whole
// content area) drawn a frame after the clear, presented, and timed up to a one-pixel read-back
// that waits for the driver's pixels, as the level frame's bench times its frames. The texture
// is laid out the way the game lays out its own (the driver's fast order).
#include <SDL.h>

#include <chrono>

#include "engine/driver_textures.h"
#include "engine/frame_stats.h"

namespace bench_floor {

class Floor {
  public:
    explicit Floor(SDL_Renderer* r) : r_(r) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        // Rows of shades, opaque: what a backdrop picture would be.
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                row[x] = 0xff000000u | Uint32((x * 255 / 639) << 16) | Uint32((y * 255 / 959) << 8);
        }
        t_ = engine::driver::texture(r, s);
        SDL_FreeSurface(s);
        if (t_) SDL_SetTextureBlendMode(t_, SDL_BLENDMODE_NONE);
    }
    ~Floor() {
        if (t_) SDL_DestroyTexture(t_);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;
    bool ready() const { return t_ != nullptr; }

    // One floor frame; its time in milliseconds.
    double frame() {
        auto t0 = std::chrono::steady_clock::now();
        backdrop();
        return finish(t0);
    }
    // The floor frame in two halves, for frames that draw more over its backdrop: the clear and
    // the backdrop, then the present and the read-back, which returns the milliseconds since t0.
    void backdrop() {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        SDL_RenderCopy(r_, t_, nullptr, nullptr);
    }
    double finish(std::chrono::steady_clock::time_point t0) {
        SDL_RenderPresent(r_);
        Uint32 pixel;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
            .count();
    }

  private:
    SDL_Renderer* r_;
    SDL_Texture* t_ = nullptr;
};

}  // namespace bench_floor
