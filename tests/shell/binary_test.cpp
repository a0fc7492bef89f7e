// The built quillmoor binary as a player or a script meets it: the command line, the state dump
// and its determinism, the title's screenshot, the signals that end a run, and a documents
// folder holding what a crash or a careless hand left there.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One run of the binary, its stdout and stderr together in a file of the test's folder.
class GameRun {
  public:
    GameRun(const std::vector<std::string>& args, const fs::path& out) : out_(out) {
        std::vector<std::string> all = {QUILL_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~GameRun() {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code, or -1 when the run did not end within the time (it is then killed).
    int wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        if (pid_ <= 0) return -1;
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                done_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    // Waits until the output holds text (false after the time).
    bool waitFor(const std::string& text, std::chrono::milliseconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    std::string output() const { return slurp(out_); }

  private:
    fs::path out_;
    pid_t pid_ = -1;
    bool done_ = false;
};

class BinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("quill-binary-" + std::to_string(getpid())) / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    // A fresh documents folder inside the test's folder.
    std::string docs(const std::string& name = "docs") {
        fs::create_directories(dir_ / name);
        return (dir_ / name).string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

}  // namespace

TEST_F(BinaryTest, HelpListsEveryOptionOnALineAndExitsZero) {
    GameRun run({"--help"}, dir_ / "out.txt");
    EXPECT_EQ(run.wait(), 0);
    std::string out = run.output();
    EXPECT_EQ(out.rfind("usage: quillmoor", 0), 0u) << out;
    for (const char* line :
         {"\n  --headless ", "\n  --frames N ", "\n  --start T:S:L ", "\n  --bot [novice] ",
          "\n  --seed N ", "\n  --levels N ", "\n  --dump-state FILE ", "\n  --input FILE ",
          "\n  --screenshot FILE ", "\n  --help "})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    EXPECT_EQ(out.find("start-up:"), std::string::npos) << "nothing is started";
    GameRun shortly({"-h"}, dir_ / "short.txt");
    EXPECT_EQ(shortly.wait(), 0);
    EXPECT_EQ(shortly.output(), out);
}

TEST_F(BinaryTest, VersionPrintsTheVersionAndExitsZero) {
    GameRun run({"--version"}, dir_ / "out.txt");
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(run.output(), "quillmoor v1.0.4.1\n");
}

// Not headless, and nothing to show a window on: the run says so rather than playing unseen.
TEST_F(BinaryTest, NoDisplayAndNoHeadlessExitsOneWithALine) {
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        unsetenv(name);
    }
    GameRun run({"--frames", "5", "--documents", docs()}, dir_ / "out.txt");
    int code = run.wait();
    for (const auto& [name, v] : saved)
        if (v) setenv(name.c_str(), v->c_str(), 1);
    EXPECT_EQ(code, 1);
    std::string out = run.output();
    EXPECT_NE(out.find("quillmoor: there is no display to open a window on"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("start-up:"), std::string::npos) << out;
}

// Each is refused with one line and the usage, exit 2, before the runtime or a window exists
// (these runs are not headless: a window would be the first thing made).
TEST_F(BinaryTest, ABadCommandLineExitsTwoBeforeAnyWindow) {
    ::mkfifo(path("pipe").c_str(), 0644);
    fs::create_directories(dir_ / "folder");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--frames"}, "--frames needs a value"},
        {{"--start", "garbage"}, "--start: wants tower:stage:level"},
        {{"--start", "0:0:0"}, "--start: wants tower:stage:level"},
        {{"--start", "9:9:9"}, "--start: there is no level 9:9:9"},
        {{"--start", "1:1:99"}, "--start: there is no level 1:1:99"},
        {{"--frames", "-1"}, "--frames must be between 0 and"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "99999999999"}, "--frames must be between 0 and"},
        {{"--input", path("folder")}, "is a folder"},
        {{"--input", path("missing.txt")}, "No such file"},
        {{"--input", path("pipe")}, "is not a regular file"},
        {{"--dump-state", path("nowhere/state.json")}, "cannot be written"},
        {{"--screenshot", "/proc/shot.png"}, "cannot be written"},
        {{"--screenshot", path("folder")}, "is a folder"},
        {{"--headless", "extra"}, "unexpected argument extra"},
        {{"--levels", "0"}, "--levels: wants a whole number of levels from 1"},
        {{"--levels", "3x"}, "--levels: wants a whole number of levels from 1"},
        {{"--levels", "3"}, "--levels counts the bot's levels: give --bot too"},
        {{"--resources", path("folder")}, "--resources: " + path("folder") + " is empty"},
        {{"--resources", path("missing")}, "--resources: " + path("missing") + " is not a folder"},
        {{"--resources", ""}, "--resources: an empty folder name"},
        {{"--environment", "phone"}, "--environment: wants device or simulator"},
        {{"--language", "english!"}, "is not a language code"},
        {{"--language", "e"}, "is not a language code"},
        {{"--documents", path("file.txt")},
         "--documents: " + path("file.txt") + " is not a folder"},
        {{"--documents", "/proc/nope"}, "--documents: /proc/nope cannot be made"},
        {{"--seed", "-1"}, "--seed: wants a whole number from 0 to 4294967295"},
        {{"--seed", "seven"}, "--seed: wants a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed: wants a whole number from 0 to 4294967295"},
        {{"--seed"}, "--seed needs a value"},
        {{"--bot", "expert"}, "--bot: wants no value, or novice"},
    };
    std::ofstream(path("file.txt")) << "a file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        GameRun run(c.args, dir_ / "out.txt");
        EXPECT_EQ(run.wait(), 2);
        std::string out = run.output();
        EXPECT_EQ(out.rfind("quillmoor: ", 0), 0u) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(out.find("\nusage: quillmoor"), std::string::npos) << out;
        EXPECT_EQ(out.find("start-up:"), std::string::npos) << out;
        EXPECT_EQ(out.find("runtime:"), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(path("nowhere")));
}

TEST_F(BinaryTest, ABotRunDumpsTheSameStateEveryTime) {
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        std::string dump = path("state" + std::to_string(i) + ".json");
        GameRun run({"--headless", "--fixed-step", "--bot", "--start", "1:1:2", "--frames", "900",
                     "--documents", docs("docs" + std::to_string(i)), "--dump-state", dump},
                    dir_ / "out.txt");
        ASSERT_EQ(run.wait(), 0) << run.output();
        dumps[i] = slurp(dump);
    }
    ASSERT_FALSE(dumps[0].empty());
    auto state = nlohmann::json::parse(dumps[0], nullptr, false);
    ASSERT_TRUE(state.is_object()) << dumps[0].substr(0, 200);
    EXPECT_EQ(dumps[0], dumps[1]) << "two runs of one level differ";
    EXPECT_EQ(state["seed"], 1) << "a headless run without --seed takes 1";
}

// --seed seeds the random numbers and the clock the backgrounds reseed them from: one seed plays
// alike every time, another seed plays otherwise (the debris of broken planks flies elsewhere).
TEST_F(BinaryTest, ABotRunRepeatsForItsSeedAndDiffersForAnother) {
    struct Run {
        const char* seed;
        std::string dump;
    };
    Run runs[] = {{"7", ""}, {"7", ""}, {"8", ""}};
    for (size_t i = 0; i < std::size(runs); ++i) {
        std::string dump = path("seeded" + std::to_string(i) + ".json");
        GameRun run(
            {"--headless", "--fixed-step", "--bot", "--start", "1:1:2", "--frames", "900", "--seed",
             runs[i].seed, "--documents", docs("docs" + std::to_string(i)), "--dump-state", dump},
            dir_ / "out.txt");
        ASSERT_EQ(run.wait(), 0) << run.output();
        runs[i].dump = slurp(dump);
        auto state = nlohmann::json::parse(runs[i].dump, nullptr, false);
        ASSERT_TRUE(state.is_object()) << runs[i].dump.substr(0, 200);
        EXPECT_EQ(state["seed"], std::atoi(runs[i].seed));
    }
    EXPECT_EQ(runs[0].dump, runs[1].dump) << "two runs of one seed differ";
    EXPECT_NE(runs[0].dump, runs[2].dump) << "two seeds play alike";
}

// --frame-stats times every frame, drawn ones too when headless.
TEST_F(BinaryTest, FrameStatsReportWorldAndRenderTimeAtExit) {
    GameRun run({"--headless", "--fixed-step", "--frames", "30", "--frame-stats", "--start",
                 "1:1:2", "--documents", docs()},
                dir_ / "out.txt");
    ASSERT_EQ(run.wait(), 0) << run.output();
    std::string out = run.output();
    for (const char* line : {"frame-stats: world ms over 30 frames: mean ",
                             "frame-stats: render ms over 30 frames: mean "})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The game's own heap at its peak, from the allocator's figures (which a checking allocator
    // under the sanitizers does not keep), and the whole process's.
    auto at = out.find("frame-stats: heap peak ");
    ASSERT_NE(at, std::string::npos) << out;
    if (out.compare(at + 23, 8, "not told") != 0) {
        EXPECT_GT(std::atol(out.c_str() + at + 23), 0) << out.substr(at);
    }
    EXPECT_NE(out.find(", peak resident ", at), std::string::npos) << out.substr(at);
}

// With the bot, its thinking is a line of its own, and the frame that loads the level is kept
// apart from the frames in play.
TEST_F(BinaryTest, FrameStatsKeepTheBotAndTheLoadingFrameApart) {
    GameRun run({"--headless", "--fixed-step", "--frames", "200", "--frame-stats", "--bot",
                 "--start", "1:1:2", "--documents", docs()},
                dir_ / "out.txt");
    ASSERT_EQ(run.wait(), 0) << run.output();
    std::string out = run.output();
    auto frames = [&](const std::string& what) {
        auto at = out.find("frame-stats: " + what + " ms over ");
        if (at == std::string::npos) return -1;
        return std::atoi(out.c_str() + at + what.size() + 22);
    };
    EXPECT_EQ(frames("world"), 200) << out;
    EXPECT_EQ(frames("bot"), 200) << out;
    EXPECT_EQ(frames("loading"), 1) << out;
    EXPECT_EQ(frames("play"), 199) << out;
}

// In a window on the real clock, pictures decode on a worker while the frames go on, the splash
// reads and decodes ahead what the level's start needs, and the level is built a part a frame
// while the loading screen shows: its frames wait for no picture for ever, and the bot plays it.
TEST_F(BinaryTest, InRealTimeAWindowBuildsTheLevelOverItsLoadingFramesAndTheBotPlaysIt) {
    std::string dump = path("state.json");
    GameRun run({"--start", "1:1:2", "--bot", "--frames", "600", "--frame-stats", "--documents",
                 docs(), "--dump-state", dump},
                dir_ / "out.txt");
    ASSERT_EQ(run.wait(), 0) << run.output();
    std::string out = run.output();
    auto at = out.find("frame-stats: loading ms over ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_GT(std::atoi(out.c_str() + at + 29), 1) << "the level built in one frame\n" << out;
    EXPECT_NE(out.find("bot: 3 s height"), std::string::npos) << "the level plays on\n" << out;
    auto state = nlohmann::json::parse(slurp(dump), nullptr, false);
    ASSERT_TRUE(state.is_object()) << out;
    EXPECT_EQ(state.value("scene", ""), "game_scene");
    EXPECT_EQ(state.value("level_id", ""), "01_01");
}

// A run that ends while its level is still being built (here its frames run out, as they do when
// the window is closed or the process told to stop) leaves no half-built level: the state dump
// finds none. The same run given the frames to finish the build dumps the whole level.
TEST_F(BinaryTest, ARunEndedInTheMiddleOfTheLevelsBuildLeavesNoHalfBuiltLevel) {
    auto objectsAfter = [this](const char* frames) {
        std::string dump = path(std::string("state") + frames + ".json");
        GameRun run({"--headless", "--fixed-step", "--start", "1:1:2", "--level-build-ms", "0.001",
                     "--frames", frames, "--documents", docs(), "--dump-state", dump},
                    dir_ / "out.txt");
        EXPECT_EQ(run.wait(), 0) << run.output();
        auto state = nlohmann::json::parse(slurp(dump), nullptr, false);
        EXPECT_TRUE(state.is_object()) << run.output();
        return state.is_object() ? state["objects"].size() : size_t(0);
    };
    // About one object made or started a frame: after 150 frames the build is half way.
    EXPECT_EQ(objectsAfter("150"), 0u);
    EXPECT_GT(objectsAfter("800"), 150u);
}

TEST_F(BinaryTest, TheBotFinishesThreeLevelsInARowAndTheirProgressIsSaved) {
    std::string documents = docs();
    GameRun run({"--headless", "--fixed-step", "--start", "1:1:2", "--bot", "--levels", "3",
                 "--documents", documents},
                dir_ / "out.txt");
    ASSERT_EQ(run.wait(std::chrono::seconds(240)), 0) << run.output();
    std::string out = run.output();
    int finished = 0;
    for (size_t at = out.find(" finished: "); at != std::string::npos;
         at = out.find(" finished: ", at + 1))
        ++finished;
    EXPECT_EQ(finished, 3) << out;
    for (const char* level : {"01_01", "01_02", "01_03"}) {
        std::string head = std::string("bot: level ") + level + " finished: distance ";
        auto at = out.find(head);
        ASSERT_NE(at, std::string::npos) << level << "\n" << out;
        std::string line = out.substr(at, out.find('\n', at) - at);
        EXPECT_NE(line.find(" m, stars "), std::string::npos) << line;
        EXPECT_NE(line.find(", coins "), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 2), " s") << line;
    }
    auto record =
        nlohmann::json::parse(slurp(fs::path(documents) / "player_data.txt"), nullptr, false);
    ASSERT_TRUE(record.is_object());
    const auto& stage = record["progress"][0][0];
    for (int entry : {2, 3, 4}) {
        ASSERT_TRUE(stage[entry - 1].is_object()) << entry;
        EXPECT_GT(stage[entry - 1]["bestScore"].get<int>(), 0) << entry;
    }
    EXPECT_GT(record["money"].get<double>(), 0);
}

TEST_F(BinaryTest, TheTitleScreenshotIsTheWholeContentArea) {
    std::string shot = path("title.png");
    GameRun run({"--headless", "--fixed-step", "--frames", "120", "--documents", docs(),
                 "--screenshot", shot},
                dir_ / "out.txt");
    ASSERT_EQ(run.wait(), 0) << run.output();
    EXPECT_NE(run.output().find("start-up: title"), std::string::npos);
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
}

// SIGTERM and SIGINT end a run on the title or in a level, with the bot or without, through the
// application's exit: the run returns 0 and writes its state dump, as a quit does.
TEST_F(BinaryTest, SignalsEndEveryRunThroughTheExit) {
    struct Case {
        int sig;
        std::vector<std::string> args;
        const char* running;
    };
    const Case cases[] = {
        {SIGTERM, {"--start", "1:1:2", "--bot"}, "start-up: level 1:1:2"},
        {SIGINT, {"--start", "1:1:2"}, "start-up: level 1:1:2"},
        {SIGTERM, {}, "start-up: title"},
        {SIGINT, {"--bot"}, "start-up: title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + " " + c.running);
        std::string dump = path("state.json");
        fs::remove(dump);
        std::vector<std::string> args = {"--headless", "--documents", docs(), "--dump-state", dump};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameRun run(args, dir_ / "out.txt");
        ASSERT_TRUE(run.waitFor(c.running, std::chrono::seconds(30))) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        run.signal(c.sig);
        EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0) << run.output();
        std::string out = run.output();
        EXPECT_NE(out.find(c.sig == SIGTERM ? "runtime: SIGTERM: closing" : "runtime: SIGINT"),
                  std::string::npos)
            << out;
        EXPECT_TRUE(fs::exists(dump)) << "the exit path writes the dump";
    }
}

// What an interrupted write, a careless hand or a crafted file leaves in the documents folder:
// the game starts, says so in a line, sets the record aside and writes a new one.
TEST_F(BinaryTest, ABadDocumentsFolderNeitherHangsNorCrashesTheStart) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
        bool recordSetAside;
    };
    const Case cases[] = {
        {"record is a named pipe",
         [](const fs::path& d) { ::mkfifo((d / "player_data.txt").c_str(), 0644); },
         "files: refused", true},
        {"record links to /dev/zero",
         [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "player_data.txt"); },
         "files: refused", true},
        {"record over the size limit",
         [](const fs::path& d) {
             std::ofstream(d / "player_data.txt") << "{}";
             fs::resize_file(d / "player_data.txt", (64 << 20) + 1);  // sparse: costs nothing
         },
         "player_data.txt is over 1048576 bytes", true},
        {"settings are a named pipe",
         [](const fs::path& d) { ::mkfifo((d / "settings.json").c_str(), 0644); }, "files: refused",
         false},
        {"record nested 70000 deep",
         [](const fs::path& d) {
             std::ofstream(d / "player_data.txt")
                 << "{\"a\":" << std::string(70000, '[') << std::string(70000, ']') << "}";
         },
         "nests deeper than", true},
        {"temporaries of a killed write",
         [](const fs::path& d) {
             std::ofstream(d / ".player_data.txt.tmp999999999_0") << "{\"money\": 5";
             std::ofstream(d / ".player_data.txt.tmp999999999_1") << "";
         },
         "files: removed 2 temporary file(s)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path d = dir_ / "docs";
        fs::remove_all(d);
        fs::create_directories(d);
        c.make(d);
        GameRun run({"--headless", "--fixed-step", "--frames", "60", "--documents", d.string()},
                    dir_ / "out.txt");
        EXPECT_EQ(run.wait(std::chrono::seconds(30)), 0) << run.output();
        std::string out = run.output();
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(out.find("start-up: title"), std::string::npos) << out;
        EXPECT_EQ(fs::exists(d / "player_data.txt.bad"), c.recordSetAside);
        // The title wrote a new record, a plain file that reads back.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / "player_data.txt")));
        auto record = nlohmann::json::parse(slurp(d / "player_data.txt"), nullptr, false);
        EXPECT_TRUE(record.is_object());
        for (const auto& e : fs::directory_iterator(d))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// Each stage's twenty levels played in a row by the bot from the stage's first level, as the
// tower's content is proven: every level is finished within the bot's tries, under each of the
// first seeds (two, one in the sanitizer build, whose runs are slow; the level tool's
// play_levels.py sweeps more).
namespace {
// The bot's level lines of a run, and the ids of the levels it finished, in order.
struct BotLevels {
    std::string lines;
    std::vector<std::string> finished;
};

BotLevels botLevels(const std::string& output) {
    BotLevels out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("bot: level ", 0) != 0) continue;
        out.lines += line + "\n";
        if (auto at = line.find(" finished: "); at != std::string::npos)
            out.finished.push_back(line.substr(11, at - 11));
    }
    return out;
}

class StageRunTest : public BinaryTest,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {};
}  // namespace

