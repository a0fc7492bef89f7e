#pragma once
// A two-dimensional vector for wind and magnet directions.
#include <optional>
#include <string>

namespace math {

struct Vec2 {
    double x = 0, y = 0;

    double magSq() const { return x * x + y * y; }
    double mag() const;
    // A unit vector in the same direction; nothing for the zero vector.
    std::optional<Vec2> normal() const;
    // Scales to length 1 in place; the zero vector stays as it is.
    void normalize();
    // "{x, y}" with five decimals each.
    std::string toString() const;

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(double k) const { return {x * k, y * k}; }
    // The dot product.
    double operator*(const Vec2& o) const { return x * o.x + y * o.y; }
    // Nothing when dividing by 0.
    std::optional<Vec2> operator/(double k) const;
};

inline Vec2 operator*(double k, const Vec2& v) {
    return v * k;
}

}  // namespace math
