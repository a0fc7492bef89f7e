#include "engine/driver_textures.h"

#include <SDL_opengl.h>

#include <cstring>

namespace engine::driver {

namespace {

// The GL functions are looked up through SDL at run time: the game does not link GL itself.
using TexImage2D = decltype(&glTexImage2D);
using PixelStorei = decltype(&glPixelStorei);
using GetError = decltype(&glGetError);

// Gives the texture (made as ARGB8888, which is B, G, R, A in memory) storage in that order
// with the given pixels (tightly packed rows) or none. False when the driver would not.
bool restore(SDL_Texture* t, int w, int h, const void* pixels) {
    float tw = 0, th = 0;
    if (SDL_GL_BindTexture(t, &tw, &th) != 0) return false;
    auto texImage = reinterpret_cast<TexImage2D>(SDL_GL_GetProcAddress("glTexImage2D"));
    auto pixelStore = reinterpret_cast<PixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"));
    auto getError = reinterpret_cast<GetError>(SDL_GL_GetProcAddress("glGetError"));
    // A rectangle texture (coordinates in texels) would mean a renderer set up otherwise.
    bool ok = texImage && pixelStore && getError && tw == 1.0f && th == 1.0f;
    if (ok) {
        while (getError() != GL_NO_ERROR) {
        }
        pixelStore(GL_UNPACK_ROW_LENGTH, 0);
        pixelStore(GL_UNPACK_ALIGNMENT, 4);
        // GL_RGBA unsized: the driver keeps the order it is given.
        texImage(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        ok = getError() == GL_NO_ERROR;
    }
    SDL_GL_UnbindTexture(t);
    return ok;
}

}  // namespace

bool isOpenGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strcmp(info.name, "opengl") == 0;
}

SDL_Texture* texture(SDL_Renderer* r, SDL_Surface* s) {
    if (!r || !s) return nullptr;
    if (!isOpenGl(r)) return SDL_CreateTextureFromSurface(r, s);
    SDL_Surface* bgra = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!bgra) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_LockSurface(bgra);
        bool tight = bgra->pitch == bgra->w * 4;
        if (!tight || !restore(t, bgra->w, bgra->h, bgra->pixels))
            SDL_UpdateTexture(t, nullptr, bgra->pixels, bgra->pitch);
        SDL_UnlockSurface(bgra);
    }
    if (bgra != s) SDL_FreeSurface(bgra);
    return t;
}

SDL_Texture* premultipliedTexture(SDL_Renderer* r, SDL_Surface* s) {
    if (!r || !s) return nullptr;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        Uint8* row = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < copy->w; ++x) premultiply(row + 4 * x);
    }
    SDL_UnlockSurface(copy);
    SDL_Texture* t = texture(r, copy);
    SDL_FreeSurface(copy);
    return t;
}

SDL_Texture* blankTexture(SDL_Renderer* r, int w, int h) {
    if (!r) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void giveStorage(SDL_Renderer* r, SDL_Texture* t, int w, int h) {
    if (isOpenGl(r)) restore(t, w, h, nullptr);
}

void fillRows(SDL_Texture* t, SDL_Surface* s, int y, int rows) {
    SDL_Rect band{0, y, s->w, rows};
    SDL_LockSurface(s);
    SDL_UpdateTexture(t, &band, static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch),
                      s->pitch);
    SDL_UnlockSurface(s);
}

void (*flushFunction(SDL_Renderer* r))() {
    if (!isOpenGl(r)) return nullptr;
    return reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
}

SDL_Texture* target(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t && isOpenGl(r)) restore(t, w, h, nullptr);
    return t;
}

}  // namespace engine::driver
