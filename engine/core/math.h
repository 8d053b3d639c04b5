#pragma once
// Plain 2D maths shared by every engine service and the game.
#include <algorithm>
#include <cmath>

namespace engine {

/// A 2D vector or point; world units unless said otherwise.
struct Vec2 {
  /// Components.
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  /// Vector of these components.
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  /// Euclidean length.
  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
  /// Length squared, for comparisons without a root.
  [[nodiscard]] constexpr float length_squared() const { return x * x + y * y; }
  /// Unit vector in the same direction, or zero for a zero vector.
  [[nodiscard]] Vec2 normalized() const {
    float l = length();
    return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}
/// Euclidean distance between two points.
inline float distance(Vec2 a, Vec2 b) {
  return (a - b).length();
}
/// Dot product.
constexpr float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

/// A 3D point for the few places that carry a depth (camera and UI positions).
struct Vec3 {
  /// Components; z is the depth.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  constexpr Vec3() = default;
  /// Point of these components.
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  /// A 2D point at a depth.
  constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
  /// The point without its depth.
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vec3&) const = default;
};

/// Colour with components in [0, 1].
struct Color {
  /// Red, green, blue and opacity.
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  constexpr bool operator==(const Color&) const = default;
};

/// Axis-aligned box in world units.
struct Bounds {
  /// Lower left and upper right corners.
  Vec2 min;
  Vec2 max;
  /// Middle of the box.
  [[nodiscard]] constexpr Vec2 center() const { return (min + max) * 0.5f; }
  /// Width and height.
  [[nodiscard]] constexpr Vec2 size() const { return max - min; }
  /// True when p lies inside or on the edge.
  [[nodiscard]] constexpr bool contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

/// Pi, in float.
inline constexpr float kPi = 3.14159265358979323846f;
/// Degrees to radians: multiply by it.
inline constexpr float kDeg2Rad = kPi / 180.0f;
/// Radians to degrees: multiply by it.
inline constexpr float kRad2Deg = 180.0f / kPi;

/// Rotates v by deg degrees counter-clockwise.
inline Vec2 rotate(Vec2 v, float deg) {
  float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
