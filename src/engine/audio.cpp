#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/alsa_quiet.h"
#include "engine/log.h"
#include "engine/main_thread.h"

namespace engine::audio {

class Sound {
  public:
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
        if (decoded) Mix_FreeChunk(decoded);
        if (music) Mix_FreeMusic(music);
    }
    std::string file;
    bool stream = false;
    Mix_Chunk* chunk = nullptr;    // a loaded sound
    Mix_Music* music = nullptr;    // a stream
    Mix_Chunk* decoded = nullptr;  // a stream played beside the music stream
};

namespace {

// Mixer channels: the numbered ones first, then the single-sound player's, then a few for
// event sounds.
constexpr int kSingleChannel = kChannels;
constexpr int kEventChannels = 8;
constexpr int kMixChannels = kChannels + 1 + kEventChannels;
constexpr int kBufferSamples = 512;  // about 12 ms: event sounds must answer at once

struct Play {
    int channel = 0;
    SoundHandle sound;
    bool stopped = false;
    std::function<void(const Completion&)> onComplete;
    std::shared_ptr<Mix_Chunk> rest;  // what a seek plays on from
};

struct Channel {
    double volume = 1;
    uint64_t play = 0;   // the play it holds (or held, until its end is heard)
    bool music = false;  // the play went to the music stream
};

// Written on the frame thread before a play starts and taken by the mixer's callbacks, which
// run on the audio thread (or inside a halt on the frame thread).
std::atomic<uint64_t> g_mixPlay[kMixChannels];
std::atomic<uint64_t> g_musicPlay{0};

struct State {
    bool tried = false, open = false;
    double master = 1;
    Channel channels[kChannels + 1];  // 1-based
    std::unordered_map<uint64_t, Play> plays;
    uint64_t nextPlay = 1;
    // The single-sound player.
    std::unordered_map<std::string, SoundHandle> singleSounds;
    SoundHandle singleCurrent;
    double singleVolume = 1;
    int nextEventChannel = 0;
};

State& state() {
    static State s;
    return s;
}

void finished(uint64_t id);

void channelDone(int mixChannel) {
    if (mixChannel < 0 || mixChannel >= kMixChannels) return;
    if (uint64_t id = g_mixPlay[mixChannel].exchange(0)) {
        mainThread().post([id] { finished(id); });
    }
}

void musicDone() {
    if (uint64_t id = g_musicPlay.exchange(0)) mainThread().post([id] { finished(id); });
}

int mixVolume(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}

bool validChannel(int channel, const char* what) {
    if (channel >= 1 && channel <= kChannels) return true;
    console(std::string("audio: ") + what + ": no channel " + std::to_string(channel) +
            " (channels are 1 to " + std::to_string(kChannels) + ")");
    return false;
}

double checkedVolume(double v, const char* what) {
    if (v >= 0 && v <= 1) return v;
    double c = std::isnan(v) ? 1 : std::clamp(v, 0.0, 1.0);
    console(std::string("audio: ") + what + " must be from 0 to 1, not " + std::to_string(v));
    return c;
}

// The device opened, and the lines to say about it.
struct Opening {
    bool ok = false;
    std::vector<std::string> lines;
};

bool startDevice() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Every sound the game ships is mono: the mixer mixes in mono and the device is handed each
    // sample on both sides, the same sound as mixing in stereo with half the decoded samples to
    // hold. The channel count stays as asked; the rate may be the device's.
    if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, kBufferSamples, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0) {
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

Opening openDevice() {
    Opening o;
    o.ok = startDevice();
    if (!o.ok)
        o.lines.push_back(std::string("audio: no sound device (") + SDL_GetError() +
                          "); playing silently");
    return o;
}

// The device being opened on a thread of its own (see openInBackground); the dummy driver, where
// there is no device, is started on the frame thread as it sets a hint.
std::thread g_opener;
Opening g_opened;
std::atomic<bool> g_openerDone{false};

bool open() {
    State& s = state();
    if (s.tried) return s.open;
    s.tried = true;
    Opening o;
    if (g_opener.joinable()) {
        g_opener.join();
        o = std::move(g_opened);
    } else {
        o = openDevice();
    }
    for (const auto& line : o.lines) console(line);
    if (!o.ok) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        o.ok = startDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!o.ok) {
            console(std::string("audio: cannot start the mixer (") + SDL_GetError() +
                    "); the game has no sound");
            return false;
        }
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kMixChannels);
    for (auto& p : g_mixPlay) p = 0;
    g_musicPlay = 0;
    Mix_ChannelFinished(channelDone);
    Mix_HookMusicFinished(musicDone);
    for (int c = 1; c <= kChannels; ++c) {
        Mix_Volume(c - 1, mixVolume(s.channels[c].volume * s.master));
    }
    s.open = true;
    return true;
}

