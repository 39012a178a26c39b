/*
 * Runs emitters in a stepped engine and compares their live particles with what rate, duration,
 * lifetime and gravity predict. Play throws the burst at once; frames then age the particles, move
 * them and add new ones, and Stop ends only the adding. Times are given as counts of 1/60 s
 * frames, so the number of particles can be checked exactly. The seeded runs each build an engine
 * of their own, so that nothing but the seed differs between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/particles/ParticleEmitter.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// A shaker of sugar above the bowl at (1, 2), throwing upwards within 45 degrees.
class ParticleEmitterTest : public testing::EngineFixture {
 protected:
  // The zero rate leaves the burst as the only source, so its twelve particles can be followed by
  // index.
  ParticleEmitterTest() {
    OpenEmptyScene();
    GameObject& shaker = engine.CreateObject("Shaker");
    shaker.transform.localPosition = {1, 2, 0};
    emitter = &shaker.AddComponent<ParticleEmitter>();
    emitter->rate = 0;
    emitter->burst = 12;
    emitter->speed = 3;
    emitter->spread = 45;
    emitter->gravity = 9.8f;
    emitter->lifetime = 1;
    emitter->startColor = {1, 1, 1, 1};
    emitter->endColor = {1, 0, 0, 0};
    Frames(1);
  }

  ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, ABurstFallsUnderGravityAndDiesAfterItsLifetime) {
  emitter->Play();
  // Taken as a copy, since the emitter's own particles change as frames pass, while half below
  // refers to the live ones.
  const std::vector<ParticleEmitter::Particle> start = emitter->Particles();
  ASSERT_EQ(start.size(), 12u);
  for (const auto& p : start) {
    EXPECT_EQ(p.position, (Vec3{1, 2, 0})) << "thrown from the object's world position";
    EXPECT_NEAR(p.velocity.Length(), 3, 1e-4f);
    float angle = std::atan2(p.velocity.y, p.velocity.x) * kRadToDeg;
    EXPECT_GE(angle, 45 - 1e-3f);
    EXPECT_LE(angle, 135 + 1e-3f);
  }

  Frames(30);  // 0.5 s
  const auto& half = emitter->Particles();
  ASSERT_EQ(half.size(), 12u) << "rate 0 adds none after the burst";
  for (size_t i = 0; i < half.size(); ++i) {
    const auto& p0 = start[i];
    const auto& p = half[i];
    EXPECT_NEAR(p.velocity.x, p0.velocity.x, 1e-4f);
    EXPECT_NEAR(p.velocity.y, p0.velocity.y - 9.8f * 0.5f, 1e-3f) << "gravity pulls downwards";
    // Gravity takes 9.8 * 0.25 / 2 = 1.225 off the straight path. Adding up steps of 1/60 s strays
    // from this by about 9.8 * 0.5 / 60 / 2 = 0.04.
    float thrown = p0.position.y + p0.velocity.y * 0.5f - 0.5f * 9.8f * 0.25f;
    EXPECT_NEAR(p.position.y, thrown, 0.05f) << "within one step's error of the thrown path";
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f) << "halfway from the start colour to the end colour";
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  }

  // 59 frames in all make an age just under 1; the frame after reaches it.
  Frames(29);
  EXPECT_EQ(emitter->Particles().size(), 12u) << "alive just short of their lifetime";
  Frames(1);
  EXPECT_TRUE(emitter->Particles().empty()) << "gone once their lifetime is up";
}

TEST_F(ParticleEmitterTest, EmitsAtItsRateForItsDurationAndStopLetsParticlesFinish) {
  emitter->burst = 0;
  emitter->rate = 20;
  emitter->lifetime = 5;
  emitter->loop = false;
  emitter->duration = 0.5f;
  emitter->Play();
  // A quarter of a second at 20 per second gives 5. The long lifetime keeps any from dying, so the
  // later count of 10 is all that 0.5 s of emitting threw.
  Frames(15);
  EXPECT_EQ(emitter->Particles().size(), 5u);
  EXPECT_TRUE(emitter->IsPlaying());
  Frames(45);
  EXPECT_EQ(emitter->Particles().size(), 10u) << "a one-shot run emits for its duration only";
  EXPECT_FALSE(emitter->IsPlaying());

  auto& flour = engine.CreateObject("Sieve").AddComponent<ParticleEmitter>();
  flour.rate = 20;
  flour.lifetime = 0.5f;
  flour.Play();
  Frames(60);
  EXPECT_TRUE(flour.IsPlaying()) << "a looping run goes on past its duration";
  EXPECT_EQ(flour.Particles().size(), 10u) << "a steady stream holds rate x lifetime in the air";
  flour.Stop();
  EXPECT_FALSE(flour.IsPlaying());
  // After 0.25 s the older half of the ten have passed their 0.5 s, leaving 5.
  Frames(15);
  EXPECT_EQ(flour.Particles().size(), 5u) << "none are added, and those in the air live on";
  Frames(15);
  EXPECT_TRUE(flour.Particles().empty());
}

TEST_F(ParticleEmitterTest, PlayOnStartThrowsItsBurstOnTheFirstFrame) {
  GameObject& popper = engine.CreateObject("Popper");
  auto& confetti = popper.AddComponent<ParticleEmitter>();
  confetti.burst = 7;
  confetti.rate = 0;
  confetti.playOnStart = true;
  EXPECT_TRUE(confetti.Particles().empty());
  Frames(1);
  EXPECT_EQ(confetti.Particles().size(), 7u);
  EXPECT_TRUE(confetti.IsPlaying());
}

// Everything a particle carries, after a second of a stream with a burst, from an engine with this seed.
std::vector<ParticleEmitter::Particle> RunSeeded(uint64_t seed) {
  Engine engine;
  // Seeded before the scene exists, so that nothing in it can draw from the generator first.
  engine.random.Seed(seed);
  engine.OpenScene(std::make_unique<Scene>("Seeded"));
  auto& emitter = engine.CreateObject("Sprinkles").AddComponent<ParticleEmitter>();
  emitter.burst = 20;
  emitter.rate = 30;
  emitter.spread = 180;
  emitter.gravity = 4;
  emitter.lifetime = 2;
  emitter.playOnStart = true;
  for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60);
  return emitter.Particles();
}

// Compares exactly and in order, with no tolerance; unequal sizes are turned down first so that
// the index stays valid in both.
bool Same(const std::vector<ParticleEmitter::Particle>& a, const std::vector<ParticleEmitter::Particle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i].position == b[i].position && a[i].velocity == b[i].velocity && a[i].rotation == b[i].rotation &&
          a[i].age == b[i].age && a[i].color == b[i].color))
      return false;
  return true;
}

TEST(ParticleSeedTest, TheSameSeedThrowsTheSameParticlesAndAnotherSeedDoesNot) {
  auto first = RunSeeded(42);
  auto again = RunSeeded(42);
  auto other = RunSeeded(43);
  // 59 frames at 30 per second come to 29.5, and only whole particles are thrown. None of them has
  // died yet, as the lifetime is 2.
  ASSERT_EQ(first.size(), 20u + 29u) << "the burst and 59 frames of 30 per second";
  EXPECT_TRUE(Same(first, again));
  EXPECT_FALSE(Same(first, other)) << "directions come from the engine's seeded generator";
}

}  // namespace
}  // namespace cakery
