/*
 * Turns the program's arguments into a map of option names and values, checks the values and
 * prints the usage text. Parsing matches each word against the runtime's list and then the game's,
 * and collects problems in errors instead of stopping at the first. The checks that touch the file
 * system run in a second pass, checkCommandLine, over the map the first pass filled. Each check
 * returns an empty string for a good value and a message otherwise.
 */
#include "engine/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

namespace fs = std::filesystem;

// strtoll stops at the first character it cannot use, so "12x" leaves end on the x and is refused.
// ERANGE catches numbers too long even for long long, and the INT_MAX limit lets the caller
// convert with atoi.
std::string checkFrames(const std::string& v) {
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (v.empty() || !end || *end != '\0')
        return "--frames needs a whole number, not \"" + v + "\"";
    if (errno == ERANGE || n < 0 || n > INT_MAX)
        return "--frames must be between 0 and " + std::to_string(INT_MAX) + ", not " + v;
    return "";
}

// A folder that holds something: the assets and data are read from it.
std::string checkResourceFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return "an empty folder name";
    if (!fs::is_directory(path, ec)) return path + " is not a folder";
    // A folder that cannot be opened also gives the end iterator, so it is refused here too.
    if (fs::directory_iterator(path, ec) == fs::directory_iterator())
        return path + " is empty: it holds no assets or data";
    return "";
}

// A folder the game can write into (made when missing, as the game would make it).
std::string checkDocumentsFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return "an empty folder name";
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) return path + " is not a folder";
    if (!fs::is_directory(path, ec) && !fs::create_directories(path, ec))
        return path + " cannot be made: " + ec.message();
    // Writing a file is the only sure test (permission bits say nothing to root, nor about a
    // read-only file system); the file goes again at once.
    std::string probe = (fs::path(path) / ".write-check-XXXXXX").string();
    // mkstemp writes the name it chose over the X's, so probe must be writable and afterwards
    // holds the name to unlink.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return path + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

// A language code as the device gives it: "en", "zh-Hans", "pt_BR".
std::string checkLanguage(const std::string& v) {
    // Tests the half-open range from..to of t; digits count only when asked for.
    auto letters = [](const std::string& t, size_t from, size_t to, bool digits) {
        for (size_t i = from; i < to; ++i) {
            unsigned char c = static_cast<unsigned char>(t[i]);
            if (!std::isalpha(c) && !(digits && std::isdigit(c))) return false;
        }
        return true;
    };
    // The first part must be 2 or 3 letters, each later part 2 to 8 letters or digits. For
    // "zh-Hans" head is 2, next is 7 and len is 4, which passes; "en-" leaves a part of length 0
    // and is refused.
    size_t first = v.find_first_of("-_");
    size_t head = first == std::string::npos ? v.size() : first;
    bool ok = head >= 2 && head <= 3 && letters(v, 0, head, false);
    for (size_t at = head; ok && at < v.size();) {
        size_t next = v.find_first_of("-_", at + 1);
        if (next == std::string::npos) next = v.size();
        size_t len = next - at - 1;
        ok = len >= 2 && len <= 8 && letters(v, at + 1, next, true);
        at = next;
    }
    return ok ? "" : "\"" + v + "\" is not a language code (en, zh-Hans, ...)";
}

std::string checkEnvironment(const std::string& v) {
    return v == "device" || v == "simulator" ? "" : "wants device or simulator, not \"" + v + "\"";
}

// The pointer refers into list, so it holds only while that vector is unchanged; null means no
// such option.
const OptionSpec* find(const std::vector<OptionSpec>& list, const std::string& name) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const OptionSpec& o) { return o.name == name; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

std::string checkReadableFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file passes.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return path + " cannot be read";
    return "";
}

std::string checkWritableFile(const std::string& path) {
    if (path.empty()) return "an empty file name";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return path + " is a folder, not a file";
    // A bare name such as "out.png" has no parent path and goes to the current folder, so there is
    // no folder to look for.
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return path + " cannot be written: there is no folder " + dir.string();
    // Opening it is the only sure test (permission bits say nothing to root, nor about a
    // read-only file system); a file made only to find out goes again at once.
    bool existed = ::access(path.c_str(), F_OK) == 0;
    // Nothing is truncated, so an existing file keeps its contents. O_EXCL makes the open fail if
    // someone else creates the file in between, so the unlink below removes only a file made here.
    // O_NONBLOCK keeps a named pipe without a reader from hanging the start.
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_CLOEXEC | O_NONBLOCK | (existed ? 0 : O_CREAT | O_EXCL), 0644);
    if (fd < 0) return path + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return "";
}

