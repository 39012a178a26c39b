#include "platform/physics/BodyTable.h"

#include <algorithm>

#include "platform/physics/ConvexPieces.h"

namespace cakery {

namespace {
constexpr float kFriction = 0.4f;

Pose2D ReadPose(const GameObject& object) {
  Vec3 p = object.transform.position();
  return {p.x, p.y, object.transform.eulerAngles().z};
}

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}

BodySettings Wanted(const Rigidbody2D& rigidbody) {
  return {rigidbody.bodyType(), rigidbody.gravityScale(), rigidbody.mass(), rigidbody.freezeRotation(),
          rigidbody.simulated() && rigidbody.enabled()};
}

// From a collider's object to its body's frame: the local placements between them, then the body object's scale.
// The body's own position and angle stay out, so a body that moves does not look like a collider that changed.
Mat4 ToBodyFrame(const GameObject& colliderObject, const GameObject& bodyObject) {
  // For a collider two levels below the body this gives parent local times own local. When both
  // are the same object the loop adds nothing and the scale alone applies.
  Mat4 chain;
  for (const GameObject* o = &colliderObject; o && o != &bodyObject; o = o->parent())
    chain = o->transform.LocalMatrix() * chain;
  Vec3 scale = bodyObject.transform.lossyScale();
  return Mat4::Trs({}, Quat{}, {scale.x, scale.y, 1}) * chain;
}

// The collider's outline in its own object's units, written into out.
void LocalOutline(const ColliderFixtures& record, std::vector<Vec2>& out) {
  out.clear();
  if (const BoxCollider2D* box = record.box) {
    Vec2 h = box->size * 0.5f, o = box->offset;
    out.insert(out.end(),
               {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
  } else if (const PolygonCollider2D* polygon = record.polygon) {
    for (Vec2 p : polygon->points) out.push_back(p + polygon->offset);
  }
}

// Box2D lets resting bodies sleep on when what they touch moves, changes or goes away; wake them and the body.
void Stir(b2Body& body) {
  body.SetAwake(true);
  for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

// Matches by address and keeps the remaining records in creation order. The record is freed here,
// so callers must not touch it afterwards.
template <class T>
void EraseRecord(std::vector<std::unique_ptr<T>>& records, const T& record) {
  std::erase_if(records, [&](const std::unique_ptr<T>& r) { return r.get() == &record; });
}
}  // namespace

// Rigid bodies can outlive the table, so they are detached before their records are freed.
BodyTable::~BodyTable() {
  for (auto& record : bodies_)
    if (Rigidbody2D* rigidbody = record->rigidbody.Get()) rigidbody->Detach();
}

void BodyTable::Sync(const std::vector<FrameLists::BodyPlace>& places) {
  Purge();
  for (auto& record : bodies_) record->seen = false;
  for (auto& record : colliders_) record->seen = false;
  visitOrder_.clear();
  ownerAt_.assign(places.size(), nullptr);
  // Listed objects come parents first, so the rigid body above each one is settled before it.
  for (size_t i = 0; i < places.size(); ++i) {
    const FrameLists::BodyPlace& place = places[i];
    PhysicsBody* above = place.above >= 0 ? ownerAt_[static_cast<size_t>(place.above)] : nullptr;
    if (Reached(*place.object)) ownerAt_[i] = Visit(*place.object, above);
  }
  Sweep();
  for (PhysicsBody* record : visitOrder_) {
    if (record->massDirty) ApplyMass(*record);
    // New bodies take their velocities and pushes only now, with their fixtures and mass in place.
    if (Rigidbody2D* rigidbody = record->rigidbody.Get(); rigidbody && !rigidbody->HasBody())
      rigidbody->Attach(*record);
    record->stepStart = record->body->GetPosition();
    record->stepStartAngle = record->body->GetAngle();
  }
}

// Records whose object, rigid body or collider is gone go first, so that no lookup meets a reused address.
void BodyTable::Purge() {
  // Colliders go before bodies: Drop still needs the owner's body to destroy fixtures on. The
  // index stays put after a removal because the next record slides into its place.
  for (size_t i = 0; i < colliders_.size();) {
    if (colliders_[i]->collider) {
      ++i;
      continue;
    }
    Drop(*colliders_[i]);
    Forget(*colliders_[i]);
  }
  for (size_t i = 0; i < bodies_.size();) {
    PhysicsBody& record = *bodies_[i];
    if (record.object && (!record.hasRigidbody || record.rigidbody))
      ++i;
    else
      Destroy(record);
  }
}

// Inactive objects and those on their way out hold no bodies, nor does anything below them.
bool BodyTable::Reached(const GameObject& object) {
  for (const GameObject* o = &object; o && !o->IsRoot(); o = o->parent())
    if (!o->activeSelf() || o->IsDestroyPending()) return false;
  return true;
}

// The object's rigid body, if it has one, takes over from the one above for its colliders and those below.
PhysicsBody* BodyTable::Visit(GameObject& object, PhysicsBody* owner) {
  Rigidbody2D* rigidbody = nullptr;
  for (const auto& c : object.components())
    if (c->HasRole(Component::Role::Rigidbody) && !c->IsDestroyPending()) {
      rigidbody = static_cast<Rigidbody2D*>(c.get());
      break;
    }
  if (rigidbody) owner = &Track(object, rigidbody);
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (c.HasRole(Component::Role::Collider) && !c.IsDestroyPending() && c.enabled())
      Fit(static_cast<Collider2D&>(c), owner ? *owner : Track(object, nullptr));
  }
  return owner;
}

PhysicsBody& BodyTable::Track(GameObject& object, Rigidbody2D* rigidbody) {
  if (auto it = bodyByObject_.find(&object); it != bodyByObject_.end()) {
    PhysicsBody& record = *it->second;
    if (record.hasRigidbody == (rigidbody != nullptr) && record.rigidbody.Get() == rigidbody) {
      // An object without a rigid body comes here once per collider; this check lists it in the
      // visit order once.
      if (!record.seen) {
        record.seen = true;
        visitOrder_.push_back(&record);
        ApplySettings(record);
        FollowObject(record);
      }
      return record;
    }
    Destroy(record);  // a rigid body came or went: start over with the right kind of body
  }
  PhysicsBody& record = Create(object, rigidbody);
  record.seen = true;
  visitOrder_.push_back(&record);
  return record;
}

PhysicsBody& BodyTable::Create(GameObject& object, Rigidbody2D* rigidbody) {
  auto record = std::make_unique<PhysicsBody>();
  record->key = &object;
  record->object = Ref<GameObject>(object);
  record->rigidbody = Ref<Rigidbody2D>(rigidbody);
  record->hasRigidbody = rigidbody != nullptr;
  record->applied = rigidbody ? Wanted(*rigidbody) : BodySettings{};
  record->pose = ReadPose(object);
  record->placed.Take(object);
  b2BodyDef def;
  def.type = ToBox2D(record->applied.type);
  def.position.Set(record->pose.x, record->pose.y);
  def.angle = record->pose.degrees * kDegToRad;
  def.gravityScale = record->applied.gravityScale;
  def.fixedRotation = record->applied.freezeRotation;
  def.enabled = record->applied.enabled;
  record->body = world_.CreateBody(&def);
  PhysicsBody& out = *record;
  bodies_.push_back(std::move(record));
  bodyByObject_[&object] = &out;
  return out;
}

void BodyTable::ApplySettings(PhysicsBody& record) {
  Rigidbody2D* rigidbody = record.rigidbody.Get();
  if (!rigidbody) return;
  BodySettings want = Wanted(*rigidbody);
  BodySettings& had = record.applied;
  // Box2D recomputes the mass on a change of type or of fixed rotation.
  if (want.type != had.type) record.body->SetType(ToBox2D(want.type));
  if (want.gravityScale != had.gravityScale) record.body->SetGravityScale(want.gravityScale);
  if (want.freezeRotation != had.freezeRotation) record.body->SetFixedRotation(want.freezeRotation);
  if (want.enabled != had.enabled) record.body->SetEnabled(want.enabled);
  if (want.type != had.type || want.freezeRotation != had.freezeRotation || want.mass != had.mass)
    record.massDirty = true;
  if (want != had) Stir(*record.body);
  // This overwrites the settings compared above, so it has to come last.
  had = want;
}

// Scripts and tweens move objects between steps; the body jumps to where its object now is.
void BodyTable::FollowObject(PhysicsBody& record) {
  if (record.placed.Unchanged(*record.object)) return;
  Pose2D now = ReadPose(*record.object);
  record.placed.Take(*record.object);
  if (now == record.pose) return;
  record.body->SetTransform({now.x, now.y}, now.degrees * kDegToRad);
  Stir(*record.body);
  record.pose = now;
}

// Fixtures have density 1, so resetting gives a mass equal to their area, which is then scaled to
// the wanted mass. A 2 by 3 box weighs 6; for a wanted mass of 3 the factor is 0.5 and the inertia
// is halved as well. A wanted mass of zero or less keeps the area mass.
void BodyTable::ApplyMass(PhysicsBody& record) {
  record.massDirty = false;
  if (record.applied.type != BodyType::Dynamic) return;
  record.body->ResetMassData();
  if (record.applied.mass <= 0) return;
  b2MassData data;
  record.body->GetMassData(&data);
  float factor = data.mass > 0 ? record.applied.mass / data.mass : 0;
  data.mass = record.applied.mass;
  data.I *= factor;
  record.body->SetMassData(&data);
}

void BodyTable::Fit(Collider2D& collider, PhysicsBody& owner) {
  ColliderFixtures* record;
  if (auto it = fixturesByCollider_.find(&collider); it != fixturesByCollider_.end()) {
    record = it->second;
  } else {
    auto fresh = std::make_unique<ColliderFixtures>();
    fresh->key = &collider;
    fresh->collider = Ref<Collider2D>(collider);
    fresh->object = Ref<GameObject>(collider.gameObject());
    fresh->box = dynamic_cast<const BoxCollider2D*>(&collider);
    fresh->polygon = dynamic_cast<const PolygonCollider2D*>(&collider);
    record = fresh.get();
    colliders_.push_back(std::move(fresh));
    fixturesByCollider_[&collider] = record;
  }
  record->seen = true;
  LocalOutline(*record, scratch_.outline);
  scratch_.isTrigger = collider.isTrigger;
  // Nothing the shape depends on changed since it was last worked out.
  if (record->owner == &owner && record->source == scratch_ && record->placed.Unchanged(collider.gameObject())) return;
  std::swap(record->source, scratch_);
  record->placed.Take(collider.gameObject());
  ColliderShape shape = ShapeOf(record->source, collider, owner);
  if (record->owner == &owner && record->shape == shape) return;
  Drop(*record);
  record->owner = &owner;
  record->bodyObject = owner.hasRigidbody ? owner.object : Ref<GameObject>();
  record->shape = std::move(shape);
  Build(*record);
}

ColliderShape BodyTable::ShapeOf(const ColliderShape& local, const Collider2D& collider,
                                 const PhysicsBody& owner) const {
  Mat4 toBody = ToBodyFrame(collider.gameObject(), *owner.object);
  std::vector<Vec2> outline;
  for (Vec2 p : local.outline) outline.push_back(toBody.TransformPoint({p.x, p.y, 0}).xy());
  return {std::move(outline), local.isTrigger};
}

void BodyTable::Build(ColliderFixtures& record) {
  for (const std::vector<Vec2>& piece : ConvexPieces(record.shape.outline)) {
    // A piece may have at most b2_maxPolygonVertices corners, the room in this array.
    b2Vec2 corners[b2_maxPolygonVertices];
    for (size_t i = 0; i < piece.size(); ++i) corners[i].Set(piece[i].x, piece[i].y);
    b2PolygonShape polygon;
    // CreateFixture clones the shape, so a local polygon is enough.
    polygon.Set(corners, static_cast<int32>(piece.size()));
    b2FixtureDef def;
    def.shape = &polygon;
    def.density = 1;
    def.friction = kFriction;
    def.isSensor = record.shape.isTrigger;
    // Leads from a fixture back to its record. The record is held by unique_ptr, so its address
    // survives growth of the list.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
    record.fixtures.push_back(record.owner->body->CreateFixture(&def));
  }
  record.owner->massDirty = true;
  Stir(*record.owner->body);
}

void BodyTable::Drop(ColliderFixtures& record) {
  if (record.owner && !record.fixtures.empty()) {
    // Neighbours are found through contacts, which vanish with the fixtures, so waking comes
    // first.
    Stir(*record.owner->body);
    for (b2Fixture* fixture : record.fixtures) record.owner->body->DestroyFixture(fixture);
    record.owner->massDirty = true;
  }
  // Cleared even when there was no owner, leaving a record that Fit can build again or Forget can
  // remove.
  record.fixtures.clear();
  record.owner = nullptr;
  record.shape = {};
}

void BodyTable::Forget(ColliderFixtures& record) {
  if (auto it = fixturesByCollider_.find(record.key); it != fixturesByCollider_.end() && it->second == &record)
    fixturesByCollider_.erase(it);
  EraseRecord(colliders_, record);
}

void BodyTable::Destroy(PhysicsBody& record) {
  // The body takes its fixtures with it; their records fit themselves to a body again when next seen.
  for (auto& collider : colliders_)
    if (collider->owner == &record) {
      collider->fixtures.clear();
      collider->owner = nullptr;
      collider->shape = {};
    }
  if (Rigidbody2D* rigidbody = record.rigidbody.Get()) rigidbody->Detach();
  // Must precede DestroyBody, which removes the contacts that lead to the neighbours.
  Stir(*record.body);
  world_.DestroyBody(record.body);
  if (auto it = bodyByObject_.find(record.key); it != bodyByObject_.end() && it->second == &record)
    bodyByObject_.erase(it);
  // The visit order holds raw pointers, and a body can be replaced in the middle of a walk.
  std::erase(visitOrder_, &record);
  EraseRecord(bodies_, record);
}

void BodyTable::Sweep() {
  for (size_t i = 0; i < colliders_.size();) {
    if (colliders_[i]->seen) {
      ++i;
      continue;
    }
    // A collider can go while its body stays, for example when it is disabled; the body then gets
    // its mass recomputed.
    Drop(*colliders_[i]);
    Forget(*colliders_[i]);
  }
  for (size_t i = 0; i < bodies_.size();) {
    if (bodies_[i]->seen)
      ++i;
    else
      Destroy(*bodies_[i]);
  }
}

void BodyTable::WriteBack() {
  for (PhysicsBody* record : visitOrder_) {
    GameObject* object = record->object.Get();
    if (!object || !record->hasRigidbody || record->applied.type == BodyType::Static || !record->body->IsEnabled())
      continue;
    b2Vec2 p = record->body->GetPosition();
    float angle = record->body->GetAngle();
    bool moved = p != record->stepStart, turned = angle != record->stepStartAngle;
    if (!moved && !turned) continue;
    // Parents come before children in this order, so a child lands where its body is even under a moving parent.
    Transform& t = object->transform;
    if (moved) t.SetPosition({p.x, p.y, t.position().z});
    if (turned) {
      Vec3 euler = t.eulerAngles();
      euler.z = WrapDegrees(angle * kRadToDeg);
      t.SetEulerAngles(euler);
    }
    record->pose = ReadPose(*object);
    record->placed.Take(*object);
    record->stepStart = p;
    record->stepStartAngle = angle;
  }
}

}  // namespace cakery
