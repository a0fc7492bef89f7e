// The real game, headless on the fixed frame clock, with the bot climbing dense levels
// (tests/fixtures/levels/bot_*.json, played in place of 01_01): rows of wood with one gap each,
// iron rows with a narrow way off the middle, wood rows that close the shaft, and fire, webs and
// an axe on the middle line between stone rows. The bot finishes each on its first try, as a
// decent player would, and plays each the same way every time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/resource_overlay.h"

namespace fs = std::filesystem;

namespace {

struct Climb {
    std::string out;
    int exitCode = -1;
};

class BotLevelsRunTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quill-botlevel-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir_);
        test_support::overlayLevel(dir_ / "resources", fs::path(QUILL_TEST_FIXTURES) / "levels" /
                                                           (std::string(GetParam()) + ".json"));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One bot run of the level from a fresh documents folder, ended after a few minutes of play
    // at the most; its console output.
    Climb climb(const std::string& name) {
        auto docs = dir_ / (name + "-docs"), out = dir_ / (name + ".txt");
        fs::create_directories(docs);
        std::string cmd = std::string("'") + QUILL_BINARY +
                          "' --headless --fixed-step --frames 30000 --start 1:1:2 --bot --levels 1 "
                          "--resources '" +
                          (dir_ / "resources").string() + "' --documents '" + docs.string() +
                          "' > '" + out.string() + "' 2>&1";
        Climb c;
        int status = std::system(cmd.c_str());
        c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::ostringstream ss;
        ss << in.rdbuf();
        c.out = ss.str();
        return c;
    }
    // The level's lines of the bot: finished, caught and given up.
    static std::string levelLines(const std::string& out) {
        std::istringstream in(out);
        std::string line, lines;
        while (std::getline(in, line))
            if (line.rfind("bot: level ", 0) == 0) lines += line + "\n";
        return lines;
    }

    fs::path dir_;
};

TEST_P(BotLevelsRunTest, TheBotClimbsTheLevelOnItsFirstTry) {
    Climb first = climb("first");
    ASSERT_EQ(first.exitCode, 0) << levelLines(first.out);
    std::string lines = levelLines(first.out);
    EXPECT_EQ(lines.find(" caught at "), std::string::npos) << lines;
    EXPECT_EQ(lines.rfind("bot: level 01_01 finished: distance ", 0), 0u) << lines;

    Climb again = climb("again");
    EXPECT_EQ(levelLines(again.out), lines) << "two climbs of one level differ";
}

INSTANTIATE_TEST_SUITE_P(DenseLevels, BotLevelsRunTest,
                         ::testing::Values("bot_gap_rows", "bot_iron_gaps", "bot_wood_walls",
                                           "bot_hazard_line"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
