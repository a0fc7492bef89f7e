// The generated sounds decode as the game decodes them, effects are short, the tunes last long
// enough not to be heard coming round, and every sound the game loops joins its end to its start
// without a gap, a jump in level or a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_files.h"

namespace {

// The sound device as the game opens it (a dummy driver: decoding needs no speaker).
class Decoder {
  public:
    Decoder() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ok_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        ok_ = ok_ && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (ok_) Mix_QuerySpec(&rate, &format, &channels);
    }
    ~Decoder() {
        if (ok_) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool ok() const { return ok_ && format == AUDIO_S16SYS && channels >= 1; }
    // The first channel of the whole decoded file, in [-1, 1]; empty when it does not load.
    std::vector<double> decode(const std::string& rel) const {
        std::vector<double> out;
        Mix_Chunk* chunk = Mix_LoadWAV((quill_test::resources() / rel).c_str());
        if (!chunk) return out;
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        size_t frames = chunk->alen / sizeof(Sint16) / size_t(channels);
        out.resize(frames);
        for (size_t i = 0; i < frames; ++i) out[i] = pcm[i * size_t(channels)] / 32768.0;
        Mix_FreeChunk(chunk);
        return out;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;

  private:
    bool ok_ = false;
};

// The files the catalogue plays round and round: all music and ambience, and the effects it
// repeats (the wind held under the finger).
std::set<std::string> loopedFiles() {
    std::set<std::string> files;
    auto catalogue = quill_test::readJson(quill_test::resources() / "data/audio_data.json");
    if (!catalogue.is_object()) return files;
    const std::pair<const char*, const char*> kinds[] = {
        {"music", "sound/music/"}, {"ambience", "sound/ambience/"}, {"effects", "sound/sfx/"}};
    for (const auto& [group, entries] : catalogue.items())
        for (const auto& [kind, folder] : kinds) {
            if (!entries.contains(kind)) continue;
            for (const auto& [key, e] : entries[kind].items())
                if (std::string(kind) != "effects" || e.value("loop", 0) != 0)
                    files.insert(folder + e.value("strSound", std::string()));
        }
    return files;
}

double rms(const std::vector<double>& s, long from, long count) {
    const long n = long(s.size());
    double sum = 0;
    for (long i = from; i < from + count; ++i) {
        double v = s[size_t(((i % n) + n) % n)];
        sum += v * v;
    }
    return std::sqrt(sum / double(count)) + 1e-9;
}

double dB(double ratio) {
    return 20 * std::log10(ratio);
}

}  // namespace

TEST(Sounds, EveryCatalogueSoundDecodesWithItsKindsLength) {
    Decoder decoder;
    ASSERT_TRUE(decoder.ok()) << Mix_GetError();
    for (const auto& s : quill_test::manifest()["sounds"]) {
        std::string rel = s["path"], kind = s["kind"];
        std::vector<double> pcm = decoder.decode(rel);
        ASSERT_FALSE(pcm.empty()) << rel << ": " << Mix_GetError();
        double seconds = double(pcm.size()) / decoder.rate;
        if (kind == "effect") {
            EXPECT_GT(seconds, 0.1) << rel;
            EXPECT_LT(seconds, 2.0) << rel;  // the fanfare and the roar take longest
        } else {
            // Long enough that its return is not heard as a loop, short enough to stay small.
            EXPECT_GE(seconds, kind == "music" ? 30.0 : 20.0) << rel;
            EXPECT_LT(seconds, 60.0) << rel;
        }
    }
}

TEST(Sounds, EveryLoopedSoundJoinsWithoutGapJumpOrClick) {
    Decoder decoder;
    ASSERT_TRUE(decoder.ok()) << Mix_GetError();
    const std::set<std::string> files = loopedFiles();
    ASSERT_GE(files.size(), 9u);  // three tunes, five stages and the held wind at least
    const long r = decoder.rate, level = r / 10, gapWindow = r / 200, near = r / 50;
    for (const std::string& rel : files) {
        std::vector<double> s = decoder.decode(rel);
        ASSERT_GT(long(s.size()), 4 * level) << rel << ": " << Mix_GetError();
        const long n = long(s.size());
        // Level: the last 100 ms against the first.
        double before = rms(s, n - level, level), after = rms(s, 0, level);
        double jump = dB(after / before);
        EXPECT_LT(std::abs(jump), 3.0) << rel << ": the join jumps by " << jump << " dB";
        // Gap: no 5 ms of the 50 ms either side falls 20 dB under the level there.
        double quietest = 1e9;
        for (long at = -r / 20; at < r / 20; at += gapWindow / 2)
            quietest = std::min(quietest, rms(s, at, gapWindow));
        double dip = dB(quietest / std::min(before, after));
        EXPECT_GT(dip, -20.0) << rel << ": a gap at the join, " << dip << " dB";
        // Click: the step from the last sample to the first is no bigger than the music's own
        // steps nearby.
        double joinStep = std::abs(s[0] - s[size_t(n - 1)]), ownStep = 0;
        for (long i = -near; i < near; ++i) {
            if (i == -1) continue;  // the join itself
            double a = s[size_t((i + n) % n)], b = s[size_t((i + 1 + n) % n)];
            ownStep = std::max(ownStep, std::abs(b - a));
        }
        EXPECT_LE(joinStep, 1.5 * ownStep + 1e-3)
            << rel << ": a click at the join, a step of " << joinStep << " where the music steps "
            << ownStep;
        // A looped effect is held for as long as the finger is: it blows steadily, without
        // swelling and fading each time round.
        if (rel.starts_with("sound/sfx/")) {
            const long w = r / 20;
            double mean = rms(s, 0, n);
            for (long at = 0; at + w <= n; at += w)
                EXPECT_LT(std::abs(dB(rms(s, at, w) / mean)), 3.0)
                    << rel << ": not steady at " << double(at) / r << " s";
        }
        std::printf(
            "%-40s %6.2f s  join: level %+.2f dB, quietest %+.1f dB, step %.4f (own %.4f)\n",
            rel.c_str(), double(n) / r, jump, dip, joinStep, ownStep);
    }
}
