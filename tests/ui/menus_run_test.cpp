// The game itself, run headless with scripted taps through the title's menus: the settings
// (the music slider moved and saved), the credits opened and closed, the games wall with the
// bundled list's rows, the level select starting a level, each named by the state dump, and a
// weapon bought in the armory that the squire then takes into the next level.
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

// Where the taps land on the 640 x 960 screen (the placeholder banner ad keeps 90 points free
// at the bottom): the title's More and its menu's settings and games-wall buttons, the music
// knob at full volume, and the settings' Credits and Close buttons.
const char* kScript = R"(# title -> More -> settings
60 touch began 1 95 800
61 touch ended 1 95 800
90 touch began 1 95 500
91 touch ended 1 95 500
# the music knob from the right end half way
110 touch began 1 570 290
111 touch moved 1 500 290
112 touch moved 1 400 290
113 touch moved 1 320 290
114 touch ended 1 320 290
# Credits, then Close (the roll), then Close (the settings)
140 touch began 1 95 825
141 touch ended 1 95 825
170 touch began 1 544 825
171 touch ended 1 544 825
190 touch began 1 544 825
191 touch ended 1 544 825
# More again (opening the settings closed the menu), then the games wall
220 touch began 1 95 800
221 touch ended 1 95 800
250 touch began 1 95 300
251 touch ended 1 95 300
)";

class MenusRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quill-menus-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "docs");
        ASSERT_TRUE(engine::files::writeFileAtomic(dir_ / "input.txt", kScript));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game for that many frames on a fresh documents folder (holding the saved record
    // when one is given); the state dump.
    json run(int frames, const json& record = nullptr) {
        fs::remove_all(dir_ / "docs");
        fs::create_directories(dir_ / "docs");
        if (!record.is_null()) {
            EXPECT_TRUE(
                engine::files::writeFileAtomic(dir_ / "docs" / "player_data.txt", record.dump()));
        }
        std::vector<std::string> args = {QUILL_BINARY,
                                         "--headless",
                                         "--fixed-step",
                                         "--frames",
                                         std::to_string(frames),
                                         "--documents",
                                         (dir_ / "docs").string(),
                                         "--input",
                                         (dir_ / "input.txt").string(),
                                         "--dump-state",
                                         (dir_ / "dump.json").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, QUILL_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return {};
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return json::parse(engine::files::readFile(dir_ / "dump.json").value_or("{}"));
    }
    json saved() const {
        return json::parse(
            engine::files::readFile(dir_ / "docs" / "player_data.txt").value_or("{}"));
    }
    fs::path dir_;
};

}  // namespace

TEST_F(MenusRun, SettingsCreditsAndTheGamesWallThroughTheirTaps) {
    json dump = run(130);
    EXPECT_EQ(dump["scene"], "title_scene");
    EXPECT_EQ(dump["screen"], "settings");
    EXPECT_DOUBLE_EQ(saved()["music_volume"].get<double>(), 0.5);

    dump = run(165);
    EXPECT_EQ(dump["screen"], "credits");
    EXPECT_EQ(dump["screens"], json({"title", "settings", "credits"}));

    dump = run(185);
    EXPECT_EQ(dump["screens"], json({"title", "settings"}));

    dump = run(400);
    EXPECT_EQ(dump["screens"], json({"title", "games_wall"}));
    // The desktop takes the Android links: Tidewright has none, so its row is blank.
    EXPECT_EQ(dump["screenDetails"]["games_wall"]["rows"],
              json({"Cinder Orchard", "Lantern Ferry", "Mossback Derby", ""}));
    EXPECT_DOUBLE_EQ(saved()["music_volume"].get<double>(), 0.5);
}

// Levels, the stage 1 tab, then the row of level 1 (the tutorial's row above it).
const char* kLevelsScript = R"(# title -> Levels
60 touch began 1 545 680
61 touch ended 1 545 680
80 touch began 1 64 155
81 touch ended 1 64 155
100 touch began 1 320 410
101 touch ended 1 320 410
)";

