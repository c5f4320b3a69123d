/*
 * Float aggregates with constexpr componentwise sum, difference and scaling, enough to blend as a
 * + (b - a) * t.
 */
#pragma once

namespace engine {

// Plain 2D and 3D vectors (positions, sizes, scales), tweened component-wise.
struct Vec2 {
  float x = 0, y = 0;

  // Compares exactly, with no tolerance; a NaN component makes a vector unequal even to itself.
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  bool operator==(const Vec3&) const = default;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

} // namespace engine
