#pragma once
// Timers on the game clock: a call after a delay, repeated a number of times (0 for ever),
// cancellable, pausable and resumable. Due timers fire once per frame at most, in the order
// they fall due.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using TimerId = uint64_t;

struct TimerEvent {
    TimerId id = 0;
    int count = 0;      // how many times this timer has fired, this call included
    uint64_t time = 0;  // the clock's time
};

class Timers {
  public:
    // delay in ms; iterations 0 repeats for ever. Returns an id that is never 0.
    TimerId performWithDelay(uint64_t now, double delayMs,
                             std::function<void(const TimerEvent&)> fn, int iterations = 1);
    bool cancel(TimerId id);  // false when the timer had ended or never existed
    // Pausing keeps the time left; resuming counts it from the resume time.
    bool pause(TimerId id, uint64_t now);
    bool resume(TimerId id, uint64_t now);
    bool active(TimerId id) const;
    // Fires what is due at now (called once a frame).
    void update(uint64_t now);
    void clear() { timers_.clear(); }
    size_t size() const { return timers_.size(); }

  private:
    struct Timer {
        TimerId id;
        double delay;
        double due;
        int iterations;
        int count = 0;
        bool paused = false;
        double left = 0;
        bool cancelled = false;
        std::function<void(const TimerEvent&)> fn;
    };
    std::vector<Timer> timers_;
    TimerId next_ = 1;
};

}  // namespace engine
