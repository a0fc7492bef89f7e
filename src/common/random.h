#pragma once
// The one random generator of the game. The game seeds it once at start; tests seed it
// themselves so that random layouts repeat.
#include <cstdint>
#include <random>

namespace rnd {

std::mt19937& generator();
void seed(uint32_t s);
// The game's one seeding at start: a fixed seed for headless runs, so they repeat; otherwise
// from the system's entropy source.
void seedForRun(bool headless);
// Uniform in [0, 1).
double uniform();
// A whole number from lo to hi inclusive (lo when hi < lo).
int between(int lo, int hi);

}  // namespace rnd
