/*
 * Loads one sound group through the backend and plays its sounds by key. Apart from effects on
 * Android, a play looks up the key's handle, starts it and passes the channel to record; stops,
 * pauses and volume changes find the channel again through the maps that record fills. Sounds with
 * a loop point go round through onLoopPoint when a play ends. init comes first, because the
 * folders and platform it sets decide what loadSoundGroup loads and which player playEffect uses.
 */
#include "common/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/services/device.h"

namespace audio {

namespace {

// NaN and infinity become full volume, 1.5 becomes 1 and -0.2 becomes 0. The finite test comes
// first because clamp cannot order NaN.
double clampVolume(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
}

// No separator is added, so a folder has to end in its own slash; before init there is no folder
// and the bare file name is used.
std::string joined(const std::optional<std::string>& dir, const std::string& file) {
    return dir ? *dir + file : file;
}

int channelOf(const std::map<std::string, int>& channels, const std::string& key) {
    auto it = channels.find(key);
    return it == channels.end() ? 0 : it->second;
}

}  // namespace

AudioManager::AudioManager() : backend_(makeSilentBackend()) {}

void AudioManager::setBackend(std::unique_ptr<Backend> backend) {
    // The handles and channels belong to the old backend, so they are released before it goes. The
    // group is not loaded again on the new one.
    unloadSoundGroup();
    backend_ = backend ? std::move(backend) : makeSilentBackend();
}

void AudioManager::init(const std::string& musicDir_, const std::string& effectDir_,
                        const std::string& ambienceDir_) {
    // Comes before platform is set, since unloading depends on the platform under which the
    // current effects were loaded.
    unloadSoundGroup();
    musicDir = musicDir_;
    effectDir = effectDir_;
    ambienceDir = ambienceDir_;
    musicVolume = sfxVolume = ambienceVolume = 1;
    musicDisabled = ambienceDisabled = effectsDisabled = false;
    platform = engine::device::platformName() == "Android" ? "Android" : "";
}

void AudioManager::loadSoundGroup(const std::string& catalogueGroup) {
    loadSoundGroup(audio_data::group(catalogueGroup));
}

void AudioManager::loadSoundGroup(const audio_data::SoundGroup& group) {
    // Frees the old handles before the tables are refilled. A file that fails to load still gets
    // an entry, with handle 0, which the play methods and releaseKind pass over.
    unloadSoundGroup();
    for (const auto& [key, e] : group.music) {
        music[key] = {backend_->loadStream(joined(musicDir, e.strSound)), e.loop, e.loopTime};
    }
    for (const auto& [key, e] : group.ambience) {
        ambience[key] = {backend_->loadStream(joined(ambienceDir, e.strSound)), e.loop, e.loopTime};
    }
    for (const auto& [key, e] : group.effects) {
        std::string path = joined(effectDir, e.strSound);
        SoundHandle h = android() ? backend_->loadEventSound(path) : backend_->loadSound(path);
        effects[key] = {h, e.loop, e.loopTime};
    }
    updateVolume();
}

std::vector<std::string> AudioManager::wholeSoundFiles(const std::string& catalogueGroup,
                                                       const std::string& ambienceKey) const {
    // Reads the catalogue and not the loaded tables, so it works ahead of the load, but the
    // folders must already be set for the paths to match.
    const audio_data::SoundGroup& group = audio_data::group(catalogueGroup);
    std::vector<std::string> files;
    for (const auto& [key, e] : group.effects) files.push_back(joined(effectDir, e.strSound));
    if (auto it = group.ambience.find(ambienceKey); it != group.ambience.end())
        files.push_back(joined(ambienceDir, it->second.strSound));
    return files;
}

void AudioManager::releaseKind(std::map<std::string, LoadedSound>& table,
                               std::map<std::string, int>& channels, bool stopChannels) {
    // Channels are stopped while their sounds still exist; only then are the handles disposed.
    if (stopChannels) {
        for (const auto& [key, ch] : channels) backend_->stop(ch);
    }
    channels.clear();
    for (const auto& [key, s] : table) {
        if (s.handle) backend_->dispose(s.handle);
    }
    table.clear();
}

void AudioManager::unloadSoundGroup() {
    releaseKind(music, musicChannels, true);
    releaseKind(ambience, ambienceChannels, true);
    releaseKind(effects, effectChannels, !android());
}

void AudioManager::record(std::map<std::string, int>& channels, const std::string& key, int channel,
                          double volume) {
    // A play that got no channel leaves the key's earlier entry alone; storing 0 would turn a
    // later stop of this key into a stop of everything.
    if (channel == 0) return;
    channels[key] = channel;
    backend_->setVolume(channel, clampVolume(volume));
}

int AudioManager::playWithLoopPoint(SoundHandle handle) {
    // Zero repeats, so that the play ends and reaches onLoopPoint. The callback holds this
    // manager's address, so the manager must outlive the plays it started.
    return backend_->play(handle, 0, [this](const Completion& done) { onLoopPoint(done); });
}

void AudioManager::playStream(const std::map<std::string, LoadedSound>& table,
                              std::map<std::string, int>& channels, const std::string& key,
                              double volume) {
    auto it = table.find(key);
    if (it == table.end() || !it->second.handle) return;
    const LoadedSound& s = it->second;
    // A missing, zero or negative loopTime repeats the whole stream for ever; 8.5 plays it once
    // and then returns to 8.5 seconds. The loop count is not used for streams.
    int ch = s.loopTime.value_or(0) <= 0 ? backend_->play(s.handle, -1, {})
                                         : playWithLoopPoint(s.handle);
    record(channels, key, ch, volume);
}

void AudioManager::playMusic(const std::string& key) {
    if (!musicDisabled) playStream(music, musicChannels, key, musicVolume);
}

void AudioManager::playAmbience(const std::string& key) {
    if (!ambienceDisabled) playStream(ambience, ambienceChannels, key, sfxVolume);
}

void AudioManager::playEffect(const std::string& key) {
    if (effectsDisabled) return;
    auto it = effects.find(key);
    if (it == effects.end() || !it->second.handle) return;
    const LoadedSound& s = it->second;
    if (android()) {
        backend_->playEventSound(s.handle);
        return;
    }
    int ch = 0;
    // A loop count of 0 wins over any loopTime and plays once. With loopTime 0, a count of 2 gives
    // three plays. Otherwise a loopTime of 1.5 restarts from there until stopped, without
    // counting, and an effect with neither value plays once because onLoopPoint finds no loop
    // point.
    if (s.loop && *s.loop == 0) {
        ch = backend_->play(s.handle, 0, {});
    } else if (s.loopTime && *s.loopTime == 0) {
        ch = backend_->play(s.handle, s.loop.value_or(0), {});
    } else {
        ch = playWithLoopPoint(s.handle);
    }
    record(effectChannels, key, ch, sfxVolume);
}

// A sound with a loop point plays once; each time it ends on its own it starts again from
// loopTime. The new play is recorded under its key at its kind's volume like the first.
void AudioManager::onLoopPoint(const Completion& done) {
    // Without this test, stopping a looping sound would start it again.
    if (!done.completed) return;
    struct Kind {
        std::map<std::string, LoadedSound>& table;
        std::map<std::string, int>& channels;
        double volume;
    };
    for (Kind kind :
         {Kind{effects, effectChannels, sfxVolume}, Kind{music, musicChannels, musicVolume},
          Kind{ambience, ambienceChannels, sfxVolume}}) {
        for (const auto& [key, s] : kind.table) {
            // The completion carries no key, so the sound is found by its handle, and the table
            // that holds it tells which channel map and volume apply.
            if (s.handle != done.handle) continue;
            if (s.loopTime.value_or(0) <= 0) return;
            backend_->stop(done.channel);
            // seek sets where the next play starts, so it has to come before that play; 2.5
            // seconds become 2500 ms.
            backend_->seek(s.handle, *s.loopTime * 1000);
            record(kind.channels, key, playWithLoopPoint(s.handle), kind.volume);
            return;
        }
    }
}

void AudioManager::stopKey(const std::map<std::string, int>& channels, const std::string& key,
                           bool fade) {
    int ch = channelOf(channels, key);
    if (fade) {
        backend_->fadeOut(ch, kFadeMs);
    } else {
        backend_->stop(ch);
    }
}

void AudioManager::stopMusic(const std::string& key, bool fade) {
    stopKey(musicChannels, key, fade);
}
void AudioManager::stopAmbience(const std::string& key, bool fade) {
    stopKey(ambienceChannels, key, fade);
}
void AudioManager::stopEffect(const std::string& key, bool fade) {
    stopKey(effectChannels, key, fade);
}

void AudioManager::stopAll(bool fade) {
    if (fade) {
        backend_->fadeOut(0, kFadeMs);
    } else {
        backend_->stop(0);
    }
}

void AudioManager::setChannelsVolume(const std::map<std::string, int>& channels, double volume) {
    for (const auto& [key, ch] : channels) backend_->setVolume(ch, clampVolume(volume));
}

void AudioManager::updateMusicVolume() {
    setChannelsVolume(musicChannels, musicVolume);
}
void AudioManager::updateEffectVolume() {
    setChannelsVolume(effectChannels, sfxVolume);
}
void AudioManager::updateAmbienceVolume() {
    setChannelsVolume(ambienceChannels, sfxVolume);
}
void AudioManager::updateVolume() {
    updateMusicVolume();
    updateEffectVolume();
    updateAmbienceVolume();
}

void AudioManager::disableAll() {
    // Blocks new plays only: channels already sounding go on, and onLoopPoint does not look at
    // these flags.
    musicDisabled = ambienceDisabled = effectsDisabled = true;
}
void AudioManager::enableAll() {
    musicDisabled = ambienceDisabled = effectsDisabled = false;
}

void AudioManager::muteAll() {
    musicVolume = sfxVolume = ambienceVolume = 0;
    updateVolume();
}
void AudioManager::unmuteAll() {
    // Muting saves no earlier level, so unmuting gives full volume whatever was set before.
    musicVolume = sfxVolume = ambienceVolume = 1;
    updateVolume();
}
void AudioManager::muteMusic() {
    musicVolume = 0;
    updateMusicVolume();
}
void AudioManager::unmuteMusic() {
    musicVolume = 1;
    updateMusicVolume();
}
void AudioManager::muteEffects() {
    sfxVolume = 0;
    updateEffectVolume();
}
void AudioManager::unmuteEffects() {
    sfxVolume = 1;
    updateEffectVolume();
}
void AudioManager::muteAmbience() {
    ambienceVolume = 0;
    updateAmbienceVolume();
}
void AudioManager::unmuteAmbience() {
    ambienceVolume = 1;
    updateAmbienceVolume();
}

void AudioManager::pauseAll() {
    backend_->pause(0);
}
void AudioManager::resumeAll() {
    backend_->resume(0);
}
void AudioManager::pauseEffects() {
    // Goes channel by channel, because channel 0 would pause music and ambience as well.
    for (const auto& [key, ch] : effectChannels) backend_->pause(ch);
}
void AudioManager::resumeEffects() {
    if (android()) return;
    for (const auto& [key, ch] : effectChannels) backend_->resume(ch);
}
void AudioManager::pauseMusic(const std::string& key) {
    backend_->pause(channelOf(musicChannels, key));
}
void AudioManager::pauseAmbience(const std::string& key) {
    backend_->pause(channelOf(ambienceChannels, key));
}
void AudioManager::pauseSound(const std::string& key) {
    backend_->pause(channelOf(effectChannels, key));
}
void AudioManager::resumeMusic(const std::string& key) {
    backend_->resume(channelOf(musicChannels, key));
}
void AudioManager::resumeAmbience(const std::string& key) {
    backend_->resume(channelOf(ambienceChannels, key));
}
void AudioManager::resumeSound(const std::string& key) {
    backend_->resume(channelOf(effectChannels, key));
}

AudioManager& audioManager() {
    // Made on first use with the silent backend, so nothing is heard until setBackend supplies
    // another.
    static AudioManager m;
    return m;
}

}  // namespace audio
