#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Collider2D.h"
#include "platform/core/FrameLists.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ColliderFixtures.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody2D.h"

namespace cakery {

// Keeps one Box2D body per simulated object and one set of fixtures per enabled collider, in step with the
// object trees. Records live in creation order so that Box2D sees the same calls in the same order every run.
class BodyTable {
 public:
  explicit BodyTable(b2World& world) : world_(world) {}
  ~BodyTable();
  BodyTable(const BodyTable&) = delete;
  BodyTable& operator=(const BodyTable&) = delete;

  // Brings bodies and fixtures in line with the listed objects that are active, in hierarchy order, and moves
  // bodies whose objects were moved by something else; objects that did not move are not read.
  void Sync(const std::vector<FrameLists::BodyPlace>& places);
  // Copies the bodies that moved during the step back into their objects' transforms.
  void WriteBack();
  int BodyCount() const { return static_cast<int>(bodies_.size()); }

 private:
  void Purge();
  static bool Reached(const GameObject& object);
  PhysicsBody* Visit(GameObject& object, PhysicsBody* owner);
  PhysicsBody& Track(GameObject& object, Rigidbody2D* rigidbody);
  PhysicsBody& Create(GameObject& object, Rigidbody2D* rigidbody);
  void ApplySettings(PhysicsBody& record);
  void FollowObject(PhysicsBody& record);
  void ApplyMass(PhysicsBody& record);
  void Fit(Collider2D& collider, PhysicsBody& owner);
  ColliderShape ShapeOf(const ColliderShape& local, const Collider2D& collider, const PhysicsBody& owner) const;
  void Build(ColliderFixtures& record);
  void Drop(ColliderFixtures& record);
  void Forget(ColliderFixtures& record);
  void Destroy(PhysicsBody& record);
  void Sweep();

  b2World& world_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  std::vector<std::unique_ptr<ColliderFixtures>> colliders_;
  std::unordered_map<const GameObject*, PhysicsBody*> bodyByObject_;  // lookups only: never iterated
  std::unordered_map<const Collider2D*, ColliderFixtures*> fixturesByCollider_;
  std::vector<PhysicsBody*> visitOrder_;  // this sync's bodies, parents before children
  ColliderShape scratch_;                 // a collider's own outline this step, before it is known to differ
  std::vector<PhysicsBody*> ownerAt_;     // per listed object: the rigid body its colliders join, if any
};

}  // namespace cakery
