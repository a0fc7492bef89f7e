#pragma once
// The calendar: the date and time of day, for what the game stamps or shows with a date (trace
// file names, dates in menus). It is not the frame clock (clock.h), which runs from the start of
// the game and never jumps; the calendar may, when the machine's time is set. Tests put a fixed
// source in its place.
#include <cstdint>
#include <functional>

namespace engine::calendar {

// Whole seconds since 1970-01-01 00:00 UTC.
int64_t nowSeconds();

// Where nowSeconds reads from; an empty source goes back to the machine's clock.
using Source = std::function<int64_t()>;
void setSource(Source source);

}  // namespace engine::calendar
