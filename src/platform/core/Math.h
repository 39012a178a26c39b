/*
 * Supplies the small value types that placement and drawing code computes with: vectors, a colour,
 * a rotation and an affine matrix. Vectors carry positions and scales, Quat carries the rotation,
 * and Mat4::Trs combines the three into one placement. Angles cross these interfaces in degrees.
 */
#pragma once

#include <array>
#include <cmath>

namespace cakery {

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this before calling sin or cos: 180 becomes kPi.
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Multiplies component by component, as scales need; it is not a dot product.
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // Compares the floats exactly, so values reached by different arithmetic may differ in the last
  // bits and compare unequal.
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  // There is no range check: any index other than 0 or 1 gives z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// t is not clamped, so overshoot passes through: from 2 to 6, t = 1.5 gives 8.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

inline Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation as a unit quaternion; Euler angles in degrees apply Z first, then X, then Y.
struct Quat {
  // The default is the identity, which rotates nothing.
  float x = 0, y = 0, z = 0, w = 1;

  static Quat AxisAngle(Vec3 axis, float degrees);
  static Quat FromEuler(Vec3 degrees);
  Vec3 ToEuler() const;
  // The conjugate equals the inverse only at unit length, so a quaternion that has drifted must be
  // normalised first.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 Rotate(Vec3 v) const;
  friend Quat operator*(Quat a, Quat b);
};

// Affine placement: translation, rotation and scale composed as T * R * S.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

  static Mat4 Trs(Vec3 t, Quat r, Vec3 s);
  // Columns lie one after another: row 1, column 3 is m[13], the y translation of a T * R * S
  // matrix.
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;
  Mat4 Inverse() const;
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

// Wraps an angle into (-180, 180] so that tweens and comparisons see the short way round.
float WrapDegrees(float degrees);

}  // namespace cakery
