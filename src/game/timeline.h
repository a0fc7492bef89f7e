#pragma once
// Cut-out timelines: the recorded part poses the animator plays, one frame per 33 ms. They are
// content (art/**/<module>.json): a list of frames, each a list of part poses in drawing order
// (the first listed is drawn at the back).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game {

// One pose of one part in one frame.
struct TimelinePart {
    std::string name;
    double x = 0, y = 0;  // the part's top-left corner in the animation's part group
    double rot = 0;       // degrees
    double alpha = 1;
    double xScale = 1, yScale = 1;
    // Colour multipliers 0..1; a pose without tintRed sets no colour.
    std::optional<double> tintRed, tintGreen, tintBlue;
    // Colour offsets 0..255 added to the tint.
    std::optional<double> offsetRed, offsetGreen, offsetBlue;
};

using TimelineFrame = std::vector<TimelinePart>;
// Frame 1 is the first element.
using Timeline = std::vector<TimelineFrame>;

// Reads a timeline from its JSON. Poses that are not objects or have no name are dropped with a
// console line naming the source.
Timeline parseTimeline(const nlohmann::json& j, const std::string& source = "timeline");

// The timeline of a module path ("art/player/player_rigging"), read once and kept. Null, with a
// console line, when the file is missing or is not a list of frames.
const Timeline* loadTimeline(const std::string& module);

}  // namespace game
