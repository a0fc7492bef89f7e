/*
 * Checks the audio manager through a recording backend that writes down each call with its handle
 * or channel and its value. A test loads a sound group, clears the loading calls, plays or stops
 * by key and compares the exact list of calls. Channels are numbered from 1 in the order of the
 * plays, and 0 addresses all of them. Finished plays are imitated by calling the stored completion
 * handlers by hand.
 */
#include <gtest/gtest.h>

#include "common/audio_data.h"
#include "common/audio_manager.h"
#include "engine/files.h"
#include "shell_fixture.h"

using Call = RecordingAudio::Call;

// The three lookups turn a file name into the handle the recorder gave it, so they work only after
// a group containing that file has been loaded.
class AudioManagerTest : public ShellTest {
  protected:
    audio::AudioManager& am() { return audio::audioManager(); }
    // Loads the catalogue's group and forgets the loading calls.
    void load(const std::string& group) {
        am().loadSoundGroup(group);
        calls->clear();
    }
    int sfx(const std::string& file) { return handleOf("sound/sfx/" + file); }
    int mus(const std::string& file) { return handleOf("sound/music/" + file); }
    int amb(const std::string& file) { return handleOf("sound/ambience/" + file); }
};

TEST_F(AudioManagerTest, CatalogueGroupsNameFilesThatExist) {
    struct Counts {
        const char* group;
        size_t music, ambience, effects;
    };
    for (auto c : {Counts{"frontEnd", 1, 0, 0}, Counts{"cinematic", 6, 0, 0},
                   Counts{"gameplay", 5, 5, 19}}) {
        SCOPED_TRACE(c.group);
        const auto& g = audio_data::group(c.group);
        EXPECT_EQ(g.music.size(), c.music);
        EXPECT_EQ(g.ambience.size(), c.ambience);
        EXPECT_EQ(g.effects.size(), c.effects);
        am().loadSoundGroup(c.group);
        // Goes through the files the recorder was asked for, so the manager's path prefixes are
        // checked along with the catalogue's names.
        for (const auto& [path, handle] : *soundFiles) {
            EXPECT_TRUE(engine::files::exists(engine::files::resourceDir() / path)) << path;
        }
    }
    const auto& fx = audio_data::group("gameplay").effects;
    // A missing value and a zero are kept apart: gameOver has no loop but a loop time of 0,
    // cannonFire a loop of 0 and no loop time.
    EXPECT_EQ(fx.at("windPush").loop, 1);
    EXPECT_EQ(fx.at("windPush").loopTime, 0.0);
    EXPECT_FALSE(fx.at("gameOver").loop);
    EXPECT_EQ(fx.at("gameOver").loopTime, 0.0);
    EXPECT_EQ(fx.at("cannonFire").loop, 0);
    EXPECT_FALSE(fx.at("cannonFire").loopTime);
    // Long music is streamed, while short effects are loaded whole.
    EXPECT_EQ((*recorder->kinds)["sound/music/Gameplay_looped.mp3"], "stream");
    EXPECT_EQ((*recorder->kinds)["sound/sfx/Bump.mp3"], "sound");
}

TEST_F(AudioManagerTest, LoopCountsAndVolumesPerKind) {
    am().musicVolume = 0.5;
    am().sfxVolume = 0.25;
    load("gameplay");
    am().playEffect("windPush");    // loop 1: the wind sounds twice
    am().playEffect("gameOver");    // no loop: the bite once
    am().playEffect("cannonFire");  // loop 0
    am().playMusic("bg_1");         // for ever
    am().playAmbience("stage1");    // for ever, at the effects volume
    am().playMusic("bg_t1s2");      // not in the group: nothing
    am().playEffect("notASound");
    std::vector<Call> expected = {
        {"play", sfx("air_push.mp3"), 1},           {"volume", 1, 0.25},
        {"play", sfx("chomp_combined.mp3"), 0},     {"volume", 2, 0.25},
        {"play", sfx("Cannon_shot.mp3"), 0},        {"volume", 3, 0.25},
        {"play", am().music.at("bg_1").handle, -1}, {"volume", 4, 0.5},
        {"play", amb("ambience_stage1.mp3"), -1},   {"volume", 5, 0.25},
    };
    // The play call counts the repeats after the first pass: 1 sounds twice, 0 once and -1 without
    // end. Each play is followed by a volume call on its new channel.
    EXPECT_EQ(*calls, expected);
    EXPECT_TRUE(completions->empty());  // no loop points in the shipped catalogue

    calls->clear();
    am().disableEffects();
    am().playEffect("windPush");
    am().enableEffects();
    recorder->giveChannels = false;  // a play that gets no channel is not recorded
    am().playEffect("bowHit");
    // Only bowHit reached the backend. It got no channel, so there is no volume call after it and
    // no entry under its key.
    EXPECT_EQ(*calls, (std::vector<Call>{{"play", sfx("bowHit.mp3"), 0}}));
    EXPECT_FALSE(am().effectChannels.contains("bowHit"));
}

TEST_F(AudioManagerTest, StoppingAKeyWithoutAChannelStopsEverything) {
    load("gameplay");
    // A key with no recorded channel is passed on as channel 0, which stops everything that is
    // playing. Callers must not expect an unknown key to be ignored.
    am().stopEffect("windPush");  // never played in this group
    am().stopMusic("bg", true);   // the dragon's catch: "bg" is not a gameplay key
    EXPECT_EQ(*calls, (std::vector<Call>{{"stop", 0}, {"fade", 0, 500}}));

    am().playMusic("bg_2");
    calls->clear();
    am().stopMusic("bg_2", true);
    am().stopMusic("bg_2");  // the channel stays recorded after a stop
    am().stopAll(true);
    am().stopAll();
    EXPECT_EQ(*calls,
              (std::vector<Call>{{"fade", 1, 500}, {"stop", 1}, {"fade", 0, 500}, {"stop", 0}}));
}

