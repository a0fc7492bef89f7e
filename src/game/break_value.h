#pragma once
// The squire's break value, which decides what he breaks: 0 in normal flight and in the plain
// boost rune, 1 in a swipe boost, 2 in the boost of the break-boost and teleport runes. The
// squire's behaviours write it; barriers and hazard parts read it. An object that never had one
// breaks nothing.
#include <optional>

namespace game {

struct BreakValue {
    std::optional<double> break_val;
};

}  // namespace game
