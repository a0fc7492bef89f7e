#include "engine/main_thread.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& fn : batch) fn();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

MainThreadQueue& mainThread() {
    // Kept for the life of the process: sounds released during exit still report their end.
    static auto* queue = new MainThreadQueue();
    return *queue;
}

}  // namespace engine
