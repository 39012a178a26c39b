#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Script.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/ContactRecorder.h"

namespace cakery {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

void Notify(GameObject* target, const Collision2D& collision, bool trigger) {
  if (!target || !target->activeInHierarchy()) return;
  // Handlers may disable, add or destroy scripts; hold them by checked handles.
  std::vector<Ref<Script>> scripts;
  for (Script* script : target->GetComponents<Script>()) scripts.emplace_back(script);
  for (const Ref<Script>& ref : scripts) {
    Script* script = ref.Get();
    if (!script || !script->IsActiveAndEnabled()) continue;
    if (trigger)
      script->OnTriggerEnter2D(collision);
    else
      script->OnCollisionEnter2D(collision);
  }
}

// The collider's object hears of it, and its rigid body's object too when that is another one.
void NotifySide(const ContactSide& self, const ContactSide& other, bool trigger) {
  Collision2D collision{other.name, other.object.Get()};
  GameObject* object = self.object.Get();
  Notify(object, collision, trigger);
  if (GameObject* body = self.bodyObject.Get(); body && body != object) Notify(body, collision, trigger);
}
}  // namespace

struct PhysicsWorld::Impl {
  ContactRecorder recorder;  // outlives the world that calls it
  b2World world{b2Vec2(0, -9.81f)};
  BodyTable table{world};
  double accumulator = 0;
  long steps = 0;

  Impl() { world.SetContactListener(&recorder); }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(double deltaTime) {
  Impl& w = *impl_;
  double fixed = engine_.time.fixedDeltaTime;
  w.accumulator += deltaTime;
  int taken = 0;
  for (; fixed > 0 && taken < kMaxStepsPerFrame && w.accumulator + Time::kEpsilon >= fixed; ++taken) {
    w.accumulator -= fixed;
    FixedStep(fixed);
  }
  if (taken == kMaxStepsPerFrame && w.accumulator >= fixed) w.accumulator = std::fmod(w.accumulator, fixed);
  // Without a step this frame, bodies still follow the scene, so none outlives its object.
  if (taken == 0) w.table.Sync(engine_.frameLists().Bodies());
}

void PhysicsWorld::FixedStep(double seconds) {
  Impl& w = *impl_;
  w.table.Sync(engine_.frameLists().Bodies());
  w.world.Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
  w.table.WriteBack();
  ++w.steps;
  // Box2D is done with this step, so handlers may change bodies and objects freely.
  for (const ContactBegin& contact : w.recorder.Take()) {
    NotifySide(contact.a, contact.b, contact.trigger);
    NotifySide(contact.b, contact.a, contact.trigger);
  }
}

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 unitsPerSecondSquared) {
  impl_->world.SetGravity({unitsPerSecondSquared.x, unitsPerSecondSquared.y});
  // Resting bodies sleep through a change of gravity unless woken.
  for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext())
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
}

int PhysicsWorld::BodyCount() const { return impl_->table.BodyCount(); }

long PhysicsWorld::StepCount() const { return impl_->steps; }

}  // namespace cakery
