/*
 * Builds, combines and inverts rotations and affine matrices, and reads Euler angles back from a
 * quaternion. Products apply the right-hand operand first, which is what gives FromEuler its Z, X,
 * Y order. The quaternion code expects unit length and never normalises.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace cakery {

// The axis must have unit length. Half the angle is stored: 180 degrees about Y gives y = 1 and w
// = 0, up to rounding.
Quat Quat::AxisAngle(Vec3 axis, float degrees) {
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::FromEuler(Vec3 d) {
  return AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::ToEuler() const {
  // Inverse of Y * X * Z: read the angles off the rotation matrix.
  float m12 = 2 * (y * z - w * x);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  Vec3 e;
  e.x = std::asin(sx) * kRadToDeg;
  if (std::abs(sx) < 0.99999f) {
    e.y = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRadToDeg;
    e.z = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRadToDeg;
  } else {
    // With X at 90 or -90 degrees, Y and Z turn about the same line, so Y takes the whole turn:
    // (90, 30, 10) comes back as about (90, 20, 0), the same rotation.
    e.y = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kRadToDeg;
    e.z = 0;
  }
  return e;
}

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Mat4 Mat4::Trs(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  // Each column is a rotated axis times its own scale, so scale acts before rotation.
  Vec3 cols[3] = {r.Rotate({1, 0, 0}) * s.x, r.Rotate({0, 1, 0}) * s.y, r.Rotate({0, 0, 1}) * s.z};
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) out.at(row, c) = cols[c][row];
  out.at(0, 3) = t.x;
  out.at(1, 3) = t.y;
  out.at(2, 3) = t.z;
  return out;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
      out.at(r, c) = sum;
    }
  return out;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::Inverse() const {
  // General 3x3 inverse of the linear part; a zero scale leaves a zero matrix instead of infinities.
  float a = at(0, 0), b = at(0, 1), c = at(0, 2), d = at(1, 0), e = at(1, 1), f = at(1, 2), g = at(2, 0),
        h = at(2, 1), i = at(2, 2);
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 out;
  // The determinant shrinks with the cube of a uniform scale: 0.00005 gives about 1.25e-13 and
  // already counts as zero.
  if (std::abs(det) < 1e-12f) {
    out.m.fill(0);
    out.at(3, 3) = 1;
    return out;
  }
  float inv = 1.0f / det;
  out.at(0, 0) = A * inv;
  out.at(0, 1) = -(b * i - c * h) * inv;
  out.at(0, 2) = (b * f - c * e) * inv;
  out.at(1, 0) = B * inv;
  out.at(1, 1) = (a * i - c * g) * inv;
  out.at(1, 2) = -(a * f - c * d) * inv;
  out.at(2, 0) = C * inv;
  out.at(2, 1) = -(a * h - b * g) * inv;
  out.at(2, 2) = (a * e - b * d) * inv;
  // Undoes the translation in the inverted frame: scale 2 with offset 6 gives scale 0.5 with
  // offset -3.
  Vec3 t = out.TransformVector({at(0, 3), at(1, 3), at(2, 3)});
  out.at(0, 3) = -t.x;
  out.at(1, 3) = -t.y;
  out.at(2, 3) = -t.z;
  return out;
}

float WrapDegrees(float degrees) {
  // fmod keeps the sign, leaving a value between -360 and 360, so one correction is enough: 270
  // becomes -90, and -180 becomes 180.
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace cakery
