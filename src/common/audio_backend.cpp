/*
 * Stands in for a sound system: loading only checks that the file is there, and play reports no
 * channel and drops its completion callback, so callers run the same paths without sound.
 */
#include "common/audio_backend.h"

#include "engine/files.h"
#include "engine/log.h"

namespace audio {

namespace {

class SilentBackend : public Backend {
  public:
    SoundHandle loadSound(const std::string& path) override { return load(path); }
    SoundHandle loadStream(const std::string& path) override { return load(path); }
    SoundHandle loadEventSound(const std::string& path) override { return load(path); }
    void dispose(SoundHandle) override {}
    int play(SoundHandle, int, CompletionFn) override { return 0; }
    void setVolume(int, double) override {}
    void stop(int) override {}
    void fadeOut(int, int) override {}
    void pause(int) override {}
    void resume(int) override {}
    void seek(SoundHandle, double) override {}
    void playEventSound(SoundHandle) override {}

  private:
    SoundHandle load(const std::string& path) {
        auto full = engine::files::pathFor(path, engine::files::Base::Resource);
        if (!full || !engine::files::exists(*full)) {
            engine::console("audio: cannot load " + path);
            return 0;
        }
        // Handles count up from 1 and a path loaded twice gets two: a good load, a missing file
        // and another good load give 1, 0 and 2.
        return ++next_;
    }
    SoundHandle next_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace audio
