// The real game, headless on the fixed frame clock, with a saved record that equips the teleport
// rune: one scripted tap on the rune holder once the run's opening has handed the squire back
// lifts him 40 metres above where the same run without the tap leaves him.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/player_data.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class RuneRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quill-rune-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "documents");
        json rec = player_data::newRecord("v1.0.4.1");
        rec["equip"]["rune"] = "teleport";
        rec["unlock"]["rune"] = json::array({"teleport"});
        std::ofstream(dir_ / "documents/player_data.txt") << rec.dump();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game with these options after the common ones; returns the exit code.
    int game(const std::string& options) {
        std::string cmd = std::string("'") + QUILL_BINARY +
                          "' --headless --fixed-step --start 1:1:2 " + options + " --documents '" +
                          (dir_ / "documents").string() + "' > '" +
                          (dir_ / "console.txt").string() + "' 2>&1";
        return std::system(cmd.c_str());
    }
    std::string console() const {
        std::ifstream in(dir_ / "console.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The squire's y after the frames with these scripted input lines.
    double squireY(int frameCount, const std::string& script) {
        auto input = dir_ / "input.txt", dump = dir_ / "dump.json";
        std::ofstream(input) << script;
        fs::remove(dump);
        EXPECT_EQ(game("--frames " + std::to_string(frameCount) + " --input '" + input.string() +
                       "' --dump-state '" + dump.string() + "'"),
                  0);
        std::ifstream in(dump);
        json d = in ? json::parse(in, nullptr, false) : json();
        for (const auto& o : d.value("objects", json::array()))
            if (o.value("name", "") == "player") return o.value("y", 0.0);
        ADD_FAILURE() << "no squire in the dump";
        return 0;
    }

    fs::path dir_;
};

// The holder's centre in the bottom-right corner; the opening hands the squire back by frame 200.
constexpr const char* kTapHolder = "220 touch began 1 564 861\n221 touch ended 1 564 861\n";

TEST_F(RuneRunTest, ATapOnTheRuneHolderTeleportsTheSquire) {
    double without = squireY(260, "");
    double with = squireY(260, kTapHolder);
    EXPECT_NEAR(without - with, 40 * 20, 2);
}

TEST_F(RuneRunTest, TheBotUsesTheRuneOnEachLevelAndStillFinishesThem) {
    EXPECT_EQ(game("--bot --levels 3"), 0) << console();
    std::string out = console();
    for (const char* level : {"01_01", "01_02", "01_03"})
        EXPECT_NE(out.find(std::string("bot: level ") + level + " finished"), std::string::npos)
            << level << "\n"
            << out;
    std::ifstream events(dir_ / "documents/analytics_events.jsonl");
    int uses = 0;
    for (std::string line; std::getline(events, line);)
        uses += line.find("\"RUNE USE teleport\"") != std::string::npos;
    EXPECT_EQ(uses, 3) << "once a level";
}

}  // namespace
