// How long a save handed to the writer thread takes to be on disk (written, flushed, renamed)
// while every core the process may use is busy: two busy loops per core, in this process, so that
// they compete with the writer as the game's own threads would.
// Usage: taskset -c 0-3 build/default/save_latency_bench [saves, default 200] [loops per core, 2]
// Prints the median, the 99th percentile and the slowest of the saves in milliseconds, through
// the writer and written on the calling thread (the disk's own time).
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/player_data.h"
#include "engine/files.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // The tests' smoke run passes the benchmark library's flag: a few saves with no load, and
    // the figures reported but not judged, since they are the shared disk's.
    const bool smoke = argc > 1 && std::string(argv[1]).starts_with("--benchmark");
    int saves = smoke ? 3 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    int perCore = smoke ? 0 : argc > 2 ? std::max(0, std::atoi(argv[2])) : 2;
    char tmpl[] = "/tmp/quillmoor-save-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    fs::path docs = tmpl;
    engine::files::setDocumentsDir(docs);
    engine::files::startWriter();

    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof cpus, &cpus);
    std::atomic<bool> stop{false};
    std::vector<std::thread> loops;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &cpus)) continue;
        for (int i = 0; i < perCore; ++i) {
            loops.emplace_back([&stop, cpu] {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                pthread_setaffinity_np(pthread_self(), sizeof one, &one);
                volatile unsigned long n = 0;
                while (!stop.load(std::memory_order_relaxed)) n = n + 1;
            });
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // A record of the size the game writes at a level's end.
    nlohmann::json record = player_data::newRecord("bench");
    for (int s = 0; s < 5; ++s)
        for (int l = 0; l < 20; ++l)
            record["progress"][0][s][l] = {{"bestScore", 100 + l}, {"cages", {"1", "2"}}};
    // Saves through the writer thread, and the same writes made on this thread: what the second
    // takes is the disk's own time (the flush), what the first adds is the writer's.
    std::vector<double> writer, direct;
    auto since = [](auto t0) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
            .count();
    };
    for (int i = 0; i < saves; ++i) {
        record["money"] = i;
        auto t0 = std::chrono::steady_clock::now();
        player_data::write(record);
        player_data::waitUntilWritten();
        writer.push_back(since(t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text = record.dump();
        t0 = std::chrono::steady_clock::now();
        engine::files::writeFileAtomic(docs / "direct.txt", text);
        direct.push_back(since(t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop = true;
    for (auto& t : loops) t.join();
    fs::remove_all(docs);
    auto report = [&](const char* what, std::vector<double>& ms) {
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * ms.size()))]; };
        std::printf("%s: median %.2f ms, p99 %.2f ms, max %.2f ms\n", what, at(0.5), at(0.99),
                    ms.back());
    };
    std::printf("saves %d, busy loops %zu on %d cores\n", saves, loops.size(), CPU_COUNT(&cpus));
    report("through the writer thread", writer);
    report("written on the calling thread", direct);
    return smoke || writer.back() <= 50 ? 0 : 1;
}
