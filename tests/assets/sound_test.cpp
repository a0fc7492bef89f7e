// The generated sounds decode, effects are short, and music and ambience last a few seconds
// and loop without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "assets/asset_files.h"

TEST(Sounds, EveryCatalogueSoundDecodesWithItsKindsLength) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);  // decoding needs no sound device
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    for (const auto& s : quill_test::manifest()["sounds"]) {
        std::string rel = s["path"];
        Mix_Chunk* chunk = Mix_LoadWAV((quill_test::resources() / rel).c_str());
        EXPECT_NE(chunk, nullptr) << rel << ": " << Mix_GetError();
        if (!chunk) continue;
        double seconds = chunk->alen / double(freq * channels * SDL_AUDIO_BITSIZE(format) / 8);
        if (s["kind"] == "effect") {
            EXPECT_GT(seconds, 0.1) << rel;
            EXPECT_LT(seconds, 2.0) << rel;  // the fanfare and the roar take longest
        } else {
            EXPECT_GT(seconds, 2.0) << rel;
            EXPECT_LT(seconds, 12.0) << rel;  // a short tune of a few bars
            // A loop runs from its last sample into its first without a jump (a click).
            const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
            size_t n = chunk->alen / sizeof(Sint16);
            if (format == AUDIO_S16SYS && channels == 1 && n > 1) {
                EXPECT_LT(std::abs(pcm[n - 1] - pcm[0]), 0.05 * 32768) << rel;
            }
        }
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