TEST_F(AudioManagerTest, LoadingAGroupStopsWhatTheLastOnePlayed) {
    load("gameplay");
    am().playMusic("bg_3");
    am().playAmbience("stage3");
    int music = am().music.at("bg_3").handle;
    calls->clear();
    am().loadSoundGroup("frontEnd");
    ASSERT_GE(calls->size(), 2u);
    // The old group's channels are stopped before its sounds are disposed of; bg_3 was played
    // first and so holds channel 1.
    EXPECT_EQ((*calls)[0], (Call{"stop", 1}));
    EXPECT_NE(std::find(calls->begin(), calls->end(), Call{"dispose", music}), calls->end());
    // 29 is the 5 music, 5 ambience and 19 effect entries of the gameplay group.
    EXPECT_EQ(std::count_if(calls->begin(), calls->end(),
                            [](const Call& c) { return c.op == "dispose"; }),
              29);  // every sound of the gameplay group
    EXPECT_TRUE(am().musicChannels.empty());
    EXPECT_TRUE(am().ambienceChannels.empty());
    EXPECT_TRUE(am().effects.empty());
    EXPECT_TRUE(am().music.contains("bg"));
}

TEST_F(AudioManagerTest, VolumeUpdatesReachOnlyTheirKind) {
    load("gameplay");
    am().playAmbience("stage1");  // channel 1
    am().playEffect("magnet");    // channel 2
    am().playMusic("bg_1");       // channel 3
    calls->clear();
    am().sfxVolume = 0.3;
    am().updateEffectVolume();  // the ambience keeps its level until updateVolume
    EXPECT_EQ(*calls, (std::vector<Call>{{"volume", 2, 0.3}}));
    calls->clear();
    am().musicVolume = 7;  // out of range: played at full volume
    // Goes through music, effects and ambience in that order, and the 7 reaches the backend as 1.
    am().updateVolume();
    EXPECT_EQ(*calls,
              (std::vector<Call>{{"volume", 3, 1}, {"volume", 2, 0.3}, {"volume", 1, 0.3}}));
    calls->clear();
    am().muteAmbience();  // ambience follows the effects volume
    EXPECT_EQ(*calls, (std::vector<Call>{{"volume", 1, 0.3}}));
}

TEST_F(AudioManagerTest, ALoopPointReplaysFromItsTimeOnlyWhenThePlayCompleted) {
    // A group made up for this test, because the shipped one has no loop points.
    audio_data::SoundGroup g = audio_data::parseGroup(nlohmann::json::parse(R"({
        "music": {"theme": {"strSound": "mus_quillmoor_menu.wav", "loopTime": 2.5}},
        "effects": {"hum": {"strSound": "Magnet.mp3", "loop": 3}}})"));
    am().loadSoundGroup(g);
    calls->clear();
    am().playMusic("theme");
    int h = mus("mus_quillmoor_menu.wav");
    ASSERT_EQ(*calls, (std::vector<Call>{{"play", h, 0}, {"volume", 1, 1}}));
    calls->clear();
    // Copies the pair out of the map, because the handler starts a new play and so adds an entry
    // to that map while it runs.
    auto [handle, done] = completions->at(1);
    done({false, 1, handle});  // stopped: no replay
    EXPECT_TRUE(calls->empty());
    done({true, 1, handle});
    // The loop time of 2.5 seconds becomes a seek to 2500 ms. The replay gets a new channel, and
    // the key must then point to 2, or a later stop would address the finished one.
    EXPECT_EQ(*calls, (std::vector<Call>{
                          {"stop", 1}, {"seek", h, 2500}, {"play", h, 0}, {"volume", 2, 1}}));
    EXPECT_EQ(am().musicChannels.at("theme"), 2);

    // An effect with repeats but no loop time plays once, through the loop-point handler.
    calls->clear();
    am().playEffect("hum");
    EXPECT_EQ((*calls)[0], (Call{"play", sfx("Magnet.mp3"), 0}));
    auto [hum, humDone] = completions->at(3);
    calls->clear();
    humDone({true, 3, hum});
    EXPECT_TRUE(calls->empty());
}

TEST_F(AudioManagerTest, AndroidPlaysEffectsOnTheEventSoundPlayer) {
    engine::settings().applyOverride("platform", "Android");
    // init reads the platform again, so the override has to come before it.
    am().init("sound/music/", "sound/sfx/", "sound/ambience/");
    EXPECT_EQ(am().platform, "Android");
    load("gameplay");
    EXPECT_EQ((*recorder->kinds)["sound/sfx/air_push.mp3"], "event");
    am().playEffect("windPush");
    // Event sounds are played without a channel, so there is no volume call and nothing is
    // recorded under the key.
    EXPECT_EQ(*calls, (std::vector<Call>{{"event", sfx("air_push.mp3")}}));
    EXPECT_TRUE(am().effectChannels.empty());
    calls->clear();
    am().stopEffect("windPush");  // never recorded there: stops everything
    am().resumeEffects();
    // The stop falls back to channel 0 as for any key without a channel, and resumeEffects finds
    // no channel to resume and makes no call.
    EXPECT_EQ(*calls, (std::vector<Call>{{"stop", 0}}));
}
