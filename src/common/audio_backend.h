#pragma once
// What the audio manager needs of the sound system: sounds loaded whole or streamed, played on
// numbered channels with a repeat count and a completion callback, channel volume, stop, fade,
// pause, resume and seek, and the low-latency event-sound player. Channel 0 is "no channel":
// play returns it when nothing could play, and stop, fade, pause and resume take it to mean
// every channel.
#include <functional>
#include <memory>
#include <string>

namespace audio {

using SoundHandle = int;  // 0: nothing loaded

struct Completion {
    bool completed = false;  // false when the play was stopped
    int channel = 0;
    SoundHandle handle = 0;
};
using CompletionFn = std::function<void(const Completion&)>;

class Backend {
  public:
    virtual ~Backend() = default;
    // Whole in memory (effects) or streamed (music and ambience); 0 when the file cannot load.
    virtual SoundHandle loadSound(const std::string& path) = 0;
    virtual SoundHandle loadStream(const std::string& path) = 0;
    virtual void dispose(SoundHandle handle) = 0;
    // loops: times played again after the first; -1 for ever. Returns the channel, 0 for none.
    // onComplete hears the end of the play on the frame thread.
    virtual int play(SoundHandle handle, int loops, CompletionFn onComplete) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual void stop(int channel) = 0;
    virtual void fadeOut(int channel, int ms) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    // Where the sound's next play starts.
    virtual void seek(SoundHandle handle, double ms) = 0;

    // Decodes a whole file ahead of its load (or of a stream's play beside the music), so that the
    // frame that loads it does not; what is never taken is freed by dropPrefetched.
    virtual void prefetchSound(const std::string& /*path*/) {}
    virtual void dropPrefetched() {}
    // Whether a use now would wait for the sound device, still opening.
    virtual bool opening() const { return false; }

    // The low-latency player: no channel, no volume, no repeats.
    virtual SoundHandle loadEventSound(const std::string& path) = 0;
    virtual void playEventSound(SoundHandle handle) = 0;
};

// Checks that each file exists and plays nothing (no channel). Used where there is no sound
// system to play on.
std::unique_ptr<Backend> makeSilentBackend();
// Plays on the engine's mixer (SDL_mixer; silent on its dummy driver when there is no device).
std::unique_ptr<Backend> makeMixerBackend();

}  // namespace audio
