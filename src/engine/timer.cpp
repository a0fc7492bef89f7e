/*
 * Keeps delayed and repeating calls in one list and fires those that are due when update() is
 * given the clock's time. Times come from the caller; nothing here reads a clock. Cancelled and
 * finished timers are only marked, and update() erases them at its end, so a cancel() from a
 * callback does not shift the list.
 */
#include "engine/timer.h"

#include <algorithm>

namespace engine {

TimerId Timers::performWithDelay(uint64_t now, double delayMs,
                                 std::function<void(const TimerEvent&)> fn, int iterations) {
    Timer t;
    t.id = next_++;
    t.delay = std::max(0.0, delayMs);
    t.due = static_cast<double>(now) + t.delay;
    // A negative count becomes 0, which repeats for ever.
    t.iterations = std::max(0, iterations);
    t.fn = std::move(fn);
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

bool Timers::cancel(TimerId id) {
    for (auto& t : timers_) {
        if (t.id == id && !t.cancelled) {
            t.cancelled = true;
            return true;
        }
    }
    return false;
}

bool Timers::pause(TimerId id, uint64_t now) {
    for (auto& t : timers_) {
        if (t.id == id && !t.cancelled && !t.paused) {
            t.paused = true;
            // Due at 500 and paused at 300 leaves 200; resumed at 1000, the timer is due at 1200.
            t.left = std::max(0.0, t.due - static_cast<double>(now));
            return true;
        }
    }
    return false;
}

bool Timers::resume(TimerId id, uint64_t now) {
    for (auto& t : timers_) {
        if (t.id == id && !t.cancelled && t.paused) {
            t.paused = false;
            t.due = static_cast<double>(now) + t.left;
            return true;
        }
    }
    return false;
}

bool Timers::active(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [id](const Timer& t) { return t.id == id && !t.cancelled; });
}

void Timers::update(uint64_t now) {
    // Timers made by a callback wait for the next frame.
    std::vector<TimerId> due;
    for (const auto& t : timers_) {
        if (!t.cancelled && !t.paused && t.due <= static_cast<double>(now)) due.push_back(t.id);
    }
    // Stable, so timers due at the same time fire in the order they were made.
    std::stable_sort(due.begin(), due.end(), [this](TimerId a, TimerId b) {
        auto find = [this](TimerId id) {
            return std::find_if(timers_.begin(), timers_.end(),
                                [id](const Timer& t) { return t.id == id; })
                ->due;
        };
        return find(a) < find(b);
    });
    for (TimerId id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const Timer& t) { return t.id == id; });
        // An earlier callback in this pass may have cancelled, paused or cleared it.
        if (it == timers_.end() || it->cancelled || it->paused) continue;
        ++it->count;
        TimerEvent e{it->id, it->count, now};
        bool last = it->iterations != 0 && it->count >= it->iterations;
        if (last) {
            // Marked before the call, so active() is already false inside the last callback.
            it->cancelled = true;
        } else {
            // Counted from the due time and not from now, so late frames add no drift: due at 100
            // with delay 100 and fired at 130, it is next due at 200. The floor of 1 moves a
            // zero-delay repeat on.
            it->due += std::max(1.0, it->delay);
        }
        auto fn = it->fn;  // the callback may add timers, which moves the vector
        fn(e);
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

}  // namespace engine
