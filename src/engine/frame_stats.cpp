/*
 * Collects per-frame timings and turns them into a text report. addBot and markWaiting leave
 * pending values that addWorld files with the frame it closes and then resets, so both must come
 * before addWorld for the same frame. addWorld adds one entry to each of its per-frame lists, so
 * one index means the same frame in them; drawing times arrive apart through addRender, and their
 * list may differ in length. The report picks frames by the loading flag, sums each group up with
 * summarise, and names frames by 1-based number.
 */
#include "engine/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <malloc.h>
#include <sys/resource.h>
#include <numeric>

namespace engine {

namespace {
// The text has no line ending, so that callers can add frame numbers to it first.
std::string line(const char* what, const FrameStats::Summary& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "frame-stats: %s ms over %zu frames: mean %.3f, p99 %.3f, worst %.3f", what,
                  s.frames, s.mean, s.p99, s.worst);
    return std::string(buf);
}
}  // namespace

FrameStats::Summary FrameStats::summarise(std::vector<double> ms) {
    Summary s;
    s.frames = ms.size();
    // With no frames all figures stay 0; going on would divide by zero and read the back of an
    // empty vector.
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    // For 250 frames 0.99 * 250 is 247.5, so the rank is 248 and the value is ms[247], with two
    // frames above it. For 10 frames the rank is 10, and the p99 equals the worst.
    size_t rank = static_cast<size_t>(std::ceil(0.99 * double(ms.size())));
    s.p99 = ms[std::clamp<size_t>(rank, 1, ms.size()) - 1];
    s.worst = ms.back();
    return s;
}

double FrameStats::threadCpuMs() {
    timespec ts{};
    // The clock counts the calling thread alone, so only differences taken on one thread tell a
    // frame's work.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void FrameStats::sampleHeap() {
    const struct mallinfo2 info = mallinfo2();
    heapPeak_ = std::max(heapPeak_, info.uordblks + info.hblkhd);
}

void FrameStats::addWorld(double ms, double cpuMs) {
    sampleHeap();
    // The bot ran inside the measured time: with ms 5 and 2 pending, 3 goes to the world and 2 to
    // the bot. The result never drops below 0.
    world_.push_back(std::max(0.0, ms - botPending_));
    worldCpu_.push_back(std::max(0.0, cpuMs - botCpuPending_));
    botCpuPending_ = 0;
    bot_.push_back(botPending_);
    anyBot_ = anyBot_ || botPending_ > 0;
    botPending_ = 0;
    // Without a check installed, every frame counts as in play.
    loading_.push_back(loadingCheck_ && loadingCheck_());
    waiting_.push_back(waitingPending_);
    waitingPending_ = false;
}

std::vector<double> FrameStats::playTimes() const {
    std::vector<double> out;
    for (size_t i = 0; i < world_.size(); ++i)
        if (!loading_[i]) out.push_back(world_[i]);
    return out;
}

std::vector<double> FrameStats::loadingTimes() const {
    std::vector<double> out;
    for (size_t i = 0; i < world_.size(); ++i)
        if (loading_[i]) out.push_back(world_[i]);
    return out;
}

std::vector<double> FrameStats::playCpuTimes() const {
    std::vector<double> out;
    for (size_t i = 0; i < worldCpu_.size(); ++i)
        if (!loading_[i]) out.push_back(worldCpu_[i]);
    return out;
}

std::vector<double> FrameStats::loadingCpuTimes() const {
    std::vector<double> out;
    for (size_t i = 0; i < worldCpu_.size(); ++i)
        if (loading_[i]) out.push_back(worldCpu_[i]);
    return out;
}

std::vector<size_t> FrameStats::loadingFrames() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < loading_.size(); ++i)
        if (loading_[i]) out.push_back(i + 1);
    return out;
}

std::string FrameStats::report() const {
    std::string out = line("world", world()) + "\n" + line("render", render()) + "\n";
    if (anyBot_) out += line("bot", bot()) + "\n";
    if (loadingCheck_) out += playReport();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Under a checking allocator (the sanitizers, valgrind) the figures read nothing.
    const std::string heap =
        heapPeak_ ? std::to_string(heapPeak_ / 1024) + " KiB" : std::string("not told");
    return out + "frame-stats: heap peak " + heap + ", peak resident " +
           std::to_string(usage.ru_maxrss) + " KiB\n";
}

