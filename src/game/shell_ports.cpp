/*
 * Forwards the game's sound calls to the shared audio manager and its text lookups to the
 * translations table; useShellServices puts both into a Services and leaves its physics pointer
 * alone.
 */
#include "game/shell_ports.h"

#include "common/audio_manager.h"
#include "common/translations.h"
#include "game/ports.h"
#include "game/services.h"

namespace game {

namespace {

// The port methods not overridden here, playSingle among them, keep the base class's empty bodies.
class ShellAudio : public AudioPort {
  public:
    void loadSoundGroup(const std::string& group) override {
        audio::audioManager().loadSoundGroup(group);
    }
    void playMusic(const std::string& key) override { audio::audioManager().playMusic(key); }
    void stopMusic(const std::string& key, bool fade) override {
        audio::audioManager().stopMusic(key, fade);
    }
    void playAmbience(const std::string& key) override { audio::audioManager().playAmbience(key); }
    void playEffect(const std::string& key) override { audio::audioManager().playEffect(key); }
    void stopEffect(const std::string& key) override { audio::audioManager().stopEffect(key); }
    void stopAll() override { audio::audioManager().stopAll(); }
};

}  // namespace

void useShellServices(Services& services) {
    // Stateless: one serves every run.
    static ShellAudio shellAudio;
    // Services holds a bare pointer and does not own the port; static storage keeps it valid after
    // this function returns.
    services.audio = &shellAudio;
    services.translator = [](const std::string& key) { return translations::text(key); };
}

}  // namespace game
