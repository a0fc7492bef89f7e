/*
 * Does for three components what the Vec2 functions do for two, with normalize again built on
 * normal and mag.
 */
#include "math/vec3.h"

#include <cmath>
#include <cstdio>

namespace math {

double Vec3::mag() const {
    return std::sqrt(magSq());
}

std::optional<Vec3> Vec3::normal() const {
    double m = mag();
    // Only an exact 0 is refused; {1, 2, 2} has length 3 and is divided by it.
    if (m == 0) return std::nullopt;
    return Vec3{x / m, y / m, z / m};
}

void Vec3::normalize() {
    if (auto n = normal()) *this = *n;
}

std::string Vec3::toString() const {
    char buf[144];
    std::snprintf(buf, sizeof buf, "{%.5f, %.5f, %.5f}", x, y, z);
    return buf;
}

std::optional<Vec3> Vec3::operator/(double k) const {
    if (k == 0) return std::nullopt;
    return Vec3{x / k, y / k, z / k};
}

}  // namespace math