TEST_F(MenusRun, TheLevelSelectStartsTheLevelTappedOnItsStageList) {
    ASSERT_TRUE(engine::files::writeFileAtomic(dir_ / "input.txt", kLevelsScript));
    json record = {{"build", "v1.0.4.1"},
                   {"money", 120},
                   {"progress", {{{{{"bestScore", 151}, {"cages", {1}}}}}}}};
    json dump = run(50, record);
    EXPECT_EQ(dump["screen"], "title");
    // One title visit saves the totals and the day's start.
    json rec = saved();
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(rec["stage" + std::to_string(s) + "points"], 0) << s;
    EXPECT_EQ(rec["startCounter"], 1);
    EXPECT_EQ(rec["lastPlayed"].get<std::string>().size(), 8u);

    dump = run(90, record);
    EXPECT_EQ(dump["screen"], "level_select");
    const json& shown = dump["screenDetails"]["level_select"];
    EXPECT_EQ(shown["stage"], 1);
    EXPECT_EQ(shown["percent"], 5);
    EXPECT_EQ(shown["rows"][0]["stars"], 3);
    EXPECT_EQ(shown["rows"][1]["enabled"], true);
    EXPECT_EQ(shown["rows"][2]["enabled"], false);

    dump = run(400, record);
    EXPECT_EQ(dump["scene"], "game_scene");
    EXPECT_EQ(dump["level_id"], "01_01");
    EXPECT_EQ(dump["cur_stage"], 1);
    EXPECT_EQ(dump["cur_level"], 2);
}

// Where the taps land: the title's Armory button, Buy on the short sword (the second cell of the
// weapons, under tier 1's separator), "Yes" in the confirmation, the armory's Close, then Play;
// in the level the back key opens the pause overlay.
const char* kArmoryScript = R"(60 touch began 1 545 800
61 touch ended 1 545 800
90 touch began 1 330 585
91 touch ended 1 330 585
110 touch began 1 439 557
111 touch ended 1 439 557
130 touch began 1 544 825
131 touch ended 1 544 825
160 touch began 1 320 800
161 touch ended 1 320 800
400 key back down
401 key back up
)";

TEST_F(MenusRun, AWeaponBoughtInTheArmoryIsWhatTheSquireFliesWith) {
    // Three levels played at 150 m: 9 stars open the weapons' tier 1.
    json level = {{"bestScore", 150}, {"cages", json::array()}};
    json record = {
        {"build", "v1.0.4.1"},
        {"money", 1000},
        {"progress", json::array({json::array({json::array({level, level, level})})})},
        {"equip", {{"weapon", "lil_knife"}, {"armor", "leather"}, {"ride", "boss_shield"}}},
        {"unlock",
         {{"weapon", {"lil_knife"}},
          {"armor", {"leather"}},
          {"ride", {"boss_shield"}},
          {"rune", json::array()}}}};
    ASSERT_TRUE(engine::files::writeFileAtomic(dir_ / "input.txt", kArmoryScript));
    json dump = run(120, record);
    EXPECT_EQ(dump["screen"], "armory");
    EXPECT_EQ(dump["screenDetails"]["armory"]["equipped"]["weapon"], "short_sword");
    EXPECT_EQ(dump["screenDetails"]["armory"]["wallet"], 1000 - 560);

    dump = run(420, record);
    EXPECT_EQ(dump["scene"], "game_scene");
    EXPECT_EQ(dump["screen"], "pause");
    EXPECT_EQ(dump["screenDetails"]["pause"]["equipment"]["weapon"], "Short Sword");
    json rec = saved();
    EXPECT_EQ(rec["money"], 1000 - 560);
    EXPECT_EQ(rec["equip"]["weapon"], "short_sword");
    EXPECT_EQ(rec["unlock"]["weapon"], json({"lil_knife", "short_sword"}));
}
