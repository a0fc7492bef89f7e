/*
 * Makes rune records and answers look-ups of a rune's image path and colour. The three look-ups go
 * through lookOf to the one table kLooks, so a rune's looks are set in a single row there. newRune
 * does not consult that table: it puts a key it does not know into the record as it stands.
 */
#include "objects/rune_factory.h"

#include <execinfo.h>

#include <cstdlib>

#include "engine/log.h"

namespace objects::rune_factory {

int guid = 0;

namespace {

struct Look {
    const char* key;
    const char* img;  // the greyed image adds "_disabled"
    std::array<int, 3> color;
};

// The image name can differ from the key: "accel" gives art/runes/acceleration.png and, greyed,
// art/runes/acceleration_disabled.png. "fill" is black like the fallback colour, so only an empty
// path tells an unknown key.
constexpr Look kLooks[] = {
    {"fill", "fill", {0, 0, 0}},
    {"teleport", "teleport", {120, 120, 220}},
    {"overdrive", "overdrive", {255, 100, 100}},
    {"breakboost", "breakboost", {255, 100, 255}},
    {"boost", "boost", {100, 255, 100}},
    {"accel", "acceleration", {50, 200, 200}},
    {"stun", "stun", {100, 100, 200}},
    {"slowmo", "slowdown", {205, 255, 155}},
    {"blast", "blast", {255, 128, 0}},
};

const Look* lookOf(const std::string& key) {
    for (const auto& l : kLooks)
        if (key == l.key) return &l;
    return nullptr;
}

void printStack() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** lines = backtrace_symbols(frames, n);
    if (!lines) return;
    // Starts at 1 to leave out the innermost frame, the one that took the trace.
    for (int i = 1; i < n; ++i) engine::console(std::string("  ") + lines[i]);
    // backtrace_symbols allocates the array and its strings as one block, so this one free
    // releases them all.
    std::free(lines);
}

}  // namespace

std::optional<nlohmann::json> newRune(const std::optional<std::string>& key) {
    if (!key) {
        engine::console("Error: Rune type cannot be nil");
        printStack();
        return std::nullopt;
    }
    nlohmann::json rec = {{"name", ""},
                          {"bhvrs", nlohmann::json::array({{{"key", *key}, {"type", "runes"}}})}};
    rec["name"] = "rune_" + std::to_string(guid++);
    return rec;
}

std::string getRuneImg(const std::string& key) {
    const Look* l = lookOf(key);
    return l ? std::string("art/runes/") + l->img + ".png" : std::string();
}

std::string getRuneImgDisabled(const std::string& key) {
    const Look* l = lookOf(key);
    return l ? std::string("art/runes/") + l->img + "_disabled.png" : std::string();
}

std::array<int, 3> getRuneColor(const std::string& key) {
    const Look* l = lookOf(key);
    return l ? l->color : std::array<int, 3>{0, 0, 0};
}

}  // namespace objects::rune_factory
