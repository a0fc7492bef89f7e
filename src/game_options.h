#pragma once
// The options the game adds to the runtime's command line (--start, --bot, --seed, --levels,
// --dump-state, --diagnostics, --level-build-ms, --frame-stats), each with its check, so that a
// bad value stops the run before any window opens.
#include <string>
#include <vector>

#include "engine/command_line.h"

namespace game_options {

const std::vector<engine::OptionSpec>& list();

// What is wrong with a --start value ("" when it names a level of the game's towers). Reads the
// tower registry, so the resource folder must be set.
std::string checkStart(const std::string& value);

// The most levels one --levels run plays.
inline constexpr int kMaxLevels = 1000;
// What is wrong with a --levels value ("" for a whole number from 1 to kMaxLevels).
std::string checkLevels(const std::string& value);

// What is wrong with a --seed value ("" for a whole number that fits 32 bits).
std::string checkSeed(const std::string& value);
// What is wrong with a --bot value ("" for none, or "novice").
std::string checkBot(const std::string& value);

// What is wrong with a --level-build-ms value ("" for milliseconds from 0 to 1000).
std::string checkLevelBuildMs(const std::string& value);

// What is wrong with the game's options taken together ("" when nothing): --levels without --bot
// would be ignored.
std::string checkTogether(const engine::RuntimeOptions& opts);

}  // namespace game_options
