// Sound on SDL's dummy driver, which plays in real time without a device: ends, loops and fades
// take as long as they would be heard, so waits here are on the wall clock.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/runtime_fixture.h"

using namespace engine;

namespace {

// A mono 16-bit 44.1 kHz tone of the given length.
void writeTone(const std::filesystem::path& file, int ms) {
    const uint32_t rate = 44100, samples = rate * ms / 1000, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) {
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
    }
}

class AudioTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        writeTone(docs_ / "short.wav", 100);
        writeTone(docs_ / "long.wav", 1000);
        shortTone = audio::loadSound("short.wav", files::Base::Documents);
        longTone = audio::loadSound("long.wav", files::Base::Documents);
        ASSERT_TRUE(audio::loaded(shortTone));
        ASSERT_TRUE(audio::loaded(longTone));
    }
    void TearDown() override {
        audio::shutdown();
        RuntimeTest::TearDown();
    }
    // Runs frames until cond holds or ms of real time have passed.
    bool waitFor(const std::function<bool()>& cond, uint32_t ms = 3000) {
        const uint32_t end = SDL_GetTicks() + ms;
        while (!cond()) {
            if (SDL_GetTicks() > end) return false;
            rt->step();
            SDL_Delay(1);
        }
        return true;
    }
    void wait(uint32_t ms) {
        waitFor([] { return false; }, ms);
    }
    // Plays s and records its end.
    struct Ended {
        std::optional<audio::Completion> completion;
        uint32_t at = 0;
    };
    int playRecorded(const audio::SoundHandle& s, std::shared_ptr<Ended> ended,
                     audio::PlayOptions opts = {}) {
        opts.onComplete = [ended](const audio::Completion& c) {
            ended->completion = c;
            ended->at = SDL_GetTicks();
        };
        return audio::play(s, opts);
    }

    audio::SoundHandle shortTone, longTone;
};

TEST_F(AudioTest, LoopCountsSetHowLongASoundPlays) {
    auto once = std::make_shared<Ended>(), thrice = std::make_shared<Ended>();
    const uint32_t start = SDL_GetTicks();
    int a = playRecorded(shortTone, once);
    int b = playRecorded(shortTone, thrice, {.loops = 2});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ASSERT_TRUE(waitFor([&] { return once->completion && thrice->completion; }));
    EXPECT_TRUE(once->completion->completed);
    EXPECT_TRUE(thrice->completion->completed);
    EXPECT_EQ(once->completion->channel, a);
    EXPECT_EQ(thrice->completion->handle, shortTone);
    EXPECT_GE(once->at - start, 80u);
    EXPECT_GE(thrice->at - once->at, 150u);  // two more plays of 100 ms
    EXPECT_FALSE(audio::isChannelPlaying(a));

    // For ever (-1) goes on until it is stopped.
    auto forever = std::make_shared<Ended>();
    int c = playRecorded(shortTone, forever, {.loops = -1});
    wait(350);
    EXPECT_TRUE(audio::isChannelPlaying(c));
    EXPECT_FALSE(forever->completion);
    audio::stop(c);
    ASSERT_TRUE(waitFor([&] { return forever->completion.has_value(); }));
    EXPECT_FALSE(forever->completion->completed);
}

