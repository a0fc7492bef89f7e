#pragma once
// The one clock of the game. Real in play; virtual in tests and headless runs, where every frame
// advances by whole milliseconds that average 1000/fps (17, 17, 16 at 60 fps) so that thresholds
// fall on the same frames every run. Nothing else reads the system time, except the calendar
// (calendar.h) for dates.
#include <cstdint>

namespace engine {

class Clock {
  public:
    enum class Mode { Real, Virtual };
    Clock(Mode mode, int fps);

    Mode mode() const { return mode_; }
    // Milliseconds since the clock started, as of the current frame.
    uint64_t now() const { return now_; }
    // Moves to the next frame: virtual clocks step by 1/fps in whole ms, real clocks read
    // SDL's millisecond counter.
    void advanceFrame();
    // Virtual clocks only: moves the time on by ms (tests).
    void advanceBy(uint64_t ms);
    uint64_t frameCount() const { return frames_; }

  private:
    Mode mode_;
    uint64_t fps_;
    uint64_t now_ = 0;
    uint64_t start_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace engine
