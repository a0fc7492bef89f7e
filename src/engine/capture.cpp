/*
 * Draws one object into a texture of its own, reads the pixels back, undoes the opacity
 * multiplication and writes them out as a PNG. The renderer's previous target is put back before
 * the file is written, and the surface and texture are freed on success and failure alike.
 */
#include "engine/capture.h"

#include <SDL_image.h>

#include <cmath>
#include <system_error>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace engine {

namespace {

// Pixels drawn over a clear target hold colour already multiplied by opacity; a PNG holds it
// plain.
void unpremultiply(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            // Alpha 0 would divide by zero and 255 would change nothing. Otherwise a stored 100 at
            // alpha 128 becomes 100 * 255 / 128 = 199.
            if (p[3] == 0 || p[3] == 255) continue;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min(255, p[c] * 255 / p[3]));
        }
    }
}

}  // namespace

bool saveDisplayObject(DisplayObject& obj, const std::string& name, files::Base base) {
    auto path = files::pathFor(name, base);
    if (!path) return false;
    Runtime* rt = Runtime::current();
    Renderer* r = rt ? rt->renderer() : nullptr;
    Bounds b = obj.contentBounds();
    if (!r || b.empty || obj.removed()) {
        console("display: nothing to save to " + name);
        return false;
    }
    // Rounding outwards keeps partly covered edge pixels: bounds from 10.4 to 20.6 start at 10 and
    // are 11 wide. A flat line still gets one pixel.
    int x0 = static_cast<int>(std::floor(b.xMin)), y0 = static_cast<int>(std::floor(b.yMin));
    int w = std::max(1, static_cast<int>(std::ceil(b.xMax)) - x0);
    int h = std::max(1, static_cast<int>(std::ceil(b.yMax)) - y0);
    SDL_Renderer* sr = r->sdl();
    SDL_Texture* target =
        SDL_CreateTexture(sr, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = target && s;
    if (ok) {
        SDL_Texture* previous = SDL_GetRenderTarget(sr);
        SDL_SetRenderTarget(sr, target);
        SDL_SetRenderDrawColor(sr, 0, 0, 0, 0);
        SDL_RenderClear(sr);
        Affine placed = obj.parent() ? obj.parent()->contentTransform() : Affine{};
        // The shift stands on the left, so it applies last and brings the corner x0, y0 to pixel
        // 0, 0.
        r->draw(obj, Affine{1, 0, 0, 1, double(-x0), double(-y0)} * placed);
        ok = SDL_RenderReadPixels(sr, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
        SDL_SetRenderTarget(sr, previous);
    }
    if (ok) {
        unpremultiply(s);
        auto part = *path;
        part += ".part";
        std::error_code ec;
        ok = IMG_SavePNG(s, part.string().c_str()) == 0;
        if (ok) files::fs::rename(part, *path, ec);
        if (!ok || ec) files::fs::remove(part, ec);
        ok = ok && !ec;
    }
    if (!ok) console("display: cannot save " + name + ": " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    if (target) SDL_DestroyTexture(target);
    return ok;
}

}  // namespace engine
