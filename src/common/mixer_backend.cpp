// The audio manager's sound system on the engine's mixer.
#include <map>

#include "common/audio_backend.h"
#include "engine/audio.h"

namespace audio {

namespace {

// Keeps the engine's sounds in a map and hands out plain numbers for them, so callers never hold
// an engine handle. The number 0 stands for a sound that did not load.
class MixerBackend : public Backend {
  public:
    SoundHandle loadSound(const std::string& path) override {
        return keep(engine::audio::loadSound(path));
    }
    SoundHandle loadStream(const std::string& path) override {
        return keep(engine::audio::loadStream(path));
    }
    SoundHandle loadEventSound(const std::string& path) override {
        // Event sounds go into the same map as the others, so dispose() works on them too.
        return keep(engine::media::newEventSound(path));
    }
    void dispose(SoundHandle handle) override {
        sounds_.erase(handle);
        // A start left by seek() goes with the sound it was meant for.
        starts_.erase(handle);
    }
    int play(SoundHandle handle, int loops, CompletionFn onComplete) override {
        auto it = sounds_.find(handle);
        // An unknown or disposed handle gives 0, and onComplete is not called.
        if (it == sounds_.end()) return 0;
        engine::audio::PlayOptions opts;
        opts.loops = loops;
        // A loop point's start serves the one play after the seek; a fresh play starts at 0.
        if (auto s = starts_.find(handle); s != starts_.end()) {
            opts.startMs = s->second;
            // Without this, each later play would begin at the loop point too: after a seek to
            // 1500, one play starts at 1500 ms and the next at 0.
            starts_.erase(s);
        }
        if (onComplete) {
            // The engine's completion does not pass through as it is: it is rebuilt with the
            // number the caller knows the sound by. The callback is moved into the closure, which
            // keeps it alive after play() returns.
            opts.onComplete = [handle,
                               fn = std::move(onComplete)](const engine::audio::Completion& c) {
                fn(Completion{c.completed, c.channel, handle});
            };
        }
        return engine::audio::play(it->second, opts);
    }
    void setVolume(int channel, double volume) override {
        // The engine takes the value first and the channel second, the reverse of this interface;
        // fadeOut() swaps them as well.
        engine::audio::setVolume(volume, channel);
    }
    void stop(int channel) override { engine::audio::stop(channel); }
    void fadeOut(int channel, int ms) override { engine::audio::fadeOut(ms, channel); }
    void pause(int channel) override { engine::audio::pause(channel); }
    void resume(int channel) override { engine::audio::resume(channel); }
    // The next play of the sound, and only that one, starts there (the loop point of a sound
    // that repeats).
    void seek(SoundHandle handle, double ms) override { starts_[handle] = ms; }
    void prefetchSound(const std::string& path) override { engine::audio::prefetch(path); }
    void dropPrefetched() override { engine::audio::dropPrefetched(); }
    bool opening() const override { return engine::audio::opening(); }
    void playEventSound(SoundHandle handle) override {
        if (auto it = sounds_.find(handle); it != sounds_.end()) {
            engine::media::playEventSound(it->second);
        }
    }

  private:
    SoundHandle keep(engine::audio::SoundHandle s) {
        if (!engine::audio::loaded(s)) return 0;
        // Counting up before use makes the first handle 1, clear of the 0 for failure. Numbers are
        // not reused after dispose(), so an old handle cannot reach a newer sound.
        sounds_[++next_] = std::move(s);
        return next_;
    }
    std::map<SoundHandle, engine::audio::SoundHandle> sounds_;
    std::map<SoundHandle, double> starts_;
    SoundHandle next_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeMixerBackend() {
    return std::make_unique<MixerBackend>();
}

}  // namespace audio
