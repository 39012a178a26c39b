/*
 * Derives world placement by walking up the parents on each call, and converts world values back
 * to local ones in the setters. The scene's hidden root counts as no parent, so a top-level
 * object's local values are its world values.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace cakery {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p && !p->IsRoot() ? &p->transform : nullptr;
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = LocalMatrix();
  if (Transform* p = parent()) return p->LocalToWorld() * local;
  return local;
}

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->TransformPoint(localPosition);
  return localPosition;
}

void Transform::SetPosition(Vec3 world) {
  // The parent's inverse matrix turns the world point into the local one that position() maps
  // back.
  localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  Quat local = localRotation();
  if (Transform* p = parent()) return p->rotation() * local;
  return local;
}

void Transform::SetRotation(Quat world) {
  // World is parent times local, so local is the parent's inverse times world; the order matters
  // because rotations do not commute.
  Quat local = parent() ? parent()->rotation().Inverse() * world : world;
  localEulerAngles = local.ToEuler();
}

Vec3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * localScale;
  return localScale;
}

void Transform::SetLossyScale(Vec3 world) {
  Vec3 parentScale = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
  // A parent scale of 0 gives a local scale of 0 instead of dividing by it; otherwise world 3
  // under parent 2 gives 1.5.
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localScale = {divide(world.x, parentScale.x), divide(world.y, parentScale.y), divide(world.z, parentScale.z)};
}

}  // namespace cakery
