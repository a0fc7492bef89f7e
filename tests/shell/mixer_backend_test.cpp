#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "common/audio_backend.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/main_thread.h"

// The audio manager's plays reach the engine's mixer and their ends come back with the
// manager's own handle.
TEST(MixerBackend, PlaysOnTheMixerAndReportsTheEnd) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    auto backend = audio::makeMixerBackend();
    EXPECT_EQ(backend->loadSound("sound/sfx/none_such.wav"), 0);
    audio::SoundHandle h = backend->loadSound("sound/sfx/Bump.mp3");
    ASSERT_NE(h, 0);
    std::optional<audio::Completion> done;
    int ch = backend->play(h, 0, [&](const audio::Completion& c) { done = c; });
    ASSERT_GT(ch, 0);
    EXPECT_TRUE(engine::audio::isChannelPlaying(ch));
    backend->stop(ch);
    for (int i = 0; i < 200 && !done; ++i) {
        engine::mainThread().drain();
        SDL_Delay(10);
    }
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(done->completed);
    EXPECT_EQ(done->handle, h);
    EXPECT_EQ(done->channel, ch);
    backend->dispose(h);
    EXPECT_EQ(backend->play(h, 0, nullptr), 0);
    engine::audio::shutdown();
}

// A loop point's replay starts part-way; the next fresh play of the sound starts at 0 again.
TEST(MixerBackend, ALoopPointServesOnePlayOnly) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    auto backend = audio::makeMixerBackend();
    audio::SoundHandle h = backend->loadSound("sound/sfx/Bump.mp3");
    ASSERT_NE(h, 0);
    // The bytes the channel has to play: the whole sound, or what is left from the start point.
    auto length = [](int ch) {
        Mix_Chunk* c = Mix_GetChunk(ch - 1);
        return c ? c->alen : 0u;
    };
    int ch = backend->play(h, 0, nullptr);
    ASSERT_GT(ch, 0);
    const Uint32 whole = length(ch);
    ASSERT_GT(whole, 0u);
    backend->stop(ch);
    backend->seek(h, 100);
    ch = backend->play(h, 0, nullptr);
    EXPECT_LT(length(ch), whole);
    backend->stop(ch);
    for (int fresh = 0; fresh < 2; ++fresh) {
        ch = backend->play(h, 0, nullptr);
        EXPECT_EQ(length(ch), whole) << fresh;
        backend->stop(ch);
    }
    backend->dispose(h);
    engine::audio::shutdown();
}
