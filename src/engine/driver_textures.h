#pragma once
// Textures laid out the way the software GL driver draws fastest. Its quick path for
// axis-aligned rectangles (a span copy with 8-bit blending in place of the per-pixel shader)
// takes only textures and targets stored as B8G8R8A8, and SDL's OpenGL renderer asks for
// R8G8B8A8 storage whatever pixel format it is given. These helpers make SDL textures and then
// give them storage of the same size in the BGRA order; the colours drawn are the same.
#include <SDL.h>

namespace engine::driver {

// Whether the renderer is SDL's desktop OpenGL one (the one these helpers lay textures out for).
bool isOpenGl(SDL_Renderer* r);

// A static texture of the surface's pixels (any format; converted as needed); null on failure.
SDL_Texture* texture(SDL_Renderer* r, SDL_Surface* s);
// The same with the colours multiplied by their opacity (the surface is left as it is).
SDL_Texture* premultipliedTexture(SDL_Renderer* r, SDL_Surface* s);
// A colour channel multiplied by an opacity, rounded to the nearest.
inline Uint8 timesOpacity(Uint8 channel, Uint8 opacity) {
    return static_cast<Uint8>((channel * opacity + 127) / 255);
}
// An ARGB8888 pixel (B, G, R, A in memory) with its colour multiplied by its opacity.
inline void premultiply(Uint8* px) {
    for (int i = 0; i < 3; ++i) px[i] = timesOpacity(px[i], px[3]);
}
// A static w x h texture whose pixels are given later, a band of rows at a time (fillRows),
// once it has its storage in the driver's order (giveStorage). The two are apart because each
// takes the driver a while for a large texture.
SDL_Texture* blankTexture(SDL_Renderer* r, int w, int h);
void giveStorage(SDL_Renderer* r, SDL_Texture* t, int w, int h);
// Rows y to y + rows of an ARGB8888 surface of the texture's size into the texture.
void fillRows(SDL_Texture* t, SDL_Surface* s, int y, int rows);
// A texture to draw into, w x h, its pixels undefined until cleared; null on failure.
SDL_Texture* target(SDL_Renderer* r, int w, int h);
// glFlush of the renderer's GL context (it hands the driver what was drawn so far), or null
// where the renderer is not OpenGL. Call SDL_RenderFlush first.
void (*flushFunction(SDL_Renderer* r))();

}  // namespace engine::driver
