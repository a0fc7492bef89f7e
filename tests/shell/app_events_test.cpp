/*
 * Sends application events through the runtime's input queue and checks what the handler does with
 * them: it counts starts, adds foreground time to the saved record, pauses the world and takes
 * over saved volumes. The record on disk, the shared state and the audio manager are the places
 * where the effects are read back.
 */
#include <gtest/gtest.h>

#include "app_events.h"
#include "common/audio_manager.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "engine/files.h"
#include "shell_fixture.h"

using nlohmann::json;

class AppEventsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Notes the clock at the moment of suspension, so that the tests can compare the saved
        // time to the exact millisecond.
        app_events::handler().pauseWorld = [this] {
            ++pauses;
            suspendedAt = rt->now();
        };
    }
    void send(const char* type) {
        // Queueing alone does nothing yet; the event is delivered by the frame that follows.
        rt->input().queueSystem(type);
        frames(1);
    }
    // Gives a null value when there is no readable record.
    json saved() { return player_data::read().value_or(json()); }
    long long counter() { return shared_state::wholeNumber("startCounter", -1); }

    int pauses = 0;
    uint64_t suspendedAt = 0;
};

TEST_F(AppEventsTest, StartAndEveryResumeCountAsAStart) {
    send("applicationStart");
    EXPECT_EQ(counter(), 1);
    send("applicationSuspend");
    send("applicationResume");
    EXPECT_EQ(counter(), 2);
    // An exit is not a start, so the counter stays at 2.
    send("applicationExit");
    EXPECT_EQ(counter(), 2);
}

// Only foreground time counts: the time between a suspension and the next resume does not.
TEST_F(AppEventsTest, SuspensionsAddTheirForegroundTimeToTheSavedRecord) {
    ASSERT_TRUE(player_data::write(player_data::newRecord("v1.0.4.1")));
    send("applicationStart");
    uint64_t started = app_events::handler().appStartTime;
    until(started + 1000);
    send("applicationSuspend");  // no level running: the time still counts
    uint64_t first = suspendedAt - started;
    EXPECT_GE(first, 1000u);
    EXPECT_EQ(saved()["app_Total_Time"], first);

    until(rt->now() + 5000);
    send("applicationResume");
    uint64_t resumed = app_events::handler().appStartTime;
    until(resumed + 2000);
    send("applicationSuspend");
    // The second stretch is measured from the resume, which sets appStartTime anew. With about
    // 1000 and 2000 ms in front and 5000 between them, the total is near 3000 and not 8000.
    EXPECT_EQ(saved()["app_Total_Time"], first + (suspendedAt - resumed));
    EXPECT_EQ(pauses, 2);
}

TEST_F(AppEventsTest, SuspensionKeepsTheSharedCopyInStepAndToleratesBadFields) {
    json rec = player_data::newRecord("v1.0.4.1");
    rec["app_Total_Time"] = "a long time";  // of the wrong type: counted as absent
    ASSERT_TRUE(player_data::write(rec));
    shared_state::get()["player_data"] = rec;
    send("applicationStart");
    until(rt->now() + 300);
    send("applicationSuspend");
    json total = saved()["app_Total_Time"];
    ASSERT_TRUE(total.is_number());
    // The copy in the shared state must get the same total, or a later save from that copy would
    // put the old value back.
    EXPECT_EQ(shared_state::get()["player_data"]["app_Total_Time"], total);
}

// A missing record is not created on suspension, yet the pause must not depend on it.
TEST_F(AppEventsTest, SuspensionWithoutARecordWritesNothingButStillPauses) {
    send("applicationStart");
    send("applicationSuspend");
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(engine::files::exists(docs_ / player_data::kFileName));
}

TEST_F(AppEventsTest, StartTakesTheSavedVolumes) {
    struct Case {
        const char* record;
        double music, sfx;
    };
    const Case cases[] = {
        {R"({"music_volume": 0.4, "sfx_volume": 0.6})", 0.4, 0.6},
        {R"({"music_volume": "loud", "sfx_volume": null})", 1, 1},  // wrong types: unchanged
        {R"({"music_volume": 3, "sfx_volume": -1})", 1, 0},
        {R"({"money": 10})", 1, 1},
        {R"({"music_volume": 0.2)", 1, 1},  // undecodable: set aside, the game goes on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        auto& am = audio::audioManager();
        // The audio manager is shared by all rows, so the volumes go back to 1 first; a row that
        // expects "unchanged" relies on it.
        am.musicVolume = am.sfxVolume = am.ambienceVolume = 1;
        ASSERT_TRUE(engine::files::writeFileAtomic(docs_ / player_data::kFileName, c.record));
        // Hands the event straight to the handler, so no frame is needed. Numbers out of range are
        // clamped, 3 to 1 and -1 to 0, and ambience takes the effects volume.
        app_events::handler().handle({"applicationStart"});
        EXPECT_EQ(am.musicVolume, c.music);
        EXPECT_EQ(am.sfxVolume, c.sfx);
        EXPECT_EQ(am.ambienceVolume, c.sfx);
    }
    // The last row's broken file has been kept under its other name.
    EXPECT_TRUE(engine::files::exists(docs_ / player_data::kBadFileName));
}
