/*
 * Each frame ages the particles already in the air, then adds those that have come due, so a
 * streamed particle first shows at its origin with age zero. The fraction left over is carried
 * between frames, which ties the number thrown to elapsed time rather than to the frame rate.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cakery {

namespace {
// Sums of 1/60 s frames land a hair short of whole seconds; this keeps 20 per second at 20 after one second.
constexpr double kCountEpsilon = 1e-6;
constexpr float kAgeEpsilon = 1e-5f;
}  // namespace

// Restarts the count and the run time without clearing live particles. Marking the start as
// checked keeps the first Animate from playing again.
void ParticleEmitter::Play() {
  playing_ = true;
  startChecked_ = true;
  emitted_ = 0;
  playedFor_ = 0;
  Emit(burst);
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Animate(double deltaTime) {
  if (!startChecked_) {
    startChecked_ = true;
    if (playOnStart) Play();
  }
  AgeParticles(deltaTime);
  if (!playing_) return;
  emitted_ += EmittingTime(deltaTime) * std::max(0.0f, rate);
  // At 20 per second a 1/60 s frame adds a third, so the third frame reaches about 1 and throws
  // one particle.
  int due = static_cast<int>(std::floor(emitted_ + kCountEpsilon));
  // The epsilon can round up, which would leave a hair below zero here.
  emitted_ = std::max(0.0, emitted_ - due);
  Emit(due);
}

Random& ParticleEmitter::Rng() {
  Engine* running = engine();
  return running ? running->random : fallback_;
}

// The part of this frame spent emitting; a one-shot run stops once its duration is used up.
double ParticleEmitter::EmittingTime(double deltaTime) {
  if (loop) return deltaTime;
  double left = std::max(0.0, static_cast<double>(duration) - playedFor_);
  playedFor_ += deltaTime;
  // The last frame still emits its share: with duration 1 and 0.9 s played, a 0.25 s frame returns
  // 0.1.
  if (playedFor_ + kCountEpsilon >= duration) playing_ = false;
  return std::min(deltaTime, left);
}

void ParticleEmitter::Emit(int count) {
  if (count <= 0) return;
  Vec3 origin = transform().position();
  Random& rng = Rng();
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Particle p;
    float angle = (direction + rng.Range(-spread, spread)) * kDegToRad;
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.lifetime = lifetime;
    p.size = size;
    p.rotation = rng.Range(0.0f, 360.0f);
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleEmitter::AgeParticles(double deltaTime) {
  float dt = static_cast<float>(deltaTime);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.color = Lerp(startColor, endColor, p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age + kAgeEpsilon >= p.lifetime; });
}

}  // namespace cakery
