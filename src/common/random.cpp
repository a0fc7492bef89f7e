#include "common/random.h"

namespace rnd {

std::mt19937& generator() {
    static std::mt19937 g{5489u};
    return g;
}

void seed(uint32_t s) {
    generator().seed(s);
}

void seedForRun(bool headless) {
    seed(headless ? 1u : std::random_device{}());
}

double uniform() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

int between(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

}  // namespace rnd
