#include "game/content.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"

namespace content {

namespace {
std::map<std::string, nlohmann::json>& cache() {
    static std::map<std::string, nlohmann::json> c;
    return c;
}

nlohmann::json decode(const std::string& text) {
    return nlohmann::json::parse(text, nullptr, false);
}

// What a module's text decoded to, or null with its console line.
nlohmann::json checked(nlohmann::json rec, const std::string& module) {
    if (!rec.is_discarded()) return rec;
    engine::console("content module " + module + " is not valid JSON");
    return nullptr;
}

// One worker for the run, made by the first record read ahead: a thread started in the frame
// that loads a level keeps that frame waiting a millisecond or two on the process's memory map
// (the driver's threads hold it). It decodes the records read ahead and frees the ones let go.
class Worker {
  public:
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    std::future<nlohmann::json> decode(std::string text) {
        Job job([text = std::move(text)] { return content::decode(text); });
        auto result = job.get_future();
        give(std::move(job));
        return result;
    }

    void free(nlohmann::json rec) {
        give(Job([rec = std::move(rec)]() mutable {
            rec = nullptr;
            return nlohmann::json();
        }));
    }

  private:
    using Job = std::packaged_task<nlohmann::json()>;

    void give(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    // Every job given is done before the worker ends.
    void run() {
        for (;;) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

// The records on their way from the worker, by file.
std::map<std::string, std::future<nlohmann::json>>& ahead() {
    static std::map<std::string, std::future<nlohmann::json>> a;
    return a;
}

Worker& worker() {
    // Made after the records on their way, so it ends (its jobs done) before they go.
    ahead();
    static Worker w;
    return w;
}
}  // namespace

std::string fileFor(const std::string& module) {
    std::string path = module;
    if (path.size() > 5 && path.ends_with(".json")) path.resize(path.size() - 5);
    // Dots separate the module path's parts; level names such as 01_01 hold none.
    if (path.find('/') == std::string::npos)
        for (char& c : path)
            if (c == '.') c = '/';
    return path + ".json";
}

const nlohmann::json& load(const std::string& module) {
    std::string file = fileFor(module);
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    if (auto it = ahead().find(file); it != ahead().end()) {
        nlohmann::json rec = checked(it->second.get(), module);
        ahead().erase(it);
        return c.emplace(file, std::move(rec)).first->second;
    }
    nlohmann::json rec;  // null unless it loads
    auto path = engine::files::pathFor(file, engine::files::Base::Resource);
    auto text = path ? engine::files::readFile(*path) : std::nullopt;
    if (!text)
        engine::console("content module " + module + " not found (" + file + ")");
    else
        rec = checked(decode(*text), module);
    return c.emplace(file, std::move(rec)).first->second;
}

void loadAhead(const std::string& module) {
    std::string file = fileFor(module);
    if (cache().contains(file) || ahead().contains(file)) return;
    // Reading the file is quick and tells its faults on the console as load does; decoding it
    // is what takes a frame's time.
    auto path = engine::files::pathFor(file, engine::files::Base::Resource);
    auto text = path ? engine::files::readFile(*path) : std::nullopt;
    if (!text) {
        load(module);
        return;
    }
    ahead().emplace(file, worker().decode(std::move(*text)));
}

void forget(const std::string& module) {
    const std::string file = fileFor(module);
    // A level's record is a tree of thousands of small blocks: freed on the worker, off the
    // frame that lets it go.
    if (auto it = cache().find(file); it != cache().end()) {
        worker().free(std::move(it->second));
        cache().erase(it);
    }
    ahead().erase(file);
}

bool held(const std::string& module) {
    const std::string file = fileFor(module);
    return cache().contains(file) || ahead().contains(file);
}

void clear() {
    ahead().clear();
    cache().clear();
}

}  // namespace content
