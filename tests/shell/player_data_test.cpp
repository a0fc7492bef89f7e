#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "common/player_data.h"
#include "engine/files.h"
#include "engine/log.h"
#include "shell_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

class PlayerDataTest : public ShellTest {
  protected:
    fs::path file() const { return docs_ / player_data::kFileName; }
    void put(const std::string& raw) { ASSERT_TRUE(engine::files::writeFileAtomic(file(), raw)); }
    std::string contents(const fs::path& p) const {
        return engine::files::readFile(p).value_or("");
    }
};

TEST_F(PlayerDataTest, NewRecordHoldsExactlyTheEightDefaults) {
    json expected = json::parse(R"({
        "build": "v1.0.4.1", "money": 0, "progress": [], "sfx_volume": 1, "music_volume": 1,
        "vibrate": true,
        "equip": {"weapon": "lil_knife", "armor": "leather", "ride": "boss_shield"},
        "unlock": {"weapon": ["lil_knife"], "armor": ["leather"], "ride": ["boss_shield"],
                   "rune": []}})");
    EXPECT_EQ(player_data::newRecord("v1.0.4.1"), expected);
}

TEST_F(PlayerDataTest, RoundTripAndNoFileIsNoRecord) {
    EXPECT_FALSE(player_data::read());
    json rec = player_data::newRecord("v1.0.4.1");
    rec["money"] = 1250;
    rec["progress"] = {{{{{"bestScore", 151}, {"cages", {"c1", "c2"}}}}}};
    rec["lastPlayed"] = "2026311";
    ASSERT_TRUE(player_data::write(rec));
    EXPECT_EQ(player_data::read(), rec);
    EXPECT_FALSE(player_data::write(json::array({1, 2})));  // only a record is ever written
    EXPECT_FALSE(player_data::write(json()));
    EXPECT_EQ(player_data::read(), rec);
}

// A file that does not read back as a record is kept aside, never written over.
TEST_F(PlayerDataTest, UnreadableFileIsSetAsideWithOneLine) {
    const char* cases[] = {"{\"money\": 12", "", "[1, 2, 3]", "\"a text\"", "null", "42"};
    for (const char* raw : cases) {
        SCOPED_TRACE(raw);
        engine::files::flushWrites();  // the last round's save lands before its folder goes
        fs::remove_all(docs_);
        fs::create_directories(docs_);
        put(raw);
        int before = engine::consoleLineCount();
        EXPECT_FALSE(player_data::read());
        EXPECT_EQ(engine::consoleLineCount(), before + 1);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(contents(docs_ / player_data::kBadFileName), raw);
        // The default record written next replaces nothing.
        EXPECT_EQ(player_data::loadOrCreate("v1.0.4.1"), player_data::newRecord("v1.0.4.1"));
        EXPECT_EQ(contents(docs_ / player_data::kBadFileName), raw);
        EXPECT_EQ(player_data::read(), player_data::newRecord("v1.0.4.1"));
    }
}

// A record the game could never have written (megabytes of it) is set aside, not read and
// rewritten whole at every save.
TEST_F(PlayerDataTest, ARecordOverTheLimitIsSetAside) {
    std::string big = "{\"money\": 5, \"pad\": \"" +
                      std::string(static_cast<size_t>(player_data::kMaxBytes), 'x') + "\"}";
    put(big);
    int before = engine::consoleLineCount();
    EXPECT_FALSE(player_data::read());
    EXPECT_EQ(engine::consoleLineCount(), before + 1);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(fs::file_size(docs_ / player_data::kBadFileName), big.size());
    // One just under the limit is the player's and is read.
    put("{\"pad\": \"" + std::string(static_cast<size_t>(player_data::kMaxBytes) - 20, 'x') +
        "\"}");
    EXPECT_TRUE(player_data::read());
}

// Numbers a hand or another program put into the record are brought into the range every reader
// takes as an int, with one line; the level's end then reckons with them without overflowing.
TEST_F(PlayerDataTest, NumbersOutOfRangeAreClampedWithOneLine) {
    struct Case {
        const char* raw;
        json expected;
    } cases[] = {
        {"1e308", INT_MAX},
        {"-1e308", INT_MIN},
        {"9223372036854775807", INT_MAX},
        {"18446744073709551615", INT_MAX},
        {"-9223372036854775808", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        put(std::string("{\"money\": ") + c.raw + ", \"progress\": [[[{\"bestScore\": " + c.raw +
            "}]]], \"sfx_volume\": 0.5}");
        int before = engine::consoleLineCount();
        auto rec = player_data::read();
        ASSERT_TRUE(rec);
        EXPECT_EQ(engine::consoleLineCount(), before + 1);
        EXPECT_EQ((*rec)["money"], c.expected);
        EXPECT_EQ((*rec)["progress"][0][0][0]["bestScore"], c.expected);
        EXPECT_EQ((*rec)["sfx_volume"], 0.5);
    }
    put("{\"money\": 12, \"sfx_volume\": 0.25}");
    int before = engine::consoleLineCount();
    EXPECT_TRUE(player_data::read());
    EXPECT_EQ(engine::consoleLineCount(), before) << "a record in range reads without a word";
}

TEST_F(PlayerDataTest, ASecondBadFileDoesNotReplaceTheFirst) {
    put("first {");
    EXPECT_FALSE(player_data::read());
    put("second {");
    EXPECT_FALSE(player_data::read());
    EXPECT_EQ(contents(docs_ / "player_data.txt.bad"), "first {");
    EXPECT_EQ(contents(docs_ / "player_data.txt.bad.2"), "second {");
}

TEST_F(PlayerDataTest, FieldsOfTheWrongTypeReadAsAbsent) {
    json rec = json::parse(R"({"money": "lots", "music_volume": "loud", "sfx_volume": 0.25,
        "vibrate": 1, "build": 7, "progress": 5, "newArmorySwag": {}, "equip": [],
        "unlock": {"rune": []}})");
    EXPECT_FALSE(player_data::number(rec, "money"));
    EXPECT_FALSE(player_data::number(rec, "music_volume"));
    EXPECT_EQ(player_data::number(rec, "sfx_volume"), 0.25);
    EXPECT_FALSE(player_data::flag(rec, "vibrate"));
    EXPECT_FALSE(player_data::text(rec, "build"));
    EXPECT_EQ(player_data::list(rec, "progress"), nullptr);
    ASSERT_NE(player_data::list(rec, "newArmorySwag"), nullptr);  // an empty list may be {}
    EXPECT_TRUE(player_data::list(rec, "newArmorySwag")->empty());
    EXPECT_EQ(player_data::object(rec, "equip"), nullptr);
    EXPECT_NE(player_data::object(rec, "unlock"), nullptr);
    EXPECT_FALSE(player_data::number(json::array(), "money"));
}