TEST_P(StageRunTest, TheBotFinishesEveryLevelOfTheStage) {
    auto [stage, seed] = GetParam();
    std::string start = stage == 1 ? "1:1:2" : "1:" + std::to_string(stage) + ":1";
    GameRun run({"--headless", "--fixed-step", "--start", start, "--bot", "--levels", "20",
                 "--seed", std::to_string(seed), "--documents", docs()},
                dir_ / "out.txt");
    int code = run.wait(std::chrono::minutes(15));
    auto [lines, finished] = botLevels(run.output());
    EXPECT_EQ(code, 0) << lines;
    std::vector<std::string> expected;
    for (int n = 1; n <= 20; ++n) {
        char id[8];
        std::snprintf(id, sizeof id, "%02d_%02d", stage, n);
        expected.push_back(id);
    }
    EXPECT_EQ(finished, expected) << lines;
}

INSTANTIATE_TEST_SUITE_P(Tower, StageRunTest,
                         ::testing::Combine(::testing::Range(1, 6),
                                            ::testing::Range(1, QUILL_STAGE_SEEDS + 1)),
                         [](const auto& info) {
                             return "Stage" + std::to_string(std::get<0>(info.param)) + "Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The beginner plays as the tutorial teaches, a person's reaction late, and still gets through
// the tutorial and the first five levels of the first stage, as a new player should.
namespace {
class NoviceRunTest : public BinaryTest, public ::testing::WithParamInterface<int> {};
}  // namespace

TEST_P(NoviceRunTest, TheNoviceFinishesTheTutorialAndTheFirstFiveLevels) {
    GameRun run({"--headless", "--fixed-step", "--start", "1:1:1", "--bot", "novice", "--levels",
                 "6", "--seed", std::to_string(GetParam()), "--documents", docs()},
                dir_ / "out.txt");
    int code = run.wait(std::chrono::minutes(10));
    auto [lines, finished] = botLevels(run.output());
    EXPECT_NE(run.output().find("bot: playing as a novice"), std::string::npos);
    EXPECT_EQ(code, 0) << lines;
    EXPECT_EQ(finished, (std::vector<std::string>{"tutorial_01", "01_01", "01_02", "01_03", "01_04",
                                                  "01_05"}))
        << lines;
}

INSTANTIATE_TEST_SUITE_P(Tower, NoviceRunTest, ::testing::Range(1, QUILL_STAGE_SEEDS + 1),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// A picture given as the input script: the first ten bad lines are shown, each cut short and
// printable, then how many there were in all; the run goes on.
TEST_F(BinaryTest, ABinaryInputScriptShowsTenBadLinesAndACount) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>((i * 7919 + i / 13) % 256));
    std::ofstream(path("picture.png"), std::ios::binary) << bytes;
    // The lines a script reader takes for commands: not empty, not comments.
    int lines = 0;
    std::istringstream split(bytes);
    for (std::string line; std::getline(split, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines += !line.empty() && line[0] != '#';
    }
    GameRun run({"--headless", "--fixed-step", "--frames", "5", "--input", path("picture.png"),
                 "--documents", docs()},
                dir_ / "out.txt");
    EXPECT_EQ(run.wait(), 0);
    std::string out = run.output();
    int shown = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("input: skipped line ", 0) != 0) continue;
        ++shown;
        EXPECT_LE(line.size(), 120u) << line;
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
    }
    EXPECT_EQ(shown, 10) << out;
    EXPECT_NE(out.find("input: skipped " + std::to_string(lines) + " lines in all"),
              std::string::npos)
        << out;
}
