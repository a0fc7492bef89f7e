#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/app.h"
#include "engine/files.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("quill-files-" + std::to_string(getpid()) + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Runs a whole-file write in a child that may write only limit bytes, as a full disk or a
// crash part-way would stop it. Returns the child's status.
int writeInChild(const fs::path& path, const std::string& data, rlim_t limit, bool crash) {
    pid_t pid = fork();
    if (pid == 0) {
        rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        // Ignored: the write fails with EFBIG. Default: the process dies mid-write.
        signal(SIGXFSZ, crash ? SIG_DFL : SIG_IGN);
        bool ok = files::writeFileAtomic(path, data);
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(Files, InterruptedWriteLeavesTheOldFileWhole) {
    fs::path dir = freshDir("interrupt");
    fs::path file = dir / "player_data.txt";
    ASSERT_TRUE(files::writeFileAtomic(file, "{\"coins\":120}"));
    std::string big(1 << 20, 'x');

    int failed = writeInChild(file, big, 4096, false);
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(WEXITSTATUS(failed), 3);  // reported as a failure
    EXPECT_EQ(files::readFile(file).value_or(""), "{\"coins\":120}");
    EXPECT_EQ(files::listDir(dir), (std::vector<std::string>{"player_data.txt"}));  // no leftovers

    int crashed = writeInChild(file, big, 4096, true);
    EXPECT_TRUE(WIFSIGNALED(crashed));
    EXPECT_EQ(files::readFile(file).value_or(""), "{\"coins\":120}");

    ASSERT_TRUE(files::writeFileAtomic(file, "{\"coins\":7}"));
    EXPECT_EQ(files::readFile(file).value_or(""), "{\"coins\":7}");
    fs::remove_all(dir);
}

TEST(Files, LinesListingAndPathsKeptInsideTheirFolder) {
    fs::path dir = freshDir("lines");
    files::setDocumentsDir(dir);
    ASSERT_TRUE(files::writeFileAtomic(dir / "a.txt", "one\r\ntwo\n\nthree"));
    EXPECT_EQ(files::readLines(dir / "a.txt").value(),
              (std::vector<std::string>{"one", "two", "", "three"}));
    EXPECT_FALSE(files::readLines(dir / "missing.txt").has_value());
    EXPECT_EQ(files::pathFor("a.txt", files::Base::Documents).value(), dir / "a.txt");
    EXPECT_TRUE(files::pathFor("sub/../a.txt", files::Base::Documents).has_value());
    int before = consoleLineCount();
    EXPECT_FALSE(files::pathFor("../escape.txt", files::Base::Documents).has_value());
    EXPECT_FALSE(files::pathFor("/etc/passwd", files::Base::Documents).has_value());
    EXPECT_EQ(consoleLineCount(), before + 2);
    EXPECT_TRUE(files::removeFile(dir / "a.txt"));
    EXPECT_TRUE(files::listDir(dir).empty());
    EXPECT_FALSE(files::writeFileAtomic(dir / "no" / "such" / "dir.txt", "x"));
    fs::remove_all(dir);
}

TEST(Files, AppendFileLinesAreOnDiskAtOnce) {
    fs::path dir = freshDir("append");
    fs::path log = dir / "log.csv";
    {
        files::AppendFile f(log, files::AppendFile::Start::Empty);
        ASSERT_TRUE(f.writeLine("a,b"));
        // Read while the file is still open: nothing waits in a buffer.
        EXPECT_EQ(files::readFile(log).value(), "a,b\n");
    }
    files::AppendFile again(log, files::AppendFile::Start::Keep);
    again.writeLine("c");
    EXPECT_EQ(files::readFile(log).value(), "a,b\nc\n");
    again.open(log, files::AppendFile::Start::Empty);
    again.writeLine("d");
    EXPECT_EQ(files::readFile(log).value(), "d\n");

    int before = consoleLineCount();
    files::AppendFile nowhere(dir / "no" / "such.csv", files::AppendFile::Start::Keep);
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_FALSE(nowhere.writeLine("lost"));
    EXPECT_EQ(consoleLineCount(), before + 1);
    fs::remove_all(dir);
}

// Texts added on the writer thread land whole and in the order given, and a read of the file
// sees them all; an addition that cannot be made says so and the next file's go on.
TEST(Files, TextsAddedLaterLandInOrderAndAReadSeesThemAll) {
    fs::path dir = freshDir("append-later");
    fs::path events = dir / "events.jsonl", other = dir / "other.jsonl";
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        std::string line = "{\"n\":" + std::to_string(i) + "}\n";
        files::appendFileLater(i % 2 ? other : events, line);
        if (i % 2 == 0) expected += line;
        if (i == 100) {
            EXPECT_EQ(files::readFile(events).value(), expected);
        }
    }
    EXPECT_EQ(files::readFile(events).value(), expected);
    EXPECT_EQ(files::readLines(other)->size(), 100u);

    int before = consoleLineCount();
    files::appendFileLater(dir / "no" / "such.jsonl", "lost\n");
    files::appendFileLater(events, "last\n");
    files::flushWrites();
    EXPECT_EQ(consoleLineCount(), before + 1);
    EXPECT_EQ(files::readFile(events).value(), expected + "last\n");
    fs::remove_all(dir);
}

// The temporary folder is the user's cache for the game, the same folder every run, so that a run
// leaves no folder of its own behind; the tests' own cache folder stands in for ~/.cache.
TEST(Files, TheTemporaryFolderIsTheUsersCacheKeptAcrossRuns) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cache, nullptr) << "the test main gives the tests a cache folder of their own";
    std::string app = engine::appName().empty() ? "game" : engine::appName();
    for (char& c : app) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string savedCache = cache, savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    fs::path home = fs::path(savedCache) / "home";

    engine::files::setTemporaryDir({});  // as at the start of a run
    EXPECT_EQ(engine::files::temporaryDir(), fs::path(savedCache) / app);
    EXPECT_TRUE(fs::is_directory(fs::path(savedCache) / app));
    engine::files::setTemporaryDir({});  // the next run finds the same folder
    EXPECT_EQ(engine::files::temporaryDir(), fs::path(savedCache) / app);

    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", home.c_str(), 1);
    engine::files::setTemporaryDir({});
    EXPECT_EQ(engine::files::temporaryDir(), home / ".cache" / app);
    EXPECT_TRUE(fs::is_directory(home / ".cache" / app));

    setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
    engine::files::setTemporaryDir({});
    fs::remove_all(home);
}