// Whether a numbered channel holds a play that has not ended (paused counts).
bool busy(int c) {
    const Channel& ch = state().channels[c];
    if (ch.music) return ch.play != 0 && g_musicPlay.load() == ch.play;
    return Mix_Playing(c - 1) != 0;
}

void applyVolume(int c) {
    State& s = state();
    int v = mixVolume(s.channels[c].volume * s.master);
    Mix_Volume(c - 1, v);
    if (s.channels[c].music && busy(c)) Mix_VolumeMusic(v);
}

// Marks the channel's play as stopped; false when nothing plays there.
bool markStopped(int c) {
    State& s = state();
    if (!busy(c)) return false;
    if (auto it = s.plays.find(s.channels[c].play); it != s.plays.end()) it->second.stopped = true;
    return true;
}

void finished(uint64_t id) {
    State& s = state();
    auto it = s.plays.find(id);
    if (it == s.plays.end()) return;  // from before a shutdown
    Play p = std::move(it->second);
    s.plays.erase(it);
    Channel& ch = s.channels[p.channel];
    if (ch.play == id) {
        ch.play = 0;
        ch.music = false;
    }
    if (p.onComplete) p.onComplete({p.channel, !p.stopped, p.sound});
}

// Sounds decoded ahead (see prefetch), by file, until a load or a play takes them: a file that
// two keys load is decoded ahead twice, as the two loads would.
std::unordered_multimap<std::string, Mix_Chunk*>& prefetched() {
    static std::unordered_multimap<std::string, Mix_Chunk*> p;
    return p;
}

Mix_Chunk* decodedWhole(const std::string& file) {
    auto& p = prefetched();
    if (auto it = p.find(file); it != p.end()) {
        Mix_Chunk* c = it->second;
        p.erase(it);
        return c;
    }
    return Mix_LoadWAV(file.c_str());
}

SoundHandle load(const std::string& path, files::Base base, bool stream) {
    auto s = std::make_shared<Sound>();
    s->stream = stream;
    auto file = files::pathFor(path, base);
    if (!file) return s;  // pathFor has said why
    if (!files::exists(*file)) {
        console("audio: cannot find sound " + path);
        return s;
    }
    s->file = file->string();
    if (!open()) return s;
    if (stream) {
        s->music = Mix_LoadMUS(s->file.c_str());
    } else {
        s->chunk = decodedWhole(s->file);
    }
    if (!s->music && !s->chunk) {
        console("audio: cannot read sound " + path + ": " + Mix_GetError());
    }
    return s;
}

// A chunk that plays a loaded sound on from ms, sharing its samples.
std::shared_ptr<Mix_Chunk> restOf(Mix_Chunk* chunk, double ms) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    const Uint32 frame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    Uint32 offset = static_cast<Uint32>(std::max(0.0, ms) / 1000 * freq) * frame;
    if (offset >= chunk->alen) return nullptr;
    Mix_Chunk* rest = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    if (!rest) return nullptr;
    rest->volume = chunk->volume;
    return std::shared_ptr<Mix_Chunk>(rest, Mix_FreeChunk);
}

}  // namespace

SoundHandle loadSound(const std::string& path, files::Base base) {
    return load(path, base, false);
}

SoundHandle loadStream(const std::string& path, files::Base base) {
    return load(path, base, true);
}

bool opening() {
    return g_opener.joinable() && !g_openerDone;
}

void prefetch(const std::string& path, files::Base base) {
    auto file = files::pathFor(path, base);
    if (!file || !files::exists(*file) || !open()) return;
    std::string name = file->string();
    if (Mix_Chunk* c = Mix_LoadWAV(name.c_str())) prefetched().emplace(name, c);
}

void dropPrefetched() {
    for (auto& [file, c] : prefetched()) Mix_FreeChunk(c);
    prefetched().clear();
}

bool loaded(const SoundHandle& s) {
    return s && (s->chunk || s->music);
}

int freeChannel() {
    if (!open()) return 0;
    for (int c = 1; c <= kChannels; ++c) {
        if (!busy(c)) return c;
    }
    return 0;
}

