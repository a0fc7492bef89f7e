#include "engine/clock.h"

#include <SDL.h>

namespace engine {

Clock::Clock(Mode mode, int fps) : mode_(mode), fps_(fps > 0 ? fps : 1) {
    if (mode_ == Mode::Real) start_ = SDL_GetTicks64();
}

void Clock::advanceFrame() {
    ++frames_;
    if (mode_ == Mode::Virtual) {
        // Frame n ends at ceil(n * 1000 / fps) ms: at 60 fps the steps are 17, 17, 16.
        auto end = [this](uint64_t n) { return (n * 1000 + fps_ - 1) / fps_; };
        now_ += end(frames_) - end(frames_ - 1);
    } else {
        now_ = SDL_GetTicks64() - start_;
    }
}

void Clock::advanceBy(uint64_t ms) {
    if (mode_ == Mode::Virtual) now_ += ms;
}

}  // namespace engine
