#include "engine/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

FrameStats::Summary FrameStats::summarise(std::vector<double> ms) {
    Summary s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    size_t rank = static_cast<size_t>(std::ceil(0.99 * double(ms.size())));
    s.p99 = ms[std::clamp<size_t>(rank, 1, ms.size()) - 1];
    s.worst = ms.back();
    return s;
}

std::string FrameStats::report() const {
    auto line = [](const char* what, const Summary& s) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "frame-stats: %s ms over %zu frames: mean %.3f, p99 %.3f, worst %.3f\n", what,
                      s.frames, s.mean, s.p99, s.worst);
        return std::string(buf);
    };
    return line("world", world()) + line("render", render());
}

}  // namespace engine
