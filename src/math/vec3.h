#pragma once
// A three-dimensional vector, the twin of Vec2, with the cross product.
#include <optional>
#include <string>

namespace math {

struct Vec3 {
    double x = 0, y = 0, z = 0;

    double magSq() const { return x * x + y * y + z * z; }
    double mag() const;
    // A unit vector in the same direction; nothing for the zero vector.
    std::optional<Vec3> normal() const;
    // Scales to length 1 in place; the zero vector stays as it is.
    void normalize();
    // "{x, y, z}" with five decimals each.
    std::string toString() const;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
    // The dot product.
    double operator*(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // The cross product.
    Vec3 operator^(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    // Nothing when dividing by 0.
    std::optional<Vec3> operator/(double k) const;
};

inline Vec3 operator*(double k, const Vec3& v) {
    return v * k;
}

}  // namespace math
