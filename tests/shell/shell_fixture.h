#pragma once
// A headless runtime with the build's resource folder, fresh settings, a recording sound system
// behind the audio manager, and the game's services and world of the test's own (quiet audio, no
// bodies, no panels until the test hands them some), as the start-up builds them.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app_events.h"
#include "common/audio_manager.h"
#include "engine/files.h"
#include "engine/main_thread.h"
#include "engine/runtime_fixture.h"
#include "engine/services/settings.h"
#include "game/services.h"
#include "game/world.h"

// Every call the audio manager makes, as "op handle-or-channel value".
class RecordingAudio : public audio::Backend {
  public:
    struct Call {
        std::string op;
        int target = 0;  // a handle or a channel
        double value = 0;
        bool operator==(const Call&) const = default;
        friend void PrintTo(const Call& c, std::ostream* os) {
            *os << c.op << " " << c.target << " " << c.value;
        }
    };

    audio::SoundHandle loadSound(const std::string& p) override { return load("sound", p); }
    audio::SoundHandle loadStream(const std::string& p) override { return load("stream", p); }
    audio::SoundHandle loadEventSound(const std::string& p) override { return load("event", p); }
    void dispose(audio::SoundHandle h) override { log->push_back({"dispose", h}); }
    int play(audio::SoundHandle h, int loops, audio::CompletionFn fn) override {
        int ch = giveChannels ? ++nextChannel : 0;
        log->push_back({"play", h, double(loops)});
        if (fn) (*completions)[ch] = {h, fn};
        return ch;
    }
    void setVolume(int ch, double v) override { log->push_back({"volume", ch, v}); }
    void stop(int ch) override { log->push_back({"stop", ch}); }
    void fadeOut(int ch, int ms) override { log->push_back({"fade", ch, double(ms)}); }
    void pause(int ch) override { log->push_back({"pause", ch}); }
    void resume(int ch) override { log->push_back({"resume", ch}); }
    void seek(audio::SoundHandle h, double ms) override { log->push_back({"seek", h, ms}); }
    void playEventSound(audio::SoundHandle h) override { log->push_back({"event", h}); }

    audio::SoundHandle load(const std::string& kind, const std::string& path) {
        int h = ++nextHandle;
        (*files)[path] = h;
        (*kinds)[path] = kind;
        return h;
    }

    // Shared with the test, which keeps them after the manager owns the backend.
    std::shared_ptr<std::vector<Call>> log = std::make_shared<std::vector<Call>>();
    std::shared_ptr<std::map<std::string, int>> files =
        std::make_shared<std::map<std::string, int>>();
    std::shared_ptr<std::map<std::string, std::string>> kinds =
        std::make_shared<std::map<std::string, std::string>>();
    std::shared_ptr<std::map<int, std::pair<int, audio::CompletionFn>>> completions =
        std::make_shared<std::map<int, std::pair<int, audio::CompletionFn>>>();
    bool giveChannels = true;
    int nextHandle = 0, nextChannel = 0;
};

class ShellTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        engine::settings().clearOverrides();
        engine::settings().reload();
        useRecordingAudio();
        newGame();
        app_events::handler() = {};
        app_events::handler().install(*rt);
    }
    void TearDown() override {
        app_events::handler().uninstall();
        app_events::handler() = {};
        // The world goes before its services, and both before the runtime.
        world.reset();
        services.reset();
        audio::audioManager().setBackend(nullptr);
        engine::mainThread().drain();
        engine::settings().clearOverrides();
        engine::settings().reload();
        RuntimeTest::TearDown();
    }
    // Services and a world on the fixture's runtime, in place of any before.
    void newGame() {
        world.reset();
        services = std::make_unique<game::Services>(*rt);
        world = std::make_unique<game::World>(*services);
        services->world = world.get();
    }
    void useRecordingAudio() {
        auto backend = std::make_unique<RecordingAudio>();
        calls = backend->log;
        soundFiles = backend->files;
        completions = backend->completions;
        recorder = backend.get();
        audio::audioManager().setBackend(std::move(backend));
        audio::audioManager().init("sound/music/", "sound/sfx/", "sound/ambience/");
        calls->clear();
    }
    int handleOf(const std::string& path) const {
        auto it = soundFiles->find(path);
        return it == soundFiles->end() ? 0 : it->second;
    }

    std::unique_ptr<game::Services> services;
    std::unique_ptr<game::World> world;
    RecordingAudio* recorder = nullptr;
    std::shared_ptr<std::vector<RecordingAudio::Call>> calls;
    std::shared_ptr<std::map<std::string, int>> soundFiles;
    std::shared_ptr<std::map<int, std::pair<int, audio::CompletionFn>>> completions;
};
