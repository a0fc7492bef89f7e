#pragma once
// Sound on SDL2_mixer: loaded sounds and streams played on numbered channels, a single-sound
// player and an event-sound player.
//
// Channels are numbered from 1; 0 means "no channel" where one is returned and "every channel"
// where one is given. Volumes run from 0 to 1, per channel and overall. One stream plays as the
// mixer's music stream; a stream asked to play while another one holds it (ambience under the
// music) is decoded into memory on first use and played on its channel like a loaded sound, so
// music and ambience always play together.
//
// The device opens on first use. Without a sound device the mixer runs on SDL's dummy driver,
// so sounds still "play" and finish on time, silently; if even that fails every call does
// nothing and play returns 0. A file that cannot be read gives one console line and a handle
// that plays nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/files.h"

namespace engine::audio {

class Sound;
using SoundHandle = std::shared_ptr<Sound>;

// The whole file decoded into memory (effects).
SoundHandle loadSound(const std::string& path, files::Base base = files::Base::Resource);
// Decoded while it plays (music, ambience).
SoundHandle loadStream(const std::string& path, files::Base base = files::Base::Resource);
// Decodes the whole file now, for the next loadSound of it or the next play of a stream of it
// beside the music, which then take it as it is (one each, when it was prefetched more than
// once): a screen that knows what it will load spreads the decoding over the frames before.
// Nothing happens for a file that cannot be read.
void prefetch(const std::string& path, files::Base base = files::Base::Resource);
// Whether the device is still being opened on its own thread (see openInBackground): the first
// use of the mixer would wait for it.
bool opening();
// Frees what was decoded ahead and not taken.
void dropPrefetched();
// Whether the handle has something to play (the file was read).
bool loaded(const SoundHandle& s);

struct Completion {
    int channel = 0;
    bool completed = false;  // false: stopped or faded out before its end
    SoundHandle handle;
};

struct PlayOptions {
    int channel = 0;  // 0: the first free channel
    int loops = 0;    // plays after the first; -1 for ever
    double fadeInMs = 0;
    // Where in the sound the play starts (a loaded sound started part-way repeats from there).
    double startMs = 0;
    // Called on the frame thread once the play ends.
    std::function<void(const Completion&)> onComplete;
};

inline constexpr int kChannels = 32;

// The channel it plays on, or 0 when it cannot play. A busy channel that is asked for is stopped
// first.
int play(const SoundHandle& s, const PlayOptions& opts = {});

// Volumes from 0 to 1; channel 0 is the overall volume, which scales every channel.
void setVolume(double v, int channel = 0);
double volume(int channel = 0);

// Channel 0: every channel.
void stop(int channel = 0);
void pause(int channel = 0);
void resume(int channel = 0);
void fadeOut(double ms, int channel = 0);

// Moves a playing channel to ms from the sound's start; false when it is not playing. A loaded
// sound plays on from there to its end, without its remaining loops.
bool seek(double ms, int channel);
bool rewind(int channel);

bool isChannelPlaying(int channel);  // playing and not paused
bool isChannelPaused(int channel);
int freeChannel();  // the first free channel, 0 when all are busy

// Whether a mixer (a device or the dummy driver) is open. Opens it when not tried yet.
bool available();
// Starts opening the mixer on a thread of its own, so that the first sound loaded (in a frame)
// does not wait for the device; that first use waits for the opening to end. Nothing else of
// the mixer may run meanwhile: it is only started before any sound is used.
void openInBackground();
// Stops everything and closes the mixer; the next use opens it again.
void shutdown();

}  // namespace engine::audio

namespace engine::media {

// The single-sound player: one file at a time, once or looping, with its own volume.
void playSound(const std::string& path, bool loop = false,
               files::Base base = files::Base::Resource);
void stopSound();
void setSoundVolume(double v);
double soundVolume();
bool soundPlaying();

// Event sounds: short effects played at once on channels of their own, outside the numbered
// ones, with no volume or completion of their own.
using EventSound = audio::SoundHandle;
EventSound newEventSound(const std::string& path, files::Base base = files::Base::Resource);
void playEventSound(const EventSound& s);

}  // namespace engine::media
