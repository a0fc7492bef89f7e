#pragma once
// The one random generator of the game. The game seeds it once at start; tests seed it
// themselves so that random layouts repeat.
#include <cstdint>
#include <optional>
#include <random>

namespace rnd {

std::mt19937& generator();
void seed(uint32_t s);
// The game's one seeding at start: the given seed (--seed), else a fixed one for headless runs,
// so they repeat, else one from the system's entropy source. The run's seed is also the offset
// of the clock that later reseeds read.
void seedForRun(bool headless, std::optional<uint32_t> given = std::nullopt);
// The seed the run started with.
uint32_t runSeed();
// Reseeds from the clock (its milliseconds, moved on by the run's seed): on the virtual clock a
// run reseeds alike every time for one seed, and differently for another.
void seedFromClock(uint64_t clockMs);
// Uniform in [0, 1).
double uniform();
// A whole number from lo to hi inclusive (lo when hi < lo).
int between(int lo, int hi);

}  // namespace rnd
