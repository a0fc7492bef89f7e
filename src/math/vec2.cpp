/*
 * Computes length, unit vector, quotient and text for Vec2; normalize relies on normal, which
 * relies on mag.
 */
#include "math/vec2.h"

#include <cmath>
#include <cstdio>

namespace math {

double Vec2::mag() const {
    return std::sqrt(magSq());
}

std::optional<Vec2> Vec2::normal() const {
    double m = mag();
    // Tested before the division; {3, 4} has length 5 and gives {0.6, 0.8}.
    if (m == 0) return std::nullopt;
    return Vec2{x / m, y / m};
}

void Vec2::normalize() {
    if (auto n = normal()) *this = *n;
}

std::string Vec2::toString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{%.5f, %.5f}", x, y);
    return buf;
}

std::optional<Vec2> Vec2::operator/(double k) const {
    if (k == 0) return std::nullopt;
    return Vec2{x / k, y / k};
}

}  // namespace math
