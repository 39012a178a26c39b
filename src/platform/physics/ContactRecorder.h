#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace cakery {

// One side of a contact that began: the collider's object and, when different, its rigid body's object.
struct ContactSide {
  Ref<GameObject> object;
  Ref<GameObject> bodyObject;
  std::string name;
};

struct ContactBegin {
  ContactSide a, b;
  bool trigger = false;
};

// Notes each pair of colliders that starts to touch during a step, so that scripts hear of it once Box2D is done.
// A collider split into several convex pieces still begins touching another only once.
class ContactRecorder : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // The pairs that began since the last call, in the order Box2D found them.
  std::vector<ContactBegin> Take();

 private:
  using Pair = std::pair<std::uintptr_t, std::uintptr_t>;
  static Pair PairOf(b2Contact& contact);

  std::map<Pair, int> touching_;  // touching piece contacts per pair of colliders; looked up, never iterated
  std::vector<ContactBegin> begun_;
};

}  // namespace cakery