int play(const SoundHandle& sound, const PlayOptions& opts) {
    if (!loaded(sound) || !open()) return 0;
    State& s = state();
    int c = opts.channel;
    if (c != 0 && !validChannel(c, "play")) return 0;
    if (c == 0) {
        c = freeChannel();
        if (c == 0) return 0;
    } else if (busy(c)) {
        stop(c);
    }
    const uint64_t id = s.nextPlay++;
    const int loops = std::max(-1, opts.loops);
    const int fade = static_cast<int>(std::max(0.0, opts.fadeInMs));
    Channel& ch = s.channels[c];
    bool started = false;
    std::shared_ptr<Mix_Chunk> startRest;
    if (sound->music && g_musicPlay.load() == 0 && !Mix_PlayingMusic()) {
        ch.music = true;
        g_musicPlay = id;
        Mix_VolumeMusic(mixVolume(ch.volume * s.master));
        // The music stream counts plays, not repeats.
        const int plays = loops < 0 ? -1 : loops + 1;
        started =
            (opts.startMs > 0 ? Mix_FadeInMusicPos(sound->music, plays, fade, opts.startMs / 1000)
             : fade > 0       ? Mix_FadeInMusic(sound->music, plays, fade)
                              : Mix_PlayMusic(sound->music, plays)) == 0;
        if (!started) g_musicPlay = 0;
    } else {
        Mix_Chunk* chunk = sound->chunk;
        if (!chunk && sound->music) {
            if (!sound->decoded) sound->decoded = decodedWhole(sound->file);
            chunk = sound->decoded;
        }
        std::shared_ptr<Mix_Chunk> rest;
        if (chunk && opts.startMs > 0) {
            rest = restOf(chunk, opts.startMs);
            chunk = rest.get();  // null past the end: nothing to play
        }
        if (chunk) {
            ch.music = false;
            g_mixPlay[c - 1] = id;
            // A fade-in of 0 ms would hold the channel at volume 0 until the next mix.
            started = (fade > 0 ? Mix_FadeInChannel(c - 1, chunk, loops, fade)
                                : Mix_PlayChannel(c - 1, chunk, loops)) >= 0;
            if (!started) g_mixPlay[c - 1] = 0;
        }
        startRest = std::move(rest);
    }
    if (!started) {
        console("audio: cannot play " + sound->file + ": " + Mix_GetError());
        ch.music = false;
        return 0;
    }
    ch.play = id;
    s.plays[id] = Play{c, sound, false, opts.onComplete, std::move(startRest)};
    return c;
}

void setVolume(double v, int channel) {
    State& s = state();
    v = checkedVolume(v, "volume");
    if (channel == 0) {
        s.master = v;
    } else if (validChannel(channel, "volume")) {
        s.channels[channel].volume = v;
    } else {
        return;
    }
    if (!open()) return;
    for (int c = 1; c <= kChannels; ++c) {
        if (channel == 0 || c == channel) applyVolume(c);
    }
    if (channel == 0) Mix_Volume(kSingleChannel, mixVolume(s.singleVolume * s.master));
}

double volume(int channel) {
    State& s = state();
    if (channel == 0) return s.master;
    return validChannel(channel, "volume") ? s.channels[channel].volume : 0;
}

// Runs fn on one numbered channel, or on every one for channel 0.
template <class Fn>
void each(int channel, const char* what, Fn fn) {
    if (!open()) return;
    if (channel == 0) {
        for (int c = 1; c <= kChannels; ++c) fn(c);
    } else if (validChannel(channel, what)) {
        fn(channel);
    }
}

// Runs the music stream's or the mixer channel's form of an operation on every channel it names
// that holds a play; stopping marks the play as stopped first.
void act(int channel, const char* what, bool stops, void (*music)(), void (*chunk)(int)) {
    each(channel, what, [&](int c) {
        if (stops ? !markStopped(c) : !busy(c)) return;
        if (state().channels[c].music) {
            music();
        } else {
            chunk(c - 1);
        }
    });
}

void stop(int channel) {
    act(
        channel, "stop", true, [] { Mix_HaltMusic(); }, [](int m) { Mix_HaltChannel(m); });
}

void pause(int channel) {
    act(
        channel, "pause", false, [] { Mix_PauseMusic(); }, [](int m) { Mix_Pause(m); });
}

void resume(int channel) {
    act(
        channel, "resume", false, [] { Mix_ResumeMusic(); }, [](int m) { Mix_Resume(m); });
}

void fadeOut(double ms, int channel) {
    const int t = static_cast<int>(std::max(0.0, ms));
    each(channel, "fade out", [t](int c) {
        if (!markStopped(c)) return;
        if (state().channels[c].music) {
            if (t == 0 || Mix_PausedMusic() || !Mix_FadeOutMusic(t)) Mix_HaltMusic();
        } else if (t == 0 || Mix_Paused(c - 1) || !Mix_FadeOutChannel(c - 1, t)) {
            Mix_HaltChannel(c - 1);
        }
    });
}

