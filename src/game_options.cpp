/*
 * Holds the game's own command-line options and decides whether their values can be used. A check
 * returns an empty string to accept a value and otherwise the text of the complaint. main gives
 * the one table to the parser, the usage text and the value checks, sets the resource folder
 * between parsing and checking, and calls checkTogether once no single value has failed.
 */
#include "game_options.h"

#include <cerrno>
#include <cstdlib>

#include "engine/files.h"
#include "game/content.h"
#include "game/level/level_address.h"
#include "game/level/tower_catalogue.h"

namespace game_options {

namespace {

using nlohmann::json;

// The level file named by an entry exists in the resource folder.
bool hasFile(const json& e) {
    // The key is tested first because [] on a const json object needs a key that exists.
    if (!e.is_object() || !e.contains("src") || !e["src"].is_string()) return false;
    auto path = engine::files::pathFor(content::fileFor(e["src"].get<std::string>()),
                                       engine::files::Base::Resource);
    return path && engine::files::exists(*path);
}

}  // namespace

std::string checkStart(const std::string& value) {
    auto address = level::parseLevelAddress(value);
    if (!address) return "wants tower:stage:level with whole numbers from 1, as in 1:1:2";
    const level::LevelRecords found = level::TowerCatalogue().resolve(*address);
    // Tested from tower down to level, so the message names the outermost part missing: if tower 1
    // has no stage 9, 1:9:2 gives "there is no level 1:9:2: tower 1 has no stage 9".
    if (!found.tower)
        return "there is no level " + value + ": no tower " + std::to_string(address->tower);
    if (!found.stage)
        return "there is no level " + value + ": tower " + std::to_string(address->tower) +
               " has no stage " + std::to_string(address->stage);
    if (!found.level || !hasFile(*found.level)) return "there is no level " + value;
    return "";
}

std::string checkLevels(const std::string& value) {
    char* end = nullptr;
    long n = std::strtol(value.c_str(), &end, 10);
    // strtol gives LONG_MAX for a number too large, so the upper bound refuses it without errno;
    // "12x" fails because end stops at the x.
    if (value.empty() || *end != 0 || n < 1 || n > kMaxLevels)
        return "wants a whole number of levels from 1 to " + std::to_string(kMaxLevels) +
               ", not \"" + value + "\"";
    return "";
}

std::string checkSeed(const std::string& value) {
    char* end = nullptr;
    // strtoull sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // seed.
    errno = 0;
    unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    // Empty text would otherwise read as 0, a legal seed. strtoull also takes a minus sign and
    // wraps the value round, hence the test for '-'.
    if (value.empty() || value[0] == '-' || *end != 0 || errno == ERANGE || n > 0xffffffffull)
        return "wants a whole number from 0 to 4294967295, not \"" + value + "\"";
    return "";
}

std::string checkBot(const std::string& value) {
    if (value == "1" || value == "novice") return "";
    return "wants no value, or novice, not \"" + value + "\"";
}

std::string checkLevelBuildMs(const std::string& value) {
    char* end = nullptr;
    errno = 0;
    double ms = std::strtod(value.c_str(), &end);
    // The range is negated so that "nan", which strtod accepts, fails the comparisons and is
    // refused.
    if (value.empty() || *end != 0 || errno == ERANGE || !(ms >= 0 && ms <= 1000))
        return "wants milliseconds from 0 to 1000, not \"" + value + "\"";
    return "";
}

std::string checkTogether(const engine::RuntimeOptions& opts) {
    if (opts.option("levels") && !opts.option("bot"))
        return "--levels counts the bot's levels: give --bot too";
    return "";
}

const std::vector<engine::OptionSpec>& list() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid; {} means the option has no check.
    static const std::vector<engine::OptionSpec> options = {
        {"start", "T:S:L", "skip the menus and start that level as the level select does",
         checkStart},
        {"version", "", "print the game's version and exit", {}},
        {"bot", "[novice]",
         "the automatic player plays (novice: one who plays as the tutorial teaches)", checkBot},
        {"seed", "N",
         "the seed of the random numbers and of the clock they are reseeded from (headless "
         "runs take 1)",
         checkSeed},
        {"levels", "N", "with --bot: play N levels in a row from the start, then exit",
         checkLevels},
        {"dump-state", "FILE", "write a JSON summary of the scene and the world at exit",
         engine::checkWritableFile},
        {"diagnostics", "", "log texture memory to mem_profile.txt, show the debug overlays", {}},
        {"level-build-ms", "MS",
         "milliseconds of a frame that building a level may take, the rest in the frames after "
         "(a window in real time takes 2; 0 builds it in one frame, as runs on a fixed frame "
         "clock do)",
         checkLevelBuildMs},
        {"frame-stats",
         "",
         "print the mean, p99 and worst world and render time per frame at exit (headless "
         "runs then draw every frame)",
         {}},
    };
    return options;
}

}  // namespace game_options
