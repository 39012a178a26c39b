#pragma once

#include "platform/core/Math.h"

namespace cakery {

class GameObject;

// Local placement of an object relative to its parent; world placement is derived on demand.
class Transform {
 public:
  Vec3 localPosition;
  Vec3 localEulerAngles;  // degrees, applied Z, then X, then Y
  Vec3 localScale{1, 1, 1};

  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Quat localRotation() const { return Quat::FromEuler(localEulerAngles); }
  Mat4 LocalMatrix() const { return Mat4::Trs(localPosition, localRotation(), localScale); }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 worldDegrees) { SetRotation(Quat::FromEuler(worldDegrees)); }
  // World scale, ignoring skew, as the product of the scales up the chain.
  Vec3 lossyScale() const;
  void SetLossyScale(Vec3 world);

  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }

 private:
  GameObject* owner_;
};

}  // namespace cakery
