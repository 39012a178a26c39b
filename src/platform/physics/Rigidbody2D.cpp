/*
 * Keeps a rigid body's motion whether or not a Box2D body exists for it. While one is attached,
 * velocities are read from it and pushes go straight to it; otherwise they rest in the component's
 * own fields. Attach hands those fields to a new body and Detach copies the velocities back, so
 * motion survives a body being removed and made again.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsClasses.h"

namespace cakery {

namespace {
b2Vec2 ToBox2D(Vec2 v) { return {v.x, v.y}; }
}  // namespace

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 unitsPerSecond) {
  // Stored even with a live body, though the getter then reads Box2D, whose value changes with
  // gravity and contacts.
  velocity_ = unitsPerSecond;
  if (body_) body_->body->SetLinearVelocity(ToBox2D(unitsPerSecond));
}

float Rigidbody2D::angularVelocity() const {
  // Box2D works in radians per second, this component in degrees: a live value of pi reads as 180.
  return body_ ? body_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  // Box2D would still turn a body of fixed rotation that is told to spin.
  if (body_ && !body_->body->IsFixedRotation()) body_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (body_)
    body_->body->ApplyForceToCenter(ToBox2D(force), true);
  else
    pendingForce_ = pendingForce_ + force;
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (body_)
    body_->body->ApplyLinearImpulseToCenter(ToBox2D(impulse), true);
  else
    pendingImpulse_ = pendingImpulse_ + impulse;
}

void Rigidbody2D::AddTorque(float torque) {
  if (body_)
    body_->body->ApplyTorque(torque, true);
  else
    pendingTorque_ += torque;
}

void Rigidbody2D::AddAngularImpulse(float impulse) {
  if (body_)
    body_->body->ApplyAngularImpulse(impulse, true);
  else
    pendingAngularImpulse_ += impulse;
}

void Rigidbody2D::Attach(PhysicsBody& body) {
  // Set first, because the setters and pushes below reach Box2D only through this pointer.
  body_ = &body;
  SetVelocity(velocity_);
  SetAngularVelocity(angularVelocity_);
  // Pushes given before the body existed act now that it has its mass.
  if (pendingForce_ != Vec2{}) AddForce(pendingForce_);
  if (pendingImpulse_ != Vec2{}) AddImpulse(pendingImpulse_);
  if (pendingTorque_ != 0) AddTorque(pendingTorque_);
  if (pendingAngularImpulse_ != 0) AddAngularImpulse(pendingAngularImpulse_);
  // Cleared once handed over, or a later Attach would apply the same pushes again.
  pendingForce_ = pendingImpulse_ = {};
  pendingTorque_ = pendingAngularImpulse_ = 0;
}

void Rigidbody2D::Detach() {
  if (!body_) return;
  // Both getters must run before the pointer is cleared; after that they would return the old
  // stored values.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  body_ = nullptr;
}

void Rigidbody2D::Describe(ClassBuilder<Rigidbody2D>& builder) {
  builder.Field("bodyType", &Rigidbody2D::bodyType_)
      .Field("gravityScale", &Rigidbody2D::gravityScale_)
      .Field("mass", &Rigidbody2D::mass_)
      .Field("angularVelocity", &Rigidbody2D::angularVelocity_)
      .Field("velocity", &Rigidbody2D::velocity_)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation_)
      .Field("simulated", &Rigidbody2D::simulated_)
      .Handler("SetBodyType", &Rigidbody2D::SetBodyType)
      .Handler("SetSimulated", &Rigidbody2D::SetSimulated);
}

}  // namespace cakery
