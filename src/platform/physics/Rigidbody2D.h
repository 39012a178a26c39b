#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

template <class T>
class ClassBuilder;
struct PhysicsBody;

// Static bodies never move, kinematic ones move only as told, dynamic ones answer to gravity and contacts.
enum class BodyType { Static, Kinematic, Dynamic };

// A 2D rigid body: the physics world moves its object, with the colliders on it and below it, each fixed step.
// Settings take effect at the next fixed step; velocities and impulses act on the live body at once.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D() : Component(Role::Rigidbody) {}
  BodyType bodyType() const { return bodyType_; }
  // Switches the kind of body at the next step; a kinematic body made dynamic keeps its velocity and starts to fall.
  void SetBodyType(BodyType type) { bodyType_ = type; }
  float gravityScale() const { return gravityScale_; }
  // Multiplies the world's gravity for this body; 0 floats.
  void SetGravityScale(float scale) { gravityScale_ = scale; }
  float mass() const { return mass_; }
  // Total mass in kg spread over the body's colliders; 0 or less gives each collider a density of 1 per square unit.
  void SetMass(float kilograms) { mass_ = kilograms; }
  bool freezeRotation() const { return freezeRotation_; }
  // A frozen body keeps its angle whatever hits it.
  void SetFreezeRotation(bool frozen) { freezeRotation_ = frozen; }
  bool simulated() const { return simulated_; }
  // A body that is not simulated (or a disabled component) neither moves nor collides.
  void SetSimulated(bool on) { simulated_ = on; }

  // World units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 unitsPerSecond);
  // Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Pushes the centre of mass during the next fixed step (newtons); dynamic bodies only.
  void AddForce(Vec2 force);
  // Changes the velocity now by impulse / mass; dynamic bodies only.
  void AddImpulse(Vec2 impulse);
  // Turns during the next fixed step (newton metres); dynamic bodies only.
  void AddTorque(float torque);
  // Changes the angular velocity now by impulse / rotational inertia (radians per second); dynamic bodies only.
  void AddAngularImpulse(float impulse);

  // Whether the physics world holds a body for this component right now.
  bool HasBody() const { return body_ != nullptr; }

  static void Describe(ClassBuilder<Rigidbody2D>& builder);

 private:
  friend class BodyTable;
  // The world made a body for this component: it takes the velocities and pushes given so far.
  void Attach(PhysicsBody& body);
  // The world removed the body: its motion is kept for when the object comes back.
  void Detach();

  BodyType bodyType_ = BodyType::Dynamic;
  float gravityScale_ = 1;
  float mass_ = 1;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  Vec2 velocity_;
  float angularVelocity_ = 0;  // degrees per second
  Vec2 pendingForce_;
  Vec2 pendingImpulse_;
  float pendingTorque_ = 0;
  float pendingAngularImpulse_ = 0;
  PhysicsBody* body_ = nullptr;
};

}  // namespace cakery
