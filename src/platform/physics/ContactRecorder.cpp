/*
 * Turns the touches Box2D reports between single fixtures into one report per pair of colliders.
 * Begins and ends move a count kept per pair, and only the rise from zero queues a report with
 * both sides. Take hands over the queue and leaves it empty.
 */
#include "platform/physics/ContactRecorder.h"

#include <utility>

#include "platform/physics/ColliderFixtures.h"

namespace cakery {

namespace {
ContactSide SideOf(b2Fixture& fixture) {
  auto* record = reinterpret_cast<const ColliderFixtures*>(fixture.GetUserData().pointer);
  GameObject* object = record->object.Get();
  return {record->object, record->bodyObject, object ? object->name : std::string()};
}
}  // namespace

ContactRecorder::Pair ContactRecorder::PairOf(b2Contact& contact) {
  std::uintptr_t a = contact.GetFixtureA()->GetUserData().pointer;
  std::uintptr_t b = contact.GetFixtureB()->GetUserData().pointer;
  // Ordered by value, so either fixture order finds the same count.
  return a < b ? Pair{a, b} : Pair{b, a};
}

void ContactRecorder::BeginContact(b2Contact* contact) {
  // Three touching pieces count up to 3 but report once, when the old count was 0.
  if (touching_[PairOf(*contact)]++ > 0) return;
  b2Fixture& a = *contact->GetFixtureA();
  b2Fixture& b = *contact->GetFixtureB();
  begun_.push_back({SideOf(a), SideOf(b), a.IsSensor() || b.IsSensor()});
}

// Box2D also ends the touching contacts of fixtures and bodies it destroys, so the counts never go stale.
void ContactRecorder::EndContact(b2Contact* contact) {
  auto it = touching_.find(PairOf(*contact));
  if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

std::vector<ContactBegin> ContactRecorder::Take() { return std::exchange(begun_, {}); }

}  // namespace cakery