std::string FrameStats::playReport() const {
    std::string out;
    // A 1-based frame number, 0 until a frame in play is found, hence the - 1 on look-up. A tie
    // keeps the earlier frame.
    size_t worstAt = 0;
    for (size_t i = 0; i < world_.size(); ++i)
        if (!loading_[i] && (worstAt == 0 || world_[i] > world_[worstAt - 1])) worstAt = i + 1;
    out += line("play", play());
    if (worstAt) out += " (frame " + std::to_string(worstAt) + ")";
    out += "\n" + line("loading", loading());
    auto frames = loadingFrames();
    if (!frames.empty()) {
        out += " (frame";
        if (frames.size() > 1) out += "s";
        for (size_t f : frames) out += " " + std::to_string(f);
        out += ")";
    }
    size_t worstCpuAt = 0;
    for (size_t i = 0; i < worldCpu_.size(); ++i)
        if (!loading_[i] && (worstCpuAt == 0 || worldCpu_[i] > worldCpu_[worstCpuAt - 1]))
            worstCpuAt = i + 1;
    out += "\n" + line("play cpu", playCpu());
    if (worstCpuAt) out += " (frame " + std::to_string(worstCpuAt) + ")";
    // A loading frame's own work, whatever the machine gave to others meanwhile.
    out += "\n" + line("loading cpu", summarise(loadingCpuTimes())) + "\n";
    // The drawing from the first level's load on: what the player sees once the splash is gone.
    if (!frames.empty() && frames.front() <= render_.size()) {
        std::vector<double> after(render_.begin() + long(frames.front() - 1), render_.end());
        // Counts from 1 within after, whose first entry is the first loading frame: if that is
        // frame 5 and worstDrawAt is 3, the frame named is 3 + 5 - 1 = 7.
        size_t worstDrawAt = 0;
        for (size_t i = 0; i < after.size(); ++i)
            if (worstDrawAt == 0 || after[i] > after[worstDrawAt - 1]) worstDrawAt = i + 1;
        out += line("render after splash", summarise(after)) + " (frame " +
               std::to_string(worstDrawAt + frames.front() - 1) + ")\n";
    }
    out += wholeFrameReport(frames.empty() ? 0 : frames.front());
    out += waitingReport(frames.empty() ? 0 : frames.front());
    return out;
}

std::string FrameStats::wholeFrameReport(size_t firstLoad) const {
    // Only where every frame was drawn: a frame without its drawing is no whole frame.
    if (firstLoad == 0 || render_.size() != world_.size() || firstLoad > world_.size()) return "";
    std::vector<double> whole;
    size_t worstAt = 0;
    for (size_t i = firstLoad - 1; i < world_.size(); ++i) {
        // world_ has the bot's time taken off, so it is added back here. whole[0] is frame
        // firstLoad: with firstLoad 5 and worstAt 7, the comparison below reads whole[2].
        whole.push_back(world_[i] + bot_[i] + render_[i]);
        if (worstAt == 0 || whole.back() > whole[worstAt - firstLoad]) worstAt = i + 1;
    }
    return line("whole frame after splash", summarise(whole)) + " (frame " +
           std::to_string(worstAt) + ")\n";
}

std::string FrameStats::waitingReport(size_t firstLoad) const {
    if (firstLoad == 0) return "";
    // Runs of waiting frames as "24-36", single ones as "257".
    std::string which;
    size_t count = 0;
    for (size_t i = firstLoad - 1; i < waiting_.size(); ++i) {
        if (!waiting_[i]) continue;
        size_t last = i;
        while (last + 1 < waiting_.size() && waiting_[last + 1]) ++last;
        // For waiting frames 24 to 36, i is 23 and last is 35: this writes 24-36 and count grows
        // by 13. Moving i to last lets the loop's own step leave the run.
        which += " " + std::to_string(i + 1);
        if (last > i) which += "-" + std::to_string(last + 1);
        count += last - i + 1;
        i = last;
    }
    if (count == 0) return "";
    return "frame-stats: waiting for pictures after splash: " + std::to_string(count) +
           " frames (frame" + (count > 1 ? "s" : "") + which + ")\n";
}

}  // namespace engine
