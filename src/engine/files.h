#pragma once
// The game's folders and file access: resources (generated assets and data, read-only),
// documents (the player's saved files) and a temporary folder, the game's per-user cache.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

namespace fs = std::filesystem;

enum class Base { Resource, Documents, Temporary };

// Folders are set once at start-up (command line or defaults) and may be changed by tests.
void setResourceDir(const fs::path& dir);
void setDocumentsDir(const fs::path& dir);
void setTemporaryDir(const fs::path& dir);
const fs::path& resourceDir();
// The documents folder; created on first use. Defaults to SDL's per-user preference path.
const fs::path& documentsDir();
// The game's per-user cache folder, created on first use and kept across runs:
// $XDG_CACHE_HOME/<app name in lower case>, else ~/.cache/<app name>.
const fs::path& temporaryDir();

// base folder / name. A name that is absolute or climbs out of the folder with ".." is refused
// (nullopt) with one console line.
std::optional<fs::path> pathFor(const std::string& name, Base base);

// The largest file readFile takes.
inline constexpr int64_t kMaxReadBytes = 64 << 20;
// Whole file as bytes; nullopt when it cannot be read. Only regular files of at most
// kMaxReadBytes are read: anything else (a named pipe, a device) is refused with one line.
std::optional<std::string> readFile(const fs::path& path);
// The file's lines without their line endings ("\n" or "\r\n"); nullopt when unreadable.
std::optional<std::vector<std::string>> readLines(const fs::path& path);
// Writes the whole file: to a temporary file in the same folder, flushed to disk, then renamed
// over the old one. On any failure the old file is untouched and false is returned.
bool writeFileAtomic(const fs::path& path, std::string_view contents);
// Writes the whole file as writeFileAtomic does, on a writer thread of its own, so that the
// caller (a frame) never waits for the disk. The writer runs at the game's own priority, so a file
// given is on disk (written, flushed, renamed) within milliseconds even on a busy machine.
// Contents given again for a file whose write has not started replace the older ones; a failed
// write says so on the console and leaves the old file whole. Until the file is written, readFile
// and exists of it see the contents given (no wait), and writeFileAtomic and removeFile of it wait
// for it. Everything given is written before the process ends: at a normal exit, and on a crash
// signal the crashing thread waits (2 s at most) for the writer to finish.
void writeFileLater(const fs::path& path, std::string contents);
// Adds the text at the end of the file (made when missing), on the writer thread: texts given
// for a file land in the order given, each in one write. readFile of the file waits for them.
void appendFileLater(const fs::path& path, const std::string& text);
// The newest contents given to writeFileLater for a file that is not written yet.
std::optional<std::string> pendingWrite(const fs::path& path);
// Waits until everything given to writeFileLater is written.
void flushWrites();
// Waits until what writeFileLater was given for this one file is written.
void waitForWrite(const fs::path& path);
// Starts the writer thread now rather than at the first write, so that the frame of the first
// save in play does not pay for a thread's start.
void startWriter();
// Names (not paths) of the entries of a folder, sorted; empty when it cannot be listed.
std::vector<std::string> listDir(const fs::path& dir);
bool removeFile(const fs::path& path);
// Removes the temporary files of writeFileAtomic that writes cut short by a kill left in dir
// (those of a process still running are kept), with one line when there were any. Returns how
// many went.
int removeStaleTemporaries(const fs::path& dir);
bool exists(const fs::path& path);

// A log file written a line at a time (profiles, traces): every line goes to the system as soon
// as it is written, so a crash loses at most the line being written. Opening either empties the
// file first or keeps what it holds and appends. Lines written to a file that did not open are
// dropped; the console says once that it could not be opened.
class AppendFile {
  public:
    enum class Start { Empty, Keep };
    AppendFile() = default;
    AppendFile(const fs::path& path, Start start) { open(path, start); }
    ~AppendFile() { close(); }
    AppendFile(AppendFile&& o) noexcept;
    AppendFile& operator=(AppendFile&& o) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Closes the file open before, if any.
    bool open(const fs::path& path, Start start);
    bool isOpen() const { return fd_ >= 0; }
    const fs::path& path() const { return path_; }
    // Appends text and a line ending; false when it is not open or the write failed.
    bool writeLine(std::string_view text);
    void close();

  private:
    int fd_ = -1;
    fs::path path_;
};

}  // namespace engine::files