bool seek(double ms, int channel) {
    if (!open() || !validChannel(channel, "seek") || !busy(channel)) return false;
    State& s = state();
    Channel& ch = s.channels[channel];
    if (ch.music) return Mix_SetMusicPosition(std::max(0.0, ms) / 1000) == 0;
    auto it = s.plays.find(ch.play);
    if (it == s.plays.end()) return false;
    Play& p = it->second;
    Mix_Chunk* whole = p.sound->chunk ? p.sound->chunk : p.sound->decoded;
    if (!whole) return false;
    auto rest = restOf(whole, ms);
    if (!rest) return false;
    // The same play goes on from there: no end is reported for the switch.
    const bool paused = Mix_Paused(channel - 1);
    g_mixPlay[channel - 1] = 0;
    Mix_HaltChannel(channel - 1);
    g_mixPlay[channel - 1] = ch.play;
    if (Mix_PlayChannel(channel - 1, rest.get(), 0) < 0) {
        g_mixPlay[channel - 1] = 0;
        finished(ch.play);
        return false;
    }
    if (paused) Mix_Pause(channel - 1);
    p.rest = std::move(rest);
    return true;
}

bool rewind(int channel) {
    if (open() && channel >= 1 && channel <= kChannels && busy(channel) &&
        state().channels[channel].music) {
        Mix_RewindMusic();
        return true;
    }
    return seek(0, channel);
}

bool isChannelPlaying(int channel) {
    if (!open() || channel < 1 || channel > kChannels || !busy(channel)) return false;
    return state().channels[channel].music ? !Mix_PausedMusic() : !Mix_Paused(channel - 1);
}

bool isChannelPaused(int channel) {
    if (!open() || channel < 1 || channel > kChannels || !busy(channel)) return false;
    return state().channels[channel].music ? Mix_PausedMusic() != 0 : Mix_Paused(channel - 1) != 0;
}

bool available() {
    return open();
}

void openInBackground() {
    if (state().tried || g_opener.joinable()) return;
    g_openerDone = false;
    g_opener = std::thread([] {
        g_opened = openDevice();
        g_openerDone = true;
        // SDL keeps a thread's error text in storage of its own, freed only when asked.
        SDL_TLSCleanup();
    });
}

void shutdown() {
    if (g_opener.joinable()) open();
    dropPrefetched();
    State& s = state();
    if (s.open) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    s.plays.clear();
    s.singleSounds.clear();
    s.singleCurrent.reset();
    for (auto& ch : s.channels) ch = Channel{};
    s.master = 1;
    s.singleVolume = 1;
    if (s.open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.tried = false;
}

}  // namespace engine::audio

namespace engine::media {

void playSound(const std::string& path, bool loop, files::Base base) {
    auto& s = audio::state();
    const std::string key = std::to_string(static_cast<int>(base)) + ":" + path;
    auto it = s.singleSounds.find(key);
    // Kept, found or not, so a missing file is reported once.
    if (it == s.singleSounds.end())
        it = s.singleSounds.emplace(key, audio::loadSound(path, base)).first;
    if (!audio::loaded(it->second) || !audio::open()) return;
    Mix_HaltChannel(audio::kSingleChannel);
    s.singleCurrent = it->second;
    Mix_Volume(audio::kSingleChannel, audio::mixVolume(s.singleVolume * s.master));
    if (Mix_PlayChannel(audio::kSingleChannel, it->second->chunk, loop ? -1 : 0) < 0) {
        console("audio: cannot play " + path + ": " + Mix_GetError());
    }
}

void stopSound() {
    auto& s = audio::state();
    if (s.open) Mix_HaltChannel(audio::kSingleChannel);
    s.singleCurrent.reset();
}

void setSoundVolume(double v) {
    auto& s = audio::state();
    s.singleVolume = audio::checkedVolume(v, "sound volume");
    if (s.open) Mix_Volume(audio::kSingleChannel, audio::mixVolume(s.singleVolume * s.master));
}

double soundVolume() {
    return audio::state().singleVolume;
}

bool soundPlaying() {
    return audio::state().open && Mix_Playing(audio::kSingleChannel) != 0;
}

EventSound newEventSound(const std::string& path, files::Base base) {
    return audio::loadSound(path, base);
}

void playEventSound(const EventSound& sound) {
    if (!audio::loaded(sound) || !sound->chunk || !audio::open()) return;
    auto& s = audio::state();
    // The first idle event channel, else the next in turn (the oldest sound gives way).
    int pick = -1;
    for (int i = 0; i < audio::kEventChannels && pick < 0; ++i) {
        if (!Mix_Playing(audio::kSingleChannel + 1 + i)) pick = audio::kSingleChannel + 1 + i;
    }
    if (pick < 0) {
        pick = audio::kSingleChannel + 1 + s.nextEventChannel;
        s.nextEventChannel = (s.nextEventChannel + 1) % audio::kEventChannels;
    }
    Mix_Volume(pick, audio::mixVolume(s.master));
    Mix_PlayChannel(pick, sound->chunk, 0);
}

}  // namespace engine::media
