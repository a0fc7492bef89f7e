#pragma once
// The sound catalogue (data/audio_data.json): groups frontEnd, cinematic and gameplay, each
// mapping keys of music, ambience and effects to a file, a loop count and a loop time.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace audio_data {

struct SoundEntry {
    std::string strSound;            // file name inside the kind's folder
    std::optional<int> loop;         // effects: plays again this many times after the first
    std::optional<double> loopTime;  // seconds; see the audio manager for how it reads
};

struct SoundGroup {
    std::map<std::string, SoundEntry> music, ambience, effects;
};

// A group from its JSON form; entries without a file name are skipped with a console line.
SoundGroup parseGroup(const nlohmann::json& group, const std::string& name = "");

// The catalogue's group by name (read once); an empty group, with a console line, when the
// catalogue lacks it.
const SoundGroup& group(const std::string& name);

}  // namespace audio_data
