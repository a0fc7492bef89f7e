/*
 * Turns JSON lists of frames into timelines and keeps one per module for the life of the program.
 * loadTimeline looks in its cache first, then reads and parses the resource file and hands a valid
 * array to parseTimeline, which passes each well-formed pose to poseOf. Bad input costs a console
 * line and some poses, not an exception.
 */
#include "game/timeline.h"

#include <map>
#include <memory>

#include "engine/files.h"
#include "engine/log.h"

namespace game {

namespace {

using nlohmann::json;

// A value of another type counts as absent: "x": "5" gives nothing, just as a missing x does.
std::optional<double> optional(const json& pose, const char* key) {
    auto it = pose.find(key);
    if (it == pose.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

double number(const json& pose, const char* key, double fallback) {
    return optional(pose, key).value_or(fallback);
}

// The caller must already have checked that name is a string. {"name": "arm", "x": 5} gives a part
// at (5, 0), unrotated, opaque and at full size. Tints and offsets stay optional, so an absent
// colour differs from a 0.
TimelinePart poseOf(const json& p) {
    TimelinePart part;
    part.name = p["name"].get<std::string>();
    part.x = number(p, "x", 0);
    part.y = number(p, "y", 0);
    part.rot = number(p, "rot", 0);
    part.alpha = number(p, "alpha", 1);
    part.xScale = number(p, "xScale", 1);
    part.yScale = number(p, "yScale", 1);
    part.tintRed = optional(p, "tintRed");
    part.tintGreen = optional(p, "tintGreen");
    part.tintBlue = optional(p, "tintBlue");
    part.offsetRed = optional(p, "offsetRed");
    part.offsetGreen = optional(p, "offsetGreen");
    part.offsetBlue = optional(p, "offsetBlue");
    return part;
}

}  // namespace

Timeline parseTimeline(const json& j, const std::string& source) {
    Timeline out;
    if (!j.is_array()) {
        engine::console("timeline " + source + " is not a list of frames");
        return out;
    }
    int dropped = 0;
    for (const json& frame : j) {
        TimelineFrame poses;
        if (frame.is_array()) {
            for (const json& p : frame) {
                if (p.is_object() && p.contains("name") && p["name"].is_string())
                    poses.push_back(poseOf(p));
                else
                    ++dropped;
            }
        } else {
            ++dropped;
        }
        // A frame that is not a list still adds an empty one, so the frames after it keep their
        // numbers and their time.
        out.push_back(std::move(poses));
    }
    if (dropped > 0)
        engine::console("timeline " + source + ": " + std::to_string(dropped) +
                        " malformed poses dropped");
    return out;
}

const Timeline* loadTimeline(const std::string& module) {
    static std::map<std::string, std::unique_ptr<Timeline>> loaded;
    // A hit can be null, for a module that failed earlier.
    if (auto it = loaded.find(module); it != loaded.end()) return it->second.get();
    std::unique_ptr<Timeline> timeline;
    auto path = engine::files::pathFor(module + ".json", engine::files::Base::Resource);
    auto text = path ? engine::files::readFile(*path) : std::nullopt;
    if (!text) {
        engine::console("timeline " + module + " not found");
    } else {
        // The false turns exceptions off: broken JSON comes back as a discarded value, tested
        // below.
        json j = json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_array())
            engine::console("timeline " + module + " is not a list of frames");
        else
            timeline = std::make_unique<Timeline>(parseTimeline(j, module));
    }
    // A missing timeline is remembered too, so it is reported once.
    return (loaded[module] = std::move(timeline)).get();
}

}  // namespace game
