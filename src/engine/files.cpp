/*
 * Turns names into paths inside three base folders and reads, replaces, appends to, lists and
 * deletes files there, reporting failure by return value. Reads and existence checks first ask for
 * contents still queued for the writer thread, so callers see the newest text even before it is on
 * disk. Direct replacements and deletions settle the queued write of the same path first, then
 * act. A replacement goes to a temporary file beside its target and is renamed over it; the
 * clean-up of stale temporaries recognises that naming pattern, so the two must change together.
 * The base folders are process-wide state, and two of them are worked out and created on demand.
 */
#include "engine/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/app.h"
#include "engine/files_detail.h"
#include "engine/log.h"

namespace engine::files {

namespace {

fs::path g_resources = ".";
fs::path g_documents;
fs::path g_temporary;
// Numbers the temporary files of this process; atomic so that two threads writing at once get
// different names.
std::atomic<unsigned> g_tmpCounter{0};

// Follows the depth part by part, on the text alone: "a/../b" goes 1, 0, 1 and stays inside, while
// "a/../../b" goes 1, 0, -1 and is refused even though it ends at depth 0.
bool climbsOut(const fs::path& rel) {
    int depth = 0;
    for (const auto& part : rel) {
        if (part == "..") {
            if (--depth < 0) return true;
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    return false;
}

// Writes every byte, retrying after interruptions; false on an error.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A write may also take only part of the data; the loop then carries on from the first
            // byte not taken.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void setResourceDir(const fs::path& dir) {
    g_resources = dir;
}
// Setting an empty path here brings back the default, worked out at the next request.
void setDocumentsDir(const fs::path& dir) {
    g_documents = dir;
}
void setTemporaryDir(const fs::path& dir) {
    g_temporary = dir;
}

const fs::path& resourceDir() {
    return g_resources;
}

const fs::path& documentsDir() {
    if (g_documents.empty()) {
        const std::string app = appName().empty() ? "game" : appName();
        char* pref = SDL_GetPrefPath(app.c_str(), app.c_str());
        g_documents = pref ? fs::path(pref) : fs::temp_directory_path() / (app + "-documents");
        // SDL allocates the string, so it is freed here once the path has copied it; freeing null
        // does nothing.
        SDL_free(pref);
    }
    std::error_code ec;
    // Runs on every request, so a folder deleted during play comes back. A failure is not reported
    // here; it shows when a file in the folder is opened.
    fs::create_directories(g_documents, ec);
    return g_documents;
}

const fs::path& temporaryDir() {
    if (g_temporary.empty()) {
        // The game's per-user cache, kept from run to run as a phone keeps an app's cache.
        std::string app = appName().empty() ? "game" : appName();
        std::transform(app.begin(), app.end(), app.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        // Only absolute values are taken, since a relative one would move the cache with the
        // folder the game is started from. The last fallback carries the user id because the
        // system's temporary folder may be shared between users.
        if (xdg && *xdg == '/')
            g_temporary = fs::path(xdg) / app;
        else if (home && *home == '/')
            g_temporary = fs::path(home) / ".cache" / app;
        else
            g_temporary = fs::temp_directory_path() / (app + "-cache-" + std::to_string(getuid()));
    }
    std::error_code ec;
    fs::create_directories(g_temporary, ec);
    return g_temporary;
}

// An absolute name has to be refused because joining it with "/" would discard the base folder
// altogether.
std::optional<fs::path> pathFor(const std::string& name, Base base) {
    fs::path rel(name);
    if (rel.is_absolute() || climbsOut(rel)) {
        console("files: refused path outside its folder: " + name);
        return std::nullopt;
    }
    switch (base) {
        case Base::Resource:
            return resourceDir() / rel;
        case Base::Documents:
            return documentsDir() / rel;
        case Base::Temporary:
            return temporaryDir() / rel;
    }
    // Reached only by a value outside the enum.
    return std::nullopt;
}

std::optional<std::string> readFile(const fs::path& path) {
    // What the writer thread has yet to write is what the file holds.
    if (auto pending = pendingWrite(path)) return pending;
    detail::settleAppend(path);
    // Non-blocking, so that a named pipe with no writer cannot hold the start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checked on the open descriptor rather than the path, so the file examined is the very one
    // that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        console("files: refused " + path.string() + ": not a regular file");
        return std::nullopt;
    }
    // Refused before the reserve below, so that a huge file does not claim its size in memory. A
    // file of exactly the limit is accepted.
    if (st.st_size > kMaxReadBytes) {
        ::close(fd);
        console("files: refused " + path.string() + ": " + std::to_string(st.st_size) +
                " bytes is over the limit of " + std::to_string(kMaxReadBytes));
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (static_cast<int64_t>(out.size()) > kMaxReadBytes) {
            // The file grew while it was read.
            ::close(fd);
            console("files: refused " + path.string() + ": over the limit of " +
                    std::to_string(kMaxReadBytes) + " bytes");
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

// Line ends of either kind are dropped: "a\r\nb\n" gives "a" and "b", with no empty line after the
// last newline. An empty file gives an empty list, an unreadable one gives null.
std::optional<std::vector<std::string>> readLines(const fs::path& path) {
    auto text = readFile(path);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    std::istringstream ss(*text);
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool writeFileAtomic(const fs::path& path, std::string_view contents) {
    // An earlier write of the file on the writer thread must not land over this one.
    detail::settleWrite(path);
    return detail::writeNow(path, contents);
}

bool detail::appendNow(const fs::path& path, std::string_view text) {
    // One write with O_APPEND, so that a text is either there whole or not at all.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Closing can report a write error that came late, so it counts as a failure too.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) console("files: cannot add to " + path.string());
    return ok;
}

bool detail::writeNow(const fs::path& path, std::string_view contents) {
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. For "saves/a.txt", process 1234 and counter 0 it is "saves/.a.txt.tmp1234_0".
    fs::path tmp = dir / ("." + path.filename().string() + ".tmp" + std::to_string(getpid()) + "_" +
                          std::to_string(g_tmpCounter++));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        console("files: cannot write " + path.string());
        return false;
    }
    bool ok = writeAll(fd, contents);
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // final name on an incomplete file.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    // The rename replaces the old file in one step, so a reader finds either the old contents or
    // the new. Any failure before it leaves the old file untouched.
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        fs::remove(tmp, ec);
        console("files: cannot write " + path.string());
    }
    return ok;
}

// Names only, folders and hidden files included, sorted because the system gives them in no set
// order. A folder that cannot be opened gives an empty list.
std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// ".name.tmp<pid>_<n>", the name writeFileAtomic writes under; the pid is returned.
std::optional<long> temporaryOwner(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return std::nullopt;
    // Searched from the end, as the file's own name may contain ".tmp". For ".save.dat.tmp1234_7"
    // it is found at 9, leaving "1234_7" and so owner 1234. A position under 2 would mean no file
    // name between the dots.
    auto tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp < 2) return std::nullopt;
    std::string rest = name.substr(tmp + 4);
    auto under = rest.find('_');
    if (under == std::string::npos || under == 0 || under + 1 == rest.size()) return std::nullopt;
    auto digits = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(),
                                         [](unsigned char c) { return c >= '0' && c <= '9'; });
    };
    std::string pid = rest.substr(0, under), count = rest.substr(under + 1);
    // Nine digits at most keep the number within a 32-bit long and pid_t, so stol cannot overflow.
    if (!digits(pid) || !digits(count) || pid.size() > 9) return std::nullopt;
    return std::stol(pid);
}

}  // namespace

int removeStaleTemporaries(const fs::path& dir) {
    int removed = 0;
    // The names are collected before anything is deleted, so removals do not disturb the listing.
    for (const auto& name : listDir(dir)) {
        auto owner = temporaryOwner(name);
        if (!owner) continue;
        // A writer that is still running (another copy of the game) keeps its file.
        if (*owner == getpid() || ::kill(static_cast<pid_t>(*owner), 0) == 0 || errno == EPERM)
            continue;
        std::error_code ec;
        // The status is that of the entry itself, so a symbolic link with a matching name is left
        // alone.
        if (fs::is_regular_file(fs::symlink_status(dir / name, ec)) && fs::remove(dir / name, ec))
            ++removed;
    }
    if (removed > 0)
        console("files: removed " + std::to_string(removed) +
                " temporary file(s) left by an interrupted write in " + dir.string());
    return removed;
}

bool removeFile(const fs::path& path) {
    // Without this, a write still queued could bring the file back after its removal.
    detail::settleWrite(path);
    std::error_code ec;
    return fs::remove(path, ec);
}

bool exists(const fs::path& path) {
    if (pendingWrite(path)) return true;
    std::error_code ec;
    return fs::exists(path, ec);
}

// The source is left with -1, so the descriptor has one owner and is closed once.
AppendFile::AppendFile(AppendFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)) {}

AppendFile& AppendFile::operator=(AppendFile&& o) noexcept {
    if (this != &o) {
        // The file held so far is closed first, or its descriptor would be lost. The
        // self-assignment check keeps this from closing the file being moved.
        close();
        fd_ = std::exchange(o.fd_, -1);
        path_ = std::move(o.path_);
    }
    return *this;
}

bool AppendFile::open(const fs::path& path, Start start) {
    close();
    path_ = path;
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    if (start == Start::Empty) flags |= O_TRUNC;
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) console("files: cannot open " + path.string() + " for writing");
    return fd_ >= 0;
}

bool AppendFile::writeLine(std::string_view text) {
    if (fd_ < 0) return false;
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text).push_back('\n');
    // One write per line: with O_APPEND the line lands whole after what is already there.
    return writeAll(fd_, line);
}

void AppendFile::close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close harmless: the system may already have given the same number to another
    // file.
    fd_ = -1;
}

}  // namespace engine::files
