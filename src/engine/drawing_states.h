#pragma once
// The software GL driver builds the code for each way of drawing (a blend mode with a kind of
// texture, or none, into the window or into a texture, by its rectangle path or its triangle
// path) the first time it is asked for it, which takes it 6 to 50 ms. A texture whose sides are
// powers of two is sampled by other code than one whose width, height or both are not, so the
// pictures drawn come in those four shapes. In a window, every way the renderer draws is asked
// for once over the first frames (the splash), a few at a time, into pixels that are cleared
// before anything is shown; the frames in play then find them built.
#include <SDL.h>

#include <vector>

namespace engine {

class DrawingStates {
  public:
    explicit DrawingStates(SDL_Renderer* r);
    ~DrawingStates();
    DrawingStates(const DrawingStates&) = delete;
    DrawingStates& operator=(const DrawingStates&) = delete;

    // Draws the next few ways into the window's pixels (call before the frame's clear) and into
    // a small texture; false once every way has been drawn.
    bool buildNext();

  private:
    SDL_Renderer* r_;
    // Static textures as pictures are, one of each shape, then a target texture as masked
    // drawing makes.
    std::vector<SDL_Texture*> textures_;
    SDL_Texture* into_ = nullptr;  // the target drawn into
    int next_ = 0;
};

}  // namespace engine
