/*
 * Reads the sound catalogue from JSON into groups of typed entries. The first call of group parses
 * the whole file through parseGroup, which runs parseKind for each kind of sound; later calls are
 * answered from the resulting map. Bad input costs only the entry or value concerned, and a failed
 * lookup still gets a group, an empty one.
 */
#include "common/audio_data.h"

#include "common/json_file.h"
#include "engine/log.h"

namespace audio_data {

namespace {

constexpr long long kMaxLoop = 1000;

void parseKind(const nlohmann::json& group, const char* kind, const std::string& groupName,
               std::map<std::string, SoundEntry>& out) {
    auto it = group.find(kind);
    if (it == group.end() || !it->is_object()) return;
    for (const auto& [key, value] : it->items()) {
        // A value that is not an object yields its own end iterator, so the next test catches it
        // together with a missing key.
        auto file = value.is_object() ? value.find("strSound") : value.end();
        if (file == value.end() || !file->is_string()) {
            engine::console("audio_data: " + groupName + "." + kind + "." + key +
                            " has no strSound");
            continue;
        }
        SoundEntry e{file->get<std::string>()};
        if (auto l = value.find("loop"); l != value.end()) {
            // A repeat count: a whole number from 0; anything else would loop for ever or not
            // at all, so it is dropped.
            if (l->is_number_integer() && l->get<long long>() >= 0 &&
                l->get<long long>() <= kMaxLoop) {
                // The bounds checked above also make the narrowing to int lossless. A count of 3
                // is kept, while -1, 2.5 and 1001 leave loop unset and the entry in use.
                e.loop = l->get<int>();
            } else {
                engine::console("audio_data: " + groupName + "." + kind + "." + key +
                                " has a bad loop count");
            }
        }
        if (auto t = value.find("loopTime"); t != value.end() && t->is_number()) {
            e.loopTime = t->get<double>();
        }
        out[key] = std::move(e);
    }
}

}  // namespace

SoundGroup parseGroup(const nlohmann::json& group, const std::string& name) {
    SoundGroup g;
    if (!group.is_object()) return g;
    parseKind(group, "music", name, g.music);
    parseKind(group, "ambience", name, g.ambience);
    parseKind(group, "effects", name, g.effects);
    return g;
}

const SoundGroup& group(const std::string& name) {
    // Built once, so a file that cannot be read leaves the map empty for the rest of the run.
    // Nothing changes it later, which keeps the returned references valid.
    static const std::map<std::string, SoundGroup> catalogue = [] {
        std::map<std::string, SoundGroup> out;
        auto data = json_file::readResource("data/audio_data.json");
        if (!data || !data->is_object()) return out;
        for (const auto& [key, value] : data->items()) out[key] = parseGroup(value, key);
        return out;
    }();
    static const SoundGroup kEmpty;
    auto it = catalogue.find(name);
    if (it != catalogue.end()) return it->second;
    engine::console("audio_data: no sound group " + name);
    return kEmpty;
}

}  // namespace audio_data
