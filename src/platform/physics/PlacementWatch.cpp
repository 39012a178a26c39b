/*
 * Take records the local position, angles and scale of an object and its ancestors below the root;
 * Unchanged walks that chain again and fails at the first difference.
 */
#include "platform/physics/PlacementWatch.h"

#include <cstring>

#include "platform/core/GameObject.h"

namespace cakery {

namespace {
// Comparing bytes lets a NaN match itself, while 0 against -0 counts as a change.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

bool PlacementWatch::Unchanged(const GameObject& object) const {
  size_t i = 0;
  // The hidden roots place nothing, as Transform::parent() stops below them.
  for (const GameObject* o = &object; o && !o->IsRoot(); o = o->parent(), ++i) {
    if (i == links_.size()) return false;
    const Link& link = links_[i];
    const Transform& t = o->transform;
    if (link.object != o || !SameBits(link.position, t.localPosition) || !SameBits(link.euler, t.localEulerAngles) ||
        !SameBits(link.scale, t.localScale))
      return false;
  }
  // A chain now shorter than recorded, say 2 links against 3, has changed; an empty one never
  // counts as unchanged.
  return i == links_.size() && i > 0;
}

void PlacementWatch::Take(const GameObject& object) {
  links_.clear();
  for (const GameObject* o = &object; o && !o->IsRoot(); o = o->parent())
    links_.push_back({o, o->transform.localPosition, o->transform.localEulerAngles, o->transform.localScale});
}

}  // namespace cakery
