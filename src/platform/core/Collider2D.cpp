/*
 * Tests a touch by taking the world point into the object's local space and asking the shape
 * there, so the shapes need not know how the object is placed. Box and polygon subtract the offset
 * first.
 */
#include "platform/core/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace cakery {

bool Collider2D::ContainsWorldPoint(Vec3 world) const {
  Mat4 toLocal = transform().WorldToLocal();
  // Project along the view axis: the touch lands on the object's plane whatever its depth.
  Vec3 onPlane{world.x, world.y, transform().position().z};
  Vec3 local = toLocal.TransformPoint(onPlane);
  return ContainsLocalPoint(local.xy());
}

Vec3 Collider2D::WorldCenter() const {
  Vec2 c = LocalCenter();
  return transform().TransformPoint({c.x, c.y, 0});
}

bool BoxCollider2D::ContainsLocalPoint(Vec2 local) const {
  Vec2 d = local - offset;
  // Points on the border count as inside.
  return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f;
}

bool PolygonCollider2D::ContainsLocalPoint(Vec2 local) const {
  Vec2 p = local - offset;
  bool inside = false;
  // Even-odd rule: each edge crossed by a ray from p towards +x flips the answer.
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 &a = points[i], &b = points[j];
    // The first test rules out horizontal edges, so the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

Vec2 PolygonCollider2D::LocalCenter() const {
  // Avoids dividing by a count of zero below.
  if (points.empty()) return offset;
  Vec2 sum;
  for (Vec2 p : points) sum = sum + p;
  return offset + sum * (1.0f / static_cast<float>(points.size()));
}

}  // namespace cakery
