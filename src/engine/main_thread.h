#pragma once
// Work handed to the frame thread from other threads (network workers, audio callbacks).
// The runtime drains the queue once a frame, in the input-delivery step, so every result
// reaches game code on the one event thread.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    // Thread-safe: queues fn to run on the frame thread at the next drain.
    void post(std::function<void()> fn);
    // Frame thread only: runs everything queued before this call, in order. Work posted while
    // draining runs at the next drain.
    void drain();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

// The process's queue, drained by the runtime every frame.
MainThreadQueue& mainThread();

}  // namespace engine
