#include <gtest/gtest.h>

#include <SDL.h>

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
