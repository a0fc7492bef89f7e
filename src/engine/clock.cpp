#include "engine/clock.h"

#include <SDL.h>

namespace engine {

Clock::Clock(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Real) start_ = SDL_GetTicks64();
}

void Clock::advanceFrame() {
    ++frames_;
    if (mode_ == Mode::Virtual) {
        now_ += (frames_ % 3 == 0) ? 16 : 17;
    } else {
        now_ = SDL_GetTicks64() - start_;
    }
}

void Clock::advanceBy(uint64_t ms) {
    if (mode_ == Mode::Virtual) now_ += ms;
}

}  // namespace engine
