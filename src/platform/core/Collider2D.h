#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

// A touch and contact area on an object, in the object's local units.
class Collider2D : public Component {
 public:
  Collider2D() : Component(Role::Collider) {}
  Vec2 offset;
  bool isTrigger = false;

  // Whether a world point lies inside the area as the object is placed now.
  bool ContainsWorldPoint(Vec3 world) const;
  // The world point a finger aims at to touch this area.
  Vec3 WorldCenter() const;

 protected:
  virtual bool ContainsLocalPoint(Vec2 /*local*/) const { return false; }
  virtual Vec2 LocalCenter() const { return offset; }
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  bool ContainsLocalPoint(Vec2 local) const override;
  Vec2 LocalCenter() const override { return offset; }
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;

 protected:
  bool ContainsLocalPoint(Vec2 local) const override;
  Vec2 LocalCenter() const override;
};

}  // namespace cakery
