#include "engine/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/log.h"

namespace engine::files {

namespace {

fs::path g_resources = ".";
fs::path g_documents;
fs::path g_temporary;
std::atomic<unsigned> g_tmpCounter{0};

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
        char* pref = SDL_GetPrefPath("Quillmoor", "Quillmoor");
        g_documents = pref ? fs::path(pref) : fs::temp_directory_path() / "quillmoor-documents";
        SDL_free(pref);
    }
    std::error_code ec;
    fs::create_directories(g_documents, ec);
    return g_documents;
}

const fs::path& temporaryDir() {
    if (g_temporary.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "quillmoor-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            g_temporary = made;
        } else {
            g_temporary = fs::temp_directory_path() / ("quillmoor-" + std::to_string(getpid()));
        }
    }
    std::error_code ec;
    fs::create_directories(g_temporary, ec);
    return g_temporary;
}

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
    return std::nullopt;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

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
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    fs::path tmp = dir / ("." + path.filename().string() + ".tmp" + std::to_string(getpid()) + "_" +
                          std::to_string(g_tmpCounter++));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        console("files: cannot write " + path.string());
        return false;
    }
    bool ok = writeAll(fd, contents);
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        fs::remove(tmp, ec);
        console("files: cannot write " + path.string());
    }
    return ok;
}

std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool removeFile(const fs::path& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

AppendFile::AppendFile(AppendFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)) {}

AppendFile& AppendFile::operator=(AppendFile&& o) noexcept {
    if (this != &o) {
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
    fd_ = -1;
}

}  // namespace engine::files
