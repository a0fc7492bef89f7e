#pragma once
// The one audio manager: it holds one sound group at a time and plays music, ambience and
// effects by key, music at musicVolume and ambience and effects at sfxVolume. It remembers the
// channel each key last played on, so that the key can be stopped or re-levelled later; a key
// with no recorded channel stops, pauses or resumes every channel.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/audio_backend.h"
#include "common/audio_data.h"

namespace audio {

struct LoadedSound {
    SoundHandle handle = 0;
    std::optional<int> loop;
    std::optional<double> loopTime;
};

class AudioManager {
  public:
    AudioManager();

    // The sound system to play on (the silent one until one is given).
    void setBackend(std::unique_ptr<Backend> backend);
    Backend& backend() { return *backend_; }

    // Note the order: music, effects, ambience. Empty tables, volumes 1, kinds enabled;
    // `platform` becomes "Android" when the device's platform name is.
    void init(const std::string& musicDir, const std::string& effectDir,
              const std::string& ambienceDir);

    void loadSoundGroup(const audio_data::SoundGroup& group);
    void loadSoundGroup(const std::string& catalogueGroup);
    void unloadSoundGroup();
    // The files a load of the catalogue group decodes whole (its effects), with the ambience of
    // that key, decoded when it plays beside the music: what to prefetch before the load.
    std::vector<std::string> wholeSoundFiles(const std::string& catalogueGroup,
                                             const std::string& ambienceKey) const;
    void prefetchSound(const std::string& file) { backend_->prefetchSound(file); }
    void dropPrefetched() { backend_->dropPrefetched(); }
    bool deviceOpening() const { return backend_->opening(); }

    void playMusic(const std::string& key);
    void playAmbience(const std::string& key);
    void playEffect(const std::string& key);
    // fade: over 500 ms.
    void stopMusic(const std::string& key, bool fade = false);
    void stopAmbience(const std::string& key, bool fade = false);
    void stopEffect(const std::string& key, bool fade = false);
    void stopAll(bool fade = false);

    void updateMusicVolume();
    void updateEffectVolume();
    void updateAmbienceVolume();  // ambience plays at sfxVolume
    void updateVolume();

    void disableAll();
    void enableAll();
    void disableMusic() { musicDisabled = true; }
    void enableMusic() { musicDisabled = false; }
    void disableAmbience() { ambienceDisabled = true; }
    void enableAmbience() { ambienceDisabled = false; }
    void disableEffects() { effectsDisabled = true; }
    void enableEffects() { effectsDisabled = false; }
    void muteAll();
    void unmuteAll();
    void muteMusic();
    void unmuteMusic();
    void muteEffects();
    void unmuteEffects();
    void muteAmbience();
    void unmuteAmbience();
    void pauseAll();
    void resumeAll();
    void pauseEffects();
    void resumeEffects();
    void pauseMusic(const std::string& key);
    void pauseAmbience(const std::string& key);
    void pauseSound(const std::string& key);
    void resumeMusic(const std::string& key);
    void resumeAmbience(const std::string& key);
    void resumeSound(const std::string& key);

    std::map<std::string, LoadedSound> music, ambience, effects;
    std::map<std::string, int> musicChannels, ambienceChannels, effectChannels;
    std::optional<std::string> musicDir, effectDir, ambienceDir;
    double musicVolume = 1, sfxVolume = 1, ambienceVolume = 1;
    bool musicDisabled = false, ambienceDisabled = false, effectsDisabled = false;
    std::string platform;  // "Android" or empty

  private:
    bool android() const { return platform == "Android"; }
    void playStream(const std::map<std::string, LoadedSound>& table,
                    std::map<std::string, int>& channels, const std::string& key, double volume);
    int playWithLoopPoint(SoundHandle handle);
    void onLoopPoint(const Completion& done);
    void record(std::map<std::string, int>& channels, const std::string& key, int channel,
                double volume);
    void stopKey(const std::map<std::string, int>& channels, const std::string& key, bool fade);
    void setChannelsVolume(const std::map<std::string, int>& channels, double volume);
    void releaseKind(std::map<std::string, LoadedSound>& table,
                     std::map<std::string, int>& channels, bool stopChannels);

    std::unique_ptr<Backend> backend_;
};

// The game's one audio manager.
AudioManager& audioManager();

inline constexpr int kFadeMs = 500;

}  // namespace audio
