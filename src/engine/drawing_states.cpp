#include "engine/drawing_states.h"

#include <array>

#include "engine/driver_textures.h"
#include "engine/render.h"

namespace engine {

namespace {
constexpr int kSide = 32;
// Sides a power of two or not: both, the width only, the height only, neither.
constexpr int kShapes[4][2] = {{32, 32}, {48, 32}, {32, 48}, {48, 48}};
}  // namespace

DrawingStates::DrawingStates(SDL_Renderer* r) : r_(r) {
    for (const auto& [w, h] : kShapes) {
        if (SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 160, 120, 160));
            if (SDL_Texture* t = driver::texture(r, s)) textures_.push_back(t);
            SDL_FreeSurface(s);
        }
    }
    // Masked drawing draws its target back unturned, by the rectangle path, whatever its shape.
    if (SDL_Texture* t = driver::target(r, kSide, kSide)) textures_.push_back(t);
    into_ = driver::target(r, kSide, kSide);
}

DrawingStates::~DrawingStates() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (into_) SDL_DestroyTexture(into_);
}

bool DrawingStates::buildNext() {
    const auto& modes = Renderer::blendModes();
    // One blend mode into both places a frame, with each kind of texture.
    const int total = static_cast<int>(modes.size());
    if (next_ >= total) return false;
    const SDL_BlendMode mode = modes[size_t(next_++)];
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    for (SDL_Texture* target : {static_cast<SDL_Texture*>(nullptr), into_}) {
        if (target && !into_) continue;
        SDL_SetRenderTarget(r_, target);
        // Each texture, then no texture at all (filled shapes).
        for (size_t i = 0; i <= textures_.size(); ++i) {
            SDL_Texture* tex = i < textures_.size() ? textures_[i] : nullptr;
            if (tex) {
                SDL_SetTextureBlendMode(tex, mode);
            } else {
                SDL_SetRenderDrawBlendMode(r_, mode);
            }
            // An axis-aligned rectangle (the quick path) and a turned one (the triangle path),
            // in plain white and tinted see-through.
            for (SDL_Color c : {SDL_Color{255, 255, 255, 255}, SDL_Color{180, 120, 60, 128}}) {
                const float s = kSide;
                std::array<SDL_Vertex, 4> straight = {{{{0, 0}, c, {0, 0}},
                                                       {{s, 0}, c, {1, 0}},
                                                       {{s, s}, c, {1, 1}},
                                                       {{0, s}, c, {0, 1}}}};
                std::array<SDL_Vertex, 4> turned = {{{{s / 2, 0}, c, {0, 0}},
                                                     {{s, s / 2}, c, {1, 0}},
                                                     {{s / 2, s}, c, {1, 1}},
                                                     {{0, s / 2}, c, {0, 1}}}};
                static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
                for (const auto* v : {&straight, &turned}) {
                    SDL_RenderGeometry(r_, tex, v->data(), 4, kQuad, 6);
                    SDL_RenderFlush(r_);
                    if (auto flush = driver::flushFunction(r_)) flush();
                }
            }
        }
    }
    for (SDL_Texture* tex : textures_) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r_, previous);
    return next_ < total;
}

}  // namespace engine
