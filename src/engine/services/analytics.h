#pragma once
// The analytics service. In the "simulator" environment events are only printed, as
// "SIM ANALYTICS: " and the event's arguments; on a device the desktop has no analytics
// network, so a local sink appends each event as one JSON line to "analytics_events.jsonl" in
// the documents folder. The application key stays in memory: it is never printed or written.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

using AnalyticsValue = std::variant<std::string, double>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class Analytics {
  public:
    // Starts the service with the application key of the device family. In the simulator the
    // key is not needed and the printing substitute runs.
    void init(const std::string& appKey);
    void logEvent(const std::string& name, const AnalyticsParams& params = {});

    bool started() const { return started_; }
    // The console line the simulator prints for an event.
    static std::string simulatorLine(const std::string& name, const AnalyticsParams& params);

  private:
    bool started_ = false;
    bool warnedNotStarted_ = false;
    bool warnedFull_ = false;
    std::string appKey_;
    // The sink's size: read from the disk once per file, then counted on as events are added.
    std::string sizedPath_;
    uintmax_t size_ = 0;
};

Analytics& analytics();

inline constexpr const char* kAnalyticsFile = "analytics_events.jsonl";
// The sink stops growing past this size.
inline constexpr long kAnalyticsMaxBytes = 4 << 20;

}  // namespace engine
