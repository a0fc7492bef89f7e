/*
 * Reads the time from one process-wide source that setSource replaces, falling back to the system
 * clock whenever that source is empty.
 */
#include "engine/calendar.h"

#include <chrono>
#include <utility>

namespace engine::calendar {

namespace {

Source& source() {
    static Source s;
    return s;
}

}  // namespace

int64_t nowSeconds() {
    if (const Source& s = source()) return s();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setSource(Source s) {
    source() = std::move(s);
}

}  // namespace engine::calendar
