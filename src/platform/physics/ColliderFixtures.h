#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "platform/core/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PlacementWatch.h"

namespace cakery {

struct PhysicsBody;

// A collider's outline as it sits on its body, in the body's frame, and whether it only senses.
struct ColliderShape {
  std::vector<Vec2> outline;
  bool isTrigger = false;
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// The Box2D fixtures one enabled collider has on its body.
struct ColliderFixtures {
  const Collider2D* key = nullptr;  // the collider, for lookups after it is gone
  Ref<Collider2D> collider;
  const BoxCollider2D* box = nullptr;  // the collider as the kind it is, looked up once
  const PolygonCollider2D* polygon = nullptr;
  Ref<GameObject> object;      // the collider's object
  Ref<GameObject> bodyObject;  // the rigid body's object; empty for a lone static collider
  PhysicsBody* owner = nullptr;
  std::vector<b2Fixture*> fixtures;
  ColliderShape shape;
  // What shape was worked out from: the collider's own outline and the placements from it up to the top.
  ColliderShape source;
  PlacementWatch placed;
  bool seen = false;
};

}  // namespace cakery
