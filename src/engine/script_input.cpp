/*
 * Turns a text script of input events into a multimap keyed by frame and replays it into the input
 * queue. load hands the file's lines to parse, which checks each event fully before storing it, so
 * queueFor can convert the stored words without a failure path. Replaying consumes nothing: asking
 * for the same frame twice queues its events twice.
 */
#include "engine/script_input.h"

#include <sstream>

#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"

namespace engine {

namespace {

// Leaves out untouched for an unknown word, so the result must be tested before the phase is used.
bool touchPhase(const std::string& s, TouchPhase& out) {
    if (s == "began")
        out = TouchPhase::Began;
    else if (s == "moved")
        out = TouchPhase::Moved;
    else if (s == "ended")
        out = TouchPhase::Ended;
    else if (s == "cancelled")
        out = TouchPhase::Cancelled;
    else
        return false;
    return true;
}

// The system events the runtime itself sends; a script may send only these.
bool systemEvent(const std::string& s) {
    return s == "applicationStart" || s == "applicationExit" || s == "applicationSuspend" ||
           s == "applicationResume";
}

// A script that is not text (a picture given by mistake) holds thousands of bad lines: only the
// first few are shown, each cut short and with what is not printable shown as "?".
constexpr int kShownBadLines = 10;
// A 100-byte line comes out as 80 characters plus "...", and a multi-byte UTF-8 letter becomes one
// "?" per byte.
std::string shown(const std::string& line) {
    constexpr size_t kLongest = 80;
    std::string out;
    for (size_t i = 0; i < line.size() && i < kLongest; ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (line.size() > kLongest) out += "...";
    return out;
}

}  // namespace

bool ScriptedInput::load(const std::string& path) {
    auto lines = files::readLines(path);
    if (!lines) {
        console("input: cannot read script " + path);
        return false;
    }
    return parse(*lines);
}

// Adds to the events of earlier calls instead of replacing them, and returns true even if every
// line was bad.
bool ScriptedInput::parse(const std::vector<std::string>& lines) {
    int lineNo = 0, skipped = 0;
    for (const auto& line : lines) {
        ++lineNo;
        // Only a "#" in the first column marks a comment; an indented one fails the frame read
        // below and counts as a bad line.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        long long frame = -1;
        Event e;
        ss >> frame >> e.type;
        // Refusing frames below 1 here keeps the later cast to uint64_t from turning -1 into a
        // huge frame number.
        bool ok = !ss.fail() && frame >= 1;
        if (ok && e.type == "touch") {
            TouchPhase p;
            ss >> e.a >> e.id >> e.x >> e.y;
            ok = !ss.fail() && touchPhase(e.a, p);
        } else if (ok && e.type == "key") {
            ss >> e.a >> e.b;
            ok = !ss.fail() && (e.b == "down" || e.b == "up");
        } else if (ok && e.type == "system") {
            ss >> e.a;
            ok = !ss.fail() && systemEvent(e.a);
        } else {
            ok = false;
        }
        if (!ok) {
            if (++skipped <= kShownBadLines)
                console("input: skipped line " + std::to_string(lineNo) + ": " + shown(line));
            continue;
        }
        // A multimap keeps equal keys in insertion order, so events of one frame are queued in
        // script order.
        events_.emplace(static_cast<uint64_t>(frame), e);
    }
    if (skipped > kShownBadLines)
        console("input: skipped " + std::to_string(skipped) + " lines in all (the first " +
                std::to_string(kShownBadLines) + " are shown)");
    return true;
}

void ScriptedInput::queueFor(uint64_t frame, Input& input) const {
    auto [lo, hi] = events_.equal_range(frame);
    for (auto it = lo; it != hi; ++it) {
        const Event& e = it->second;
        if (e.type == "touch") {
            TouchPhase p = TouchPhase::Began;
            touchPhase(e.a, p);
            input.queueTouch(p, e.id, e.x, e.y);
        } else if (e.type == "key") {
            input.queueKey(e.a, e.b);
        } else {
            input.queueSystem(e.a);
        }
    }
}

size_t ScriptedInput::size() const {
    return events_.size();
}

}  // namespace engine
