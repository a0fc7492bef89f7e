#pragma once
// The rectangle or circle drawn for an object without an image.
#include <nlohmann/json.hpp>

#include "engine/display.h"

namespace shapes {

// Draws the shape a record's "shape" describes ("rect" with width and height, or "circle" with
// radius; fill_color, stroke_width and stroke_color optional), centred on 0, 0. Nothing, with
// one console line, for any other type.
engine::DisplayPtr makeShape(const nlohmann::json& spec);

// A colour from a list of 3 or 4 numbers 0..255; nothing when the list is not one.
std::optional<engine::Color> colorFrom(const nlohmann::json& list);

}  // namespace shapes
