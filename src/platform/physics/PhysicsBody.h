#pragma once

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/PlacementWatch.h"
#include "platform/physics/Rigidbody2D.h"

namespace cakery {

// Where an object stands in the plane: world x and y, and its z rotation in degrees.
struct Pose2D {
  float x = 0, y = 0, degrees = 0;
  friend bool operator==(const Pose2D&, const Pose2D&) = default;
};

// The settings of a body as last handed to Box2D, so that only changes are passed on.
struct BodySettings {
  BodyType type = BodyType::Static;
  float gravityScale = 1;
  float mass = 0;
  bool freezeRotation = false;
  bool enabled = true;
  friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

// One Box2D body and the object it moves; a collider with no rigid body above it gets a static one of its own.
struct PhysicsBody {
  const GameObject* key = nullptr;  // the object, for lookups after it is gone
  Ref<GameObject> object;
  Ref<Rigidbody2D> rigidbody;
  bool hasRigidbody = false;
  b2Body* body = nullptr;
  BodySettings applied;
  Pose2D pose;             // the object's pose when it last met the body
  PlacementWatch placed;   // the placements pose was read from
  b2Vec2 stepStart{0, 0};  // the body's position and angle before the step, to see whether it moved
  float stepStartAngle = 0;
  bool seen = false;
  bool massDirty = true;
};

}  // namespace cakery
