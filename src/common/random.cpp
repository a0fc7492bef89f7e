/*
 * Holds one shared generator and, apart from it, the seed the run began with. Reseeding changes
 * the generator alone, so the run's seed stays available.
 */
#include "common/random.h"

namespace rnd {

namespace {

uint32_t& runSeedValue() {
    static uint32_t s = 1;
    return s;
}

}  // namespace

std::mt19937& generator() {
    static std::mt19937 g{5489u};
    return g;
}

void seed(uint32_t s) {
    generator().seed(s);
}

void seedForRun(bool headless, std::optional<uint32_t> given) {
    runSeedValue() = given ? *given : headless ? 1u : std::random_device{}();
    seed(runSeedValue());
}

uint32_t runSeed() {
    return runSeedValue();
}

void seedFromClock(uint64_t clockMs) {
    // The sum is cut to its low 32 bits.
    seed(static_cast<uint32_t>(clockMs + runSeedValue()));
}

double uniform() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

int between(int lo, int hi) {
    // The distribution requires lo <= hi; this return also draws no number.
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

}  // namespace rnd
