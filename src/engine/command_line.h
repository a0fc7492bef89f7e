#pragma once
// The command line: the runtime's own options and the ones the game registers, read once at
// start-up. Every value is checked before any window opens; a bad one is reported in errors.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/app.h"

namespace engine {

struct OptionSpec {
    std::string name;  // without the dashes
    // What the value is called in the usage ("N", "FILE"); empty: a switch; in brackets
    // ("[novice]"): a switch that may take a value (a bare one holds "1").
    std::string value;
    std::string help;  // one line
    // What is wrong with a value, or "" when it is fine. Checks run in checkCommandLine.
    std::function<std::string(const std::string& value)> check;
};

struct RuntimeOptions {
    bool headless = false;
    bool help = false;
    int frames = -1;  // quit after this many frames (-1: run until closed)
    bool fixedStep = false;
    std::string screenshot;  // PNG of the last frame
    std::string documents, resources;
    // Every option given, by name without the dashes (switches hold "1").
    std::map<std::string, std::string> game;
    std::vector<std::string> errors;  // options that could not be read or were refused
    // The game's content settings; the runtime has none of its own.
    ContentSettings content;

    std::optional<std::string> option(const std::string& name) const;
};

// The runtime's own options (--headless, --frames, --screenshot, --input, ...).
const std::vector<OptionSpec>& runtimeOptions();

// Reads the command line against the runtime's options and the game's. Unknown options,
// missing values and malformed numbers are reported in errors.
RuntimeOptions parseCommandLine(int argc, char** argv, const std::vector<OptionSpec>& gameOptions);
// Runs the checks of every option given (files that must be readable or writable, the game's
// own checks) and adds what they find to errors. Run once the folders are set.
void checkCommandLine(RuntimeOptions& opts, const std::vector<OptionSpec>& gameOptions);
// "usage: program [options]" and one line per option.
std::string usage(const std::string& program, const std::vector<OptionSpec>& gameOptions);

// Checks shared by options that name files: "" when fine, else the problem.
std::string checkReadableFile(const std::string& path);
std::string checkWritableFile(const std::string& path);

}  // namespace engine
