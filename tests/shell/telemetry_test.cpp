/*
 * Plays levels with the telemetry recorder wired to a headless runtime, then checks the files it
 * leaves in the documents folder and the requests it sends. The base fixture turns recording on
 * and fixes the calendar, so the time inside file names is known and files can be found by part of
 * their name. The upload fixture adds a local server, leaves a level so that its files are sent,
 * and begins another level meanwhile. In each of these tests the recorder is wired before a level
 * starts, because the level's files are created at its start. The last test covers only the choice
 * of upload address.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "../engine/support/loopback_server.h"
#include "../ui/scenes_fixture.h"
#include "engine/calendar.h"
#include "engine/files.h"
#include "engine/services/settings.h"
#include "game/telemetry.h"
#include "game/world.h"
#include "scenes/game_scene.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Reply;
using testing_support::SeenRequest;

class TelemetryTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        engine::settings().applyOverride(telemetry::kSwitchSetting, "on");
        // Time stands still at this second, so every level started under it asks for the same
        // "_uid1700000000" in its file names unless a test sets another source.
        engine::calendar::setSource([] { return int64_t(1700000000); });
    }
    void TearDown() override {
        // The recorder was wired to the fixture's runtime and world, so it lets go of them before
        // the base class tears down.
        telemetry::unwire();
        engine::calendar::setSource({});
        ScenesTest::TearDown();
    }
    telemetry::Recorder& rec() { return telemetry::recorder(); }
    std::vector<std::string> docs() const { return engine::files::listDir(docs_); }
    std::vector<std::string> named(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& n : docs())
            if (n.find(part) != std::string::npos) out.push_back(n);
        return out;
    }
    // Reads the last trace file in the listing without its header line. The result is empty when
    // there is no trace, when it can't be read, or when it holds only the header.
    std::vector<std::string> traceRows() const {
        auto files = named("_ps_");
        if (files.empty()) return {};
        auto lines =
            engine::files::readLines(docs_ / files.back()).value_or(std::vector<std::string>{});
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }
    // Frames until the upload has had every answer (the server answers on real time).
    void finishUpload() {
        // Waits until no upload is running and no answer is outstanding. Real sleeping starts only
        // after 2500 ms of game time, and the 3000 rounds bound the wait, so a lost answer becomes
        // a failed assertion.
        for (int i = 0; i < 3000 && (rec().uploading || rec().uploadCount > 0); ++i) {
            frames(1);
            if (rt->now() > 2500) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(rec().uploading);
    }
};

TEST_F(TelemetryTest, TracesComeAtMostEvery100MsOfUnpausedPlay) {
    telemetry::wire(*rt, *world);
    scenes::startLevel(*services, {1, 1, 2});
    ASSERT_EQ(named("1.1.2_01_01_ps_e_" + rec().devId + "_uid1700000000_v1.0.4.1_v2.csv").size(),
              1u);
    until(8000);
    auto rows = traceRows();
    ASSERT_GT(rows.size(), 20u);
    long prev = std::stol(rows[0]);
    for (size_t i = 1; i < rows.size(); ++i) {
        // std::stol stops at the first character that is not part of the number, so it reads just
        // the time in milliseconds that begins each row.
        long t = std::stol(rows[i]);
        EXPECT_GT(t - prev, 100) << rows[i];
        // Rows are written on frames, so a gap can overshoot 100 ms by up to one frame, about 17
        // ms at 60 frames a second.
        EXPECT_LE(t - prev, 117) << rows[i];
        prev = t;
    }
    // A game event is a story line and a trace row at once.
    size_t before = traceRows().size();
    rec().trackGameEvent("CAGE COLLECTED");
    rec().customLevelStory("note");
    // Two calls but one new row: the game event goes to both files, the custom note only to the
    // story. With the player line written at the start, the story then has three lines.
    EXPECT_EQ(traceRows().size(), before + 1);
    auto story = engine::files::readLines(docs_ / named("_ls_").at(0)).value();
    ASSERT_EQ(story.size(), 3u);
    EXPECT_EQ(story[0], "player: lil_knife,leather,boss_shield");  // the new record's equipment
    EXPECT_EQ(story[1], "game:0_" + std::to_string(long(rec().level_time)) + ":CAGE COLLECTED");
    EXPECT_EQ(story[2], "note");

    world->pause();
    size_t paused = traceRows().size();
    // 120 frames are many times the trace interval, so a recorder that ran on during the pause
    // would certainly have added rows.
    frames(120);
    EXPECT_EQ(traceRows().size(), paused);
    double stood = rec().level_time;
    frames(30);
    EXPECT_EQ(rec().level_time, stood);
}

TEST_F(TelemetryTest, AReplayInTheSameSecondKeepsTheFirstTrace) {
    telemetry::wire(*rt, *world);
    scenes::startLevel(*services, {1, 1, 2});
    until(4000);
    size_t rows = traceRows().size();
    ASSERT_GT(rows, 5u);
    // The replay starts with the calendar unmoved, so its trace would get the name of the first.
    // It has to take the next second instead, 1700000001, and leave the first file alone.
    world->reset();  // the pause panel's and the defeat panel's replay
    auto traces = named("_ps_");
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_NE(traces[0].find("_uid1700000000_"), std::string::npos);
    EXPECT_NE(traces[1].find("_uid1700000001_"), std::string::npos);
    // The rows counted before the replay plus the header; a replay that overwrote the file or
    // appended to it would change this number.
    EXPECT_EQ(engine::files::readLines(docs_ / traces[0]).value().size(), rows + 1);
}

TEST_F(TelemetryTest, NothingIsWrittenInTheSimulator) {
    engine::settings().applyOverride("environment", "simulator");
    telemetry::wire(*rt, *world);
    scenes::startLevel(*services, {1, 1, 2});
    until(4000);
    // Direct calls and leaving the level are tried as well as plain play, so that the simulator
    // setting is tested against more than the timed trace.
    rec().trackGameEvent("CAGE COLLECTED");
    rec().customLevelStory("note");
    world->goBack();
    until(rt->now() + 3000);
    EXPECT_TRUE(named(rec().devId).empty());
}

TEST_F(TelemetryTest, ASecondInitCountsTimeOnce) {
    telemetry::wire(*rt, *world);
    // A second init after wire must not add a second count per frame. If it did, game_time would
    // grow by twice the elapsed time; both it and the new "mainscreen" entry must match the clock,
    // in seconds.
    rec().init(*rt, "mainscreen");
    double start = rec().mainStats["game_time"].get<double>();
    uint64_t t0 = rt->now();
    frames(60);
    double counted = rec().mainStats["game_time"].get<double>() - start;
    EXPECT_NEAR(counted, double(rt->now() - t0) / 1000, 1e-9);
    EXPECT_NEAR(rec().mainStats["mainscreen"].get<double>(), counted, 1e-9);
}

// One level played and left for the title, its files uploaded to a server answering status; a
// level started during the upload. Whether the sent level files were deleted.
class TelemetryUploadTest : public TelemetryTest {
  protected:
    void playLevelAndUpload(int status) {
        LoopbackServer server([&](const SeenRequest&) { return Reply{status, "ok"}; });
        engine::settings().applyOverride(telemetry::kServerSetting, server.url(""));
        // The local server speaks plain http, which uploadUrl turns into an empty address unless
        // this setting is on.
        engine::settings().applyOverride(telemetry::kLoopbackSetting, "1");
        // Statistics under another device's id, which the upload must neither send nor delete.
        engine::files::writeFileAtomic(docs_ / otherDevice, "{}");
        // The saved record, as the title makes it.
        shared_state::get()["player_data"] = player_data::loadOrCreate(shared_state::kVersion);
        telemetry::wire(*rt, *world);
        scenes::startLevel(*services, {1, 1, 2});
        until(rt->now() + 3500);
        // The names are noted while only one level has been played, so later checks can tell its
        // files from those of the second level.
        level = named("_ps_");
        story = named("_ls_");
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(engine::files::readLines(docs_ / story.at(0)).value().at(0),
                  "player: lil_knife,leather,boss_shield");
        // Back to the title: the level ends and its files are sent.
        world->goBack();
        frames(2);
        ASSERT_TRUE(rec().uploading);
        // A level begun during the upload keeps its files for the next one.
        until(rt->now() + 500);
        ASSERT_EQ(current(), "title_scene");
        // Moved before the second level starts, so that its trace and story carry 1700000999 and
        // can be found apart from the files being sent.
        engine::calendar::setSource([] { return int64_t(1700000999); });
        scenes::startLevel(*services, {1, 1, 2});
        ASSERT_EQ(named("uid1700000999").size(), 2u);
        finishUpload();
        // The server is local to this function, so its requests are kept in the fixture for the
        // checks that follow.
        requests = server.requests();
    }
    // What every upload sends, whatever the answer.
    void expectSent() {
        ASSERT_EQ(requests.size(), 4u);  // statistics, trace, story, saved record
        std::set<std::string> names;
        for (const auto& r : requests) {
            EXPECT_EQ(r.path, "/analytics.php");
            EXPECT_EQ(r.headers.at("content-type"), "text/html");
            names.insert(r.headers.at("name"));
        }
        // A set leaves the order of sending free, yet four different names in four requests also
        // mean that no file was sent twice.
        EXPECT_EQ(names, (std::set<std::string>{level[0], story[0], "player_data.txt",
                                                rec().mainFile.filename().string()}));
        // Whatever the answer, the second level's two files, the statistics and the other device's
        // file must remain; only the sent trace and story depend on the status.
        EXPECT_EQ(named("uid1700000999").size(), 2u);
        EXPECT_TRUE(engine::files::exists(rec().mainFile));
        EXPECT_TRUE(engine::files::exists(docs_ / otherDevice));
    }

    const std::string otherDevice = "0123456789abcdef_v1.0.4.1_gen_v2.json";
    std::vector<std::string> level, story;
    std::vector<SeenRequest> requests;
};

TEST_F(TelemetryUploadTest, ARefusingServerLeavesEveryFile) {
    playLevelAndUpload(500);
    expectSent();
    EXPECT_EQ(named(level[0]).size(), 1u);
    EXPECT_EQ(named(story[0]).size(), 1u);
}

TEST_F(TelemetryUploadTest, AnAcceptingServerTakesExactlyTheSentLevelFiles) {
    playLevelAndUpload(200);
    expectSent();
    EXPECT_TRUE(named(level[0]).empty());
    EXPECT_TRUE(named(story[0]).empty());
}

TEST(TelemetryAddress, HttpsOnlyUnlessLoopbackIsAllowed) {
    // Settings outlast a single test and no fixture resets them here, so overrides are cleared at
    // both ends.
    engine::settings().clearOverrides();
    EXPECT_EQ(telemetry::uploadUrl("https://play.example.org/"),
              "https://play.example.org/analytics.php");
    EXPECT_EQ(telemetry::uploadUrl(""), "");
    EXPECT_EQ(telemetry::uploadUrl("http://play.example.org"), "");
    EXPECT_EQ(telemetry::uploadUrl("http://127.0.0.1:8080"), "");
    engine::settings().applyOverride(telemetry::kLoopbackSetting, "1");
    EXPECT_EQ(telemetry::uploadUrl("http://127.0.0.1:8080"), "http://127.0.0.1:8080/analytics.php");
    EXPECT_EQ(telemetry::uploadUrl("http://127.0.0.1.evil.org"), "");
    EXPECT_EQ(telemetry::uploadUrl("http://play.example.org"), "");
    engine::settings().clearOverrides();
}

}  // namespace
