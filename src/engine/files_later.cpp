// The writer thread behind files::writeFileLater.
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/files_detail.h"

namespace engine::files {

namespace {

std::string keyOf(const fs::path& path) {
    return path.lexically_normal().string();
}

// Set once the writer has ended at exit: later writes are made at once.
std::atomic<bool> g_stopped{false};

// Files waiting to be written, and the one being written; read by the crash handler, which
// may take no lock.
std::atomic<int> g_outstanding{0};
std::atomic<long> g_writerThread{0};

void waitForWriterThenDie(int sig) {
    // The writer itself crashing cannot wait for itself.
    if (syscall(SYS_gettid) != g_writerThread.load()) {
        for (int ms = 0; ms < 2000 && g_outstanding.load() > 0; ++ms) {
            timespec one{0, 1000000};
            nanosleep(&one, nullptr);
        }
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

// Crash signals wait for the writer, unless something else (a sanitizer) already handles them.
void watchCrashes() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = waitForWriterThenDie;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(sig, &sa, nullptr);
    }
}

class Writer {
  public:
    Writer() : owner_(getpid()) {
        watchCrashes();
        thread_ = new std::thread([this] { run(); });
    }
    ~Writer() {
        // A child process (a fork) has no writer thread: nothing to wait for or join there.
        if (getpid() != owner_) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_->join();
        delete thread_;
        g_stopped = true;
    }

    void give(const fs::path& path, std::string contents) {
        {
            std::lock_guard lock(mutex_);
            auto [it, added] = queued_.insert_or_assign(keyOf(path), std::move(contents));
            if (added) ++g_outstanding;
        }
        wake_.notify_all();
    }

    void giveAppend(const fs::path& path, const std::string& text) {
        {
            std::lock_guard lock(mutex_);
            auto [it, added] = appends_.try_emplace(keyOf(path));
            it->second += text;
            if (added) ++g_outstanding;
        }
        wake_.notify_all();
    }

    bool appending(const std::string& key) {
        std::lock_guard lock(mutex_);
        return appends_.count(key) || (busy_ && busyAppend_ && busyKey_ == key);
    }

    std::optional<std::string> pending(const std::string& key) {
        std::lock_guard lock(mutex_);
        if (auto it = queued_.find(key); it != queued_.end()) return it->second;
        if (busy_ && !busyAppend_ && busyKey_ == key) return busyContents_;
        return std::nullopt;
    }

    // Waits until the file (every file when key is empty) is written.
    void settle(const std::string& key) {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] {
            if (key.empty()) return queued_.empty() && appends_.empty() && !busy_;
            return !queued_.count(key) && !appends_.count(key) && !(busy_ && busyKey_ == key);
        });
    }

  private:
    void run() {
        g_writerThread = syscall(SYS_gettid);
        // The writer keeps the normal priority: a save handed over at a level's end must reach
        // the disk within a few milliseconds even when every core is busy, since the player may
        // close the game (or it may be killed) as soon as the level says it is finished.
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queued_.empty() || !appends_.empty(); });
            if (queued_.empty() && appends_.empty()) return;  // stopping, everything written
            busyAppend_ = queued_.empty();
            auto& from = busyAppend_ ? appends_ : queued_;
            auto it = from.begin();
            busyKey_ = it->first;
            busyContents_ = std::move(it->second);
            from.erase(it);
            busy_ = true;
            lock.unlock();
            if (busyAppend_)
                detail::appendNow(busyKey_, busyContents_);
            else
                detail::writeNow(busyKey_, busyContents_);
            lock.lock();
            busy_ = false;
            busyKey_.clear();
            busyContents_.clear();
            --g_outstanding;
            settled_.notify_all();
        }
    }

    const pid_t owner_;
    std::mutex mutex_;
    std::condition_variable wake_, settled_;
    std::map<std::string, std::string> queued_;
    // Text to add at the end of files, in the order given.
    std::map<std::string, std::string> appends_;
    // The file being written; only the writer changes these, under the lock.
    bool busy_ = false, busyAppend_ = false;
    std::string busyKey_, busyContents_;
    bool stopping_ = false;
    std::thread* thread_ = nullptr;  // left alone in a forked child, where it does not run
};

// Made on the first write; its destruction at exit writes what is left.
std::atomic<bool> g_started{false};
std::atomic<pid_t> g_owner{0};
// In a child process (a fork) the writer thread does not exist: nothing there is waited for.
bool ours() {
    return g_started && g_owner.load() == getpid();
}
Writer& writer() {
    static Writer w;
    g_owner = getpid();
    g_started = true;
    return w;
}

}  // namespace

void writeFileLater(const fs::path& path, std::string contents) {
    if (g_stopped || (g_started && !ours())) {
        detail::writeNow(path, contents);
        return;
    }
    writer().give(path, std::move(contents));
}

void appendFileLater(const fs::path& path, const std::string& text) {
    if (g_stopped || (g_started && !ours())) {
        detail::appendNow(path, text);
        return;
    }
    writer().giveAppend(path, text);
}

void detail::settleAppend(const fs::path& path) {
    if (ours() && g_outstanding.load() > 0 && writer().appending(keyOf(path)))
        writer().settle(keyOf(path));
}

std::optional<std::string> pendingWrite(const fs::path& path) {
    if (!ours() || g_outstanding.load() == 0) return std::nullopt;
    return writer().pending(keyOf(path));
}

void startWriter() {
    if (!g_stopped) writer();
}

void flushWrites() {
    if (ours()) writer().settle({});
}

void detail::settleWrite(const fs::path& path) {
    if (ours() && g_outstanding.load() > 0) writer().settle(keyOf(path));
}

void waitForWrite(const fs::path& path) {
    detail::settleWrite(path);
}

}  // namespace engine::files
