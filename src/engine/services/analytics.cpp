/*
 * Prints events in the simulator and otherwise appends them as JSON lines to a file. Outside the
 * simulator init must succeed first or events are dropped; the simulator path needs no init. The
 * file's size is tracked in memory because lines are written later on another thread, so the size
 * on disk can lag behind.
 */
#include "engine/services/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/device.h"

namespace engine {

namespace {

nlohmann::json paramsJson(const AnalyticsParams& params) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        // The visit stores a string or a number as its own JSON type. key is captured by an
        // initializer because C++17 lambdas cannot capture structured bindings directly.
        std::visit([&, &key = key](const auto& v) { out[key] = v; }, value);
    }
    return out;
}

}  // namespace

std::string Analytics::simulatorLine(const std::string& name, const AnalyticsParams& params) {
    std::string line = "SIM ANALYTICS: " + name;
    if (!params.empty()) {
        // The replace handler substitutes invalid UTF-8; the default one would throw.
        line +=
            " " + paramsJson(params).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return line;
}

void Analytics::init(const std::string& appKey) {
    if (device::isSimulator()) {
        started_ = true;
        return;
    }
    if (appKey.empty()) {
        console("analytics: no application key; events are not recorded");
        return;
    }
    appKey_ = appKey;
    started_ = true;
}

void Analytics::logEvent(const std::string& name, const AnalyticsParams& params) {
    if (device::isSimulator()) {
        console(simulatorLine(name, params));
        return;
    }
    if (!started_) {
        if (!warnedNotStarted_) console("analytics: event before the service started: " + name);
        warnedNotStarted_ = true;
        return;
    }
    auto path = files::pathFor(kAnalyticsFile, files::Base::Documents);
    if (!path) return;
    // The disk is asked only when the path changes; a file that cannot be measured, such as one
    // not yet made, counts as 0.
    if (path->native() != sizedPath_) {
        std::error_code ec;
        auto size = std::filesystem::file_size(*path, ec);
        sizedPath_ = path->native();
        size_ = ec ? 0 : size;
    }
    // Tested before the new line is added, so the last accepted line may carry the file past the
    // limit.
    if (size_ > static_cast<uintmax_t>(kAnalyticsMaxBytes)) {
        if (!warnedFull_) console(std::string("analytics: ") + kAnalyticsFile + " is full");
        warnedFull_ = true;
        return;
    }
    nlohmann::json record = {{"event", name}, {"params", paramsJson(params)}};
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // On the writer thread: an event in the middle of play never waits for the disk.
    files::appendFileLater(*path, line);
    size_ += line.size();
}

Analytics& analytics() {
    static Analytics a;
    return a;
}

}  // namespace engine
