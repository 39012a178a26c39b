#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Collider2D.h"
#include "platform/core/Script.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace cakery::testing {

// Writes down every contact its object hears, as "collision:Other" or "trigger:Other".
class ContactLog : public Script {
 public:
  std::vector<std::string> heard;
  std::function<void(const Collision2D&)> onContact;

  void OnCollisionEnter2D(const Collision2D& c) override { Note("collision:", c); }
  void OnTriggerEnter2D(const Collision2D& c) override { Note("trigger:", c); }

 private:
  void Note(const std::string& kind, const Collision2D& c) {
    heard.push_back(kind + c.otherName);
    EXPECT_TRUE(c.other && c.other->name == c.otherName) << "the other object and its name disagree";
    if (onContact) onContact(c);
  }
};

// An empty running scene with helpers for boxes that listen to their contacts.
class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsFixture() { OpenEmptyScene(); }

  // A box collider that listens to its contacts; with no rigid body it is a static body of its own.
  GameObject& Solid(const std::string& name, Vec3 position, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, parent);
    o.transform.localPosition = position;
    o.AddComponent<BoxCollider2D>().size = size;
    o.AddComponent<ContactLog>();
    return o;
  }
  // A half-unit box on a rigid body.
  GameObject& Piece(const std::string& name, Vec3 position, BodyType type = BodyType::Dynamic) {
    GameObject& o = Solid(name, position, {0.5f, 0.5f});
    o.AddComponent<Rigidbody2D>().SetBodyType(type);
    return o;
  }
  // A wide floor whose top is at y = 0.5.
  GameObject& Floor() { return Solid("Floor", {0, 0, 0}, {20, 1}); }

  static std::vector<std::string>& Heard(GameObject& o) { return o.GetComponent<ContactLog>()->heard; }
  static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
  static Vec3 At(GameObject& o) { return o.transform.position(); }

  // A half-unit box resting on a top at this height has its centre a quarter unit above it (Box2D keeps a
  // skin of about a centimetre between shapes).
  static constexpr float kRestTolerance = 0.03f;
};

}  // namespace cakery::testing
