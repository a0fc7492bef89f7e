// A new player's first game, the game itself run headless: a fresh documents folder, Play tapped
// on the title, the intro cut-scene, then the bot through the tutorial's cards to its end. The
// achievement is in the saved record and the next level is 01_01 (the bot stops at its end).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Play stands in the middle of the title, its foot 850 points down above the banner ad or 940
// without one: 845 is on it either way. The title may still be loading on a
// slow machine, so the finger comes back every second for ten seconds; once the cut-scene plays,
// a tap only moves it on.
std::string script() {
    std::string s;
    for (int f = 60; f <= 600; f += 60)
        s += std::to_string(f) + " touch began 1 320 845\n" + std::to_string(f + 1) +
             " touch ended 1 320 845\n";
    return s;
}

TEST(TutorialRun, PlayOnTheTitleThenTheIntroThenTheBotFinishesTheTutorial) {
    fs::path dir = fs::temp_directory_path() / ("quill-tutorial-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    ASSERT_TRUE(engine::files::writeFileAtomic(dir / "input.txt", script()));
    std::vector<std::string> args = {QUILL_BINARY,
                                     "--headless",
                                     "--fixed-step",
                                     "--frames",
                                     "30000",
                                     "--documents",
                                     (dir / "docs"),
                                     "--input",
                                     (dir / "input.txt"),
                                     "--bot",
                                     "--levels",
                                     "2",
                                     "--dump-state",
                                     (dir / "dump.json")};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, QUILL_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string out = engine::files::readFile(dir / "out.txt").value_or("");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    EXPECT_NE(out.find("Play cinematic"), std::string::npos) << "the intro comes first";
    size_t at = 0;
    for (const char* id :
         {"move", "moveLt", "moveRt", "race", "swipe", "magic", "dragon", "bonus_cage", "escape"}) {
        size_t next = out.find(std::string("tutorial: card ") + id + "\n", at);
        ASSERT_NE(next, std::string::npos) << id << " in order\n" << out;
        at = next;
    }
    EXPECT_NE(out.find("bot: level tutorial_01 finished"), std::string::npos);

    json record = json::parse(
        engine::files::readFile(dir / "docs" / "player_data.txt").value_or("{}"), nullptr, false);
    ASSERT_TRUE(record.is_object());
    json dump =
        json::parse(engine::files::readFile(dir / "dump.json").value_or("{}"), nullptr, false);
    EXPECT_EQ(dump["level_id"], "01_01") << dump.dump();
    // The game network's identifier of "RH4".
    ASSERT_TRUE(record["achievementsEarned"].is_array()) << record.dump();
    EXPECT_NE(record["achievementsEarned"].dump().find("QMACH0000000000002"), std::string::npos)
        << record.dump();
    fs::remove_all(dir);
}

}  // namespace