// Kills a process that keeps rewriting the record, many times, at moments that fall inside
// writes; every time, the file left behind decodes to a whole record.
TEST_F(PlayerDataTest, KillingTheGameMidWriteNeverLeavesAnUndecodableRecord) {
    json first = player_data::newRecord("v1.0.4.1");
    ASSERT_TRUE(player_data::write(first));
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            json rec = player_data::newRecord("v1.0.4.1");
            // Large enough that a write takes a while.
            rec["achievementsEarned"] = json::array();
            for (int i = 0; i < 20000; ++i)
                rec["achievementsEarned"].push_back("id" + std::to_string(i));
            for (int n = 0;; ++n) {
                rec["money"] = n;
                player_data::write(rec);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1500 * (round % 7)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        auto rec = player_data::read();
        ASSERT_TRUE(rec) << "round " << round;
        EXPECT_TRUE(player_data::number(*rec, "money"));
        ASSERT_FALSE(fs::exists(docs_ / player_data::kBadFileName)) << "round " << round;
    }
}

// Saves are written by the files' writer thread. What a save hands over is what any read finds at
// once, the newest of many quick saves is what lands, and neither an exit nor a crash straight
// after a save loses it.
TEST_F(PlayerDataTest, ASaveIsFoundAtOnceAndTheNewestOfManyLands) {
    json rec = player_data::newRecord("v1.0.4.1");
    for (int n = 1; n <= 50; ++n) {
        rec["money"] = n;
        ASSERT_TRUE(player_data::write(rec));
    }
    EXPECT_EQ(player_data::read(), rec);
    EXPECT_EQ(player_data::loadOrCreate("v1.0.4.1"), rec) << "a reload finds the save";
    EXPECT_TRUE(engine::files::exists(file()));
    engine::files::flushWrites();
    std::ifstream disk(file());  // the disk itself, past anything still on its way
    EXPECT_EQ(json::parse(disk, nullptr, false), rec);
    EXPECT_EQ(engine::files::listDir(docs_), (std::vector<std::string>{"player_data.txt"}));
    // A whole-file write made now is not overtaken by an older save still on its way.
    rec["money"] = 51;
    ASSERT_TRUE(player_data::write(rec));
    put("{\"money\": 52}");
    engine::files::flushWrites();
    EXPECT_EQ(contents(file()), "{\"money\": 52}");
}

namespace {

// A documents folder that a death test's child (the test binary run again) shares with the
// test: its name travels in the environment.
fs::path sharedFolder(const char* name) {
    std::string var = std::string("QUILL_SAVE_TEST_") + name;
    if (const char* given = std::getenv(var.c_str())) return given;
    fs::path d = fs::temp_directory_path() / ("quill-save-" + std::to_string(getpid()) + name);
    fs::remove_all(d);
    fs::create_directories(d);
    setenv(var.c_str(), d.c_str(), 1);
    return d;
}

json bigRecord(int money) {
    json rec = player_data::newRecord("v1.0.4.1");
    rec["money"] = money;
    // Megabytes: a write the process's end would cut short if it did not wait.
    rec["achievementsEarned"] = json::array();
    for (int i = 0; i < 200000; ++i) rec["achievementsEarned"].push_back("id" + std::to_string(i));
    return rec;
}

}  // namespace

// The test binary runs again up to the save and ends there as told; the test then reads what
// that process left on the disk.
void saveThenEnd(const char* name, bool crash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process with its own writer
    fs::path dir = sharedFolder(name);
    engine::files::setDocumentsDir(dir);
    auto saveThen = [](bool crash) {
        player_data::write(bigRecord(777));
        if (crash) std::abort();
        std::exit(0);
    };
    if (crash) {
        EXPECT_EXIT(saveThen(true), ::testing::KilledBySignal(SIGABRT), "");
    } else {
        EXPECT_EXIT(saveThen(false), ::testing::ExitedWithCode(0), "");
    }
    std::ifstream disk(dir / player_data::kFileName);
    json saved = json::parse(disk, nullptr, false);
    fs::remove_all(dir);
    ASSERT_TRUE(saved.is_object()) << "nothing, or half a record, on the disk";
    EXPECT_EQ(saved["money"], 777);
    EXPECT_EQ(saved["achievementsEarned"].size(), 200000u);
}

TEST(PlayerDataSaveTest, AnExitStraightAfterASaveKeepsIt) {
    saveThenEnd("exit", false);
}

TEST(PlayerDataSaveTest, ACrashStraightAfterASaveKeepsIt) {
    saveThenEnd("crash", true);
}