// Every way a play can end early is reported as stopped, on the frame thread.
TEST_F(AudioTest, StoppedPlaysAreNotCompleted) {
    struct Case {
        const char* how;
        std::function<void(int channel)> end;
    };
    const Case cases[] = {
        {"stop", [](int c) { audio::stop(c); }},
        {"stop all", [](int) { audio::stop(); }},
        {"fade out", [](int c) { audio::fadeOut(50, c); }},
        {"another play on its channel", [this](int c) { audio::play(shortTone, {.channel = c}); }},
        {"stop while paused",
         [](int c) {
             audio::pause(c);
             audio::stop(c);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        auto ended = std::make_shared<Ended>();
        int c = playRecorded(longTone, ended, {.channel = 5});
        ASSERT_EQ(c, 5);
        k.end(c);
        EXPECT_FALSE(ended->completion);  // heard on a later frame, not inside the call
        ASSERT_TRUE(waitFor([&] { return ended->completion.has_value(); }, 1000));
        EXPECT_FALSE(ended->completion->completed);
        EXPECT_EQ(ended->completion->channel, 5);
        audio::stop();
        frames(1);
    }
}

TEST_F(AudioTest, VolumesPerChannelAndOverall) {
    int c = audio::play(longTone, {.channel = 3});
    audio::setVolume(0.5, c);
    EXPECT_EQ(audio::volume(c), 0.5);
    EXPECT_EQ(Mix_Volume(c - 1, -1), 64);
    audio::setVolume(0.5);  // overall scales every channel
    EXPECT_EQ(audio::volume(c), 0.5);
    EXPECT_EQ(Mix_Volume(c - 1, -1), 32);
    EXPECT_EQ(Mix_Volume(0, -1), 64);  // channel 1 at its own 1
    // A channel keeps its volume for the next play.
    audio::stop(c);
    audio::play(shortTone, {.channel = c});
    EXPECT_EQ(Mix_Volume(c - 1, -1), 32);
    // Out of range: one line, clamped.
    int lines = consoleLineCount();
    audio::setVolume(1.5, c);
    EXPECT_EQ(consoleLineCount() - lines, 1);
    EXPECT_EQ(audio::volume(c), 1);
    audio::setVolume(0.25, 99);
    EXPECT_EQ(consoleLineCount() - lines, 2);
    // The single-sound player has a volume of its own, under the overall one.
    media::setSoundVolume(0.5);
    media::playSound("long.wav", true, files::Base::Documents);
    EXPECT_TRUE(media::soundPlaying());
    EXPECT_EQ(media::soundVolume(), 0.5);
    EXPECT_EQ(audio::volume(c), 1);
    EXPECT_EQ(audio::freeChannel(), 1);  // it takes none of the numbered channels
    media::stopSound();
    EXPECT_FALSE(media::soundPlaying());
}

TEST_F(AudioTest, FadesPausesAndSeeks) {
    // A fade lets the sound go on for its length, then reports it stopped.
    auto faded = std::make_shared<Ended>(), other = std::make_shared<Ended>();
    const uint32_t start = SDL_GetTicks();
    int a = playRecorded(longTone, faded);
    int b = playRecorded(longTone, other);
    audio::fadeOut(200);  // every channel
    EXPECT_TRUE(audio::isChannelPlaying(a));
    ASSERT_TRUE(waitFor([&] { return faded->completion && other->completion; }, 900));
    EXPECT_GE(faded->at - start, 150u);
    EXPECT_FALSE(faded->completion->completed);
    EXPECT_FALSE(other->completion->completed);
    EXPECT_FALSE(audio::isChannelPlaying(b));

    // A paused sound does not end; resumed, it completes.
    auto paused = std::make_shared<Ended>();
    int c = playRecorded(shortTone, paused);
    audio::pause(c);
    EXPECT_TRUE(audio::isChannelPaused(c));
    EXPECT_FALSE(audio::isChannelPlaying(c));
    wait(300);
    EXPECT_FALSE(paused->completion);
    EXPECT_EQ(audio::freeChannel(), c + 1);  // a paused channel is not free
    audio::resume(c);
    ASSERT_TRUE(waitFor([&] { return paused->completion.has_value(); }));
    EXPECT_TRUE(paused->completion->completed);

    // Seeking near the end of a second-long sound ends it early, as completed, once.
    auto sought = std::make_shared<Ended>();
    const uint32_t seekStart = SDL_GetTicks();
    int d = playRecorded(longTone, sought);
    EXPECT_TRUE(audio::seek(900, d));
    EXPECT_TRUE(audio::isChannelPlaying(d));
    ASSERT_TRUE(waitFor([&] { return sought->completion.has_value(); }));
    EXPECT_TRUE(sought->completion->completed);
    EXPECT_LT(sought->at - seekStart, 900u);
    EXPECT_FALSE(audio::seek(0, d));  // nothing plays there now

    // A play may start part-way, as a loop point asks.
    auto late = std::make_shared<Ended>();
    const uint32_t lateStart = SDL_GetTicks();
    ASSERT_NE(playRecorded(longTone, late, {.startMs = 900}), 0);
    ASSERT_TRUE(waitFor([&] { return late->completion.has_value(); }));
    EXPECT_TRUE(late->completion->completed);
    EXPECT_LT(late->at - lateStart, 900u);
}

// Music and ambience are both streams and play at once, each on its channel.
TEST_F(AudioTest, MusicAndAmbiencePlayTogether) {
    files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    auto music = audio::loadStream("sound/music/Gameplay_looped.mp3");
    auto ambience = audio::loadStream("sound/ambience/ambience_stage1.mp3");
    ASSERT_TRUE(audio::loaded(music));
    ASSERT_TRUE(audio::loaded(ambience));
    auto musicEnd = std::make_shared<Ended>(), ambienceEnd = std::make_shared<Ended>();
    int m = playRecorded(music, musicEnd, {.loops = -1});
    int a = playRecorded(ambience, ambienceEnd, {.loops = -1});
    ASSERT_NE(m, 0);
    ASSERT_NE(a, 0);
    EXPECT_NE(m, a);
    audio::setVolume(0.5, m);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_TRUE(audio::seek(500, m));
    EXPECT_TRUE(audio::rewind(a));
    wait(200);
    EXPECT_TRUE(audio::isChannelPlaying(m));
    EXPECT_TRUE(audio::isChannelPlaying(a));
    audio::pause(m);
    EXPECT_TRUE(audio::isChannelPaused(m));
    EXPECT_TRUE(audio::isChannelPlaying(a));
    audio::stop();
    ASSERT_TRUE(waitFor([&] { return musicEnd->completion && ambienceEnd->completion; }));
    EXPECT_FALSE(musicEnd->completion->completed);
    EXPECT_FALSE(ambienceEnd->completion->completed);
    EXPECT_FALSE(audio::isChannelPaused(m));
}

// Sounds decoded ahead belong to the load (or the play beside the music) that takes them: what
// is freed afterwards as not taken leaves them playing.
TEST_F(AudioTest, SoundsDecodedAheadAreTakenByTheirLoadAndPlay) {
    files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    audio::prefetch("short.wav", files::Base::Documents);
    audio::prefetch("sound/ambience/ambience_stage1.mp3");
    audio::prefetch("sound/sfx/nothing_here.mp3");
    auto effect = audio::loadSound("short.wav", files::Base::Documents);
    auto music = audio::loadStream("sound/music/Gameplay_looped.mp3");
    auto ambience = audio::loadStream("sound/ambience/ambience_stage1.mp3");
    int m = audio::play(music, {.loops = -1});
    int a = audio::play(ambience, {.loops = -1});
    int e = audio::play(effect, {.loops = -1});
    ASSERT_NE(m, 0);
    ASSERT_NE(a, 0);
    ASSERT_NE(e, 0);
    audio::dropPrefetched();
    wait(100);
    for (int c : {m, a, e}) EXPECT_TRUE(audio::isChannelPlaying(c)) << "channel " << c;
    audio::stop();
}

TEST_F(AudioTest, MissingFilesAreReportedOnceAndPlayNothing) {
    int lines = consoleLineCount();
    auto missing = audio::loadSound("sound/sfx/nothing_here.mp3");
    EXPECT_EQ(consoleLineCount() - lines, 1);
    EXPECT_FALSE(audio::loaded(missing));
    EXPECT_EQ(audio::play(missing), 0);
    EXPECT_EQ(audio::play(nullptr), 0);
    media::playSound("sound/sfx/nothing_here.mp3");
    media::playSound("sound/sfx/nothing_here.mp3");
    media::playEventSound(media::newEventSound("sound/sfx/nothing_here.mp3"));
    EXPECT_EQ(consoleLineCount() - lines, 3);
    EXPECT_FALSE(media::soundPlaying());
    EXPECT_EQ(audio::freeChannel(), 1);
}

// Without a usable device the mixer runs on the dummy driver: the game hears nothing but its
// sounds still take their time and end.
TEST_F(AudioTest, NoDeviceFallsBackToSilence) {
    audio::shutdown();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_device", 1);
    int lines = consoleLineCount();
    EXPECT_TRUE(audio::available());
    EXPECT_EQ(consoleLineCount() - lines, 1);
    auto ended = std::make_shared<Ended>();
    auto tone = audio::loadSound("short.wav", files::Base::Documents);
    EXPECT_EQ(playRecorded(tone, ended), 1);
    media::playEventSound(media::newEventSound("short.wav", files::Base::Documents));
    EXPECT_TRUE(waitFor([&] { return ended->completion.has_value(); }));
    EXPECT_TRUE(ended->completion->completed);
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