// The list is built once and never changes, so pointers that find takes from it stay good. An
// empty second field makes a switch, and an empty last one means no check.
const std::vector<OptionSpec>& runtimeOptions() {
    static const std::vector<OptionSpec> list = {
        {"help", "", "print these options and exit", {}},
        {"headless", "", "no window, no sound device, virtual clock", {}},
        {"frames", "N", "quit after N frames", checkFrames},
        {"fixed-step", "", "every frame advances the clock by one frame's time", {}},
        {"screenshot", "FILE", "write a PNG of the last frame", checkWritableFile},
        {"documents", "DIR", "the folder of the player's saved files", checkDocumentsFolder},
        {"resources", "DIR", "the folder of the assets and data", checkResourceFolder},
        {"model", "NAME", "the device model to play as", {}},
        {"language", "CODE", "the device language (en, zh-Hans, ...)", checkLanguage},
        {"environment", "device|simulator", "play as on a device or in the simulator",
         checkEnvironment},
        {"input", "FILE", "a frame-stamped script of touches and keys", checkReadableFile},
    };
    return list;
}

std::optional<std::string> RuntimeOptions::option(const std::string& name) const {
    auto it = game.find(name);
    if (it == game.end()) return std::nullopt;
    return it->second;
}

// A refused word adds an error and the loop goes on, so one run reports every problem. When an
// option is repeated, the last value wins.
RuntimeOptions parseCommandLine(int argc, char** argv, const std::vector<OptionSpec>& gameOptions) {
    RuntimeOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h") arg = "--help";
        if (arg.rfind("--", 0) != 0) {
            o.errors.push_back("unexpected argument " + arg);
            continue;
        }
        std::string name = arg.substr(2), value;
        bool hasValue = false;
        // Only the first equals sign splits, so "--input=a=b" gives the value "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // The runtime's list comes first, so a game option with the same name is never reached.
        const OptionSpec* spec = find(runtimeOptions(), name);
        if (!spec) spec = find(gameOptions, name);
        if (!spec) {
            o.errors.push_back("unknown option --" + name);
            continue;
        }
        // A switch given a value is reported but still recorded as "1".
        if (spec->value.empty()) {
            if (hasValue) o.errors.push_back("--" + name + " takes no value");
            o.game[name] = "1";
            continue;
        }
        // A value in brackets may be left out: the next word is its value only when it is not
        // an option.
        bool optional = spec->value.front() == '[';
        if (!hasValue && optional) {
            bool next = i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0;
            o.game[name] = next ? argv[++i] : "1";
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                o.errors.push_back("--" + name + " needs a value (" + spec->value + ")");
                continue;
            }
            // The next word is taken whatever it looks like: "--frames --headless" makes
            // "--headless" the value, which checkFrames then refuses.
            value = argv[++i];
        }
        o.game[name] = value;
    }
    o.help = o.game.count("help") > 0;
    o.headless = o.game.count("headless") > 0;
    o.fixedStep = o.game.count("fixed-step") > 0;
    if (auto f = o.option("frames")) {
        // frames is checked here because it is converted here; on a bad value o.frames keeps its
        // -1.
        if (auto problem = checkFrames(*f); problem.empty()) {
            o.frames = std::atoi(f->c_str());
        } else {
            o.errors.push_back(problem);
        }
    }
    o.screenshot = o.option("screenshot").value_or("");
    o.documents = o.option("documents").value_or("");
    o.resources = o.option("resources").value_or("");
    return o;
}

// Walks the map, so problems come in order of option name and a repeated option is checked once,
// with its last value.
void checkCommandLine(RuntimeOptions& opts, const std::vector<OptionSpec>& gameOptions) {
    for (const auto& [name, value] : opts.game) {
        if (name == "frames") continue;  // read with the line
        const OptionSpec* spec = find(runtimeOptions(), name);
        if (!spec) spec = find(gameOptions, name);
        if (!spec || !spec->check) continue;
        if (auto problem = spec->check(value); !problem.empty())
            opts.errors.push_back("--" + name + ": " + problem);
    }
}

std::string usage(const std::string& program, const std::vector<OptionSpec>& gameOptions) {
    std::string out = "usage: " + program + " [options]\n";
    for (const auto* list : {&runtimeOptions(), &gameOptions}) {
        for (const auto& o : *list) {
            std::string head = "  --" + o.name + (o.value.empty() ? "" : " " + o.value);
            // Help texts line up after column 32. "  --environment device|simulator" fills exactly
            // 32, and a longer head is left whole and pushes its help to the right.
            if (head.size() < 32) head.resize(32, ' ');
            out += head + " " + o.help + "\n";
        }
    }
    return out;
}

}  // namespace engine
