#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace cakery {

// A burst or stream of small sprites (sugar, flour, confetti, sparkles) thrown from its object.
class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vec3 position;  // world units
    Vec3 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    float rotation = 0;  // degrees
    Color color;
  };

  std::string image;          // the particle's picture
  float rate = 20;            // particles per second while playing
  int burst = 0;              // particles thrown at once when play starts
  float speed = 2;            // world units per second
  float spread = 30;          // degrees either side of the direction
  float direction = 90;       // degrees, 90 is up
  float gravity = 0;          // world units per second squared, downwards
  float lifetime = 1;         // seconds
  float size = 0.2f;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  int sortingOrder = 0;
  bool playOnStart = false;
  bool loop = true;           // false: stops emitting after one duration
  float duration = 1;         // seconds of emission when not looping

  void Play();
  // Stops emitting; particles in the air finish their lives.
  void Stop();
  bool IsPlaying() const { return playing_; }
  // The live particles, in world units, for drawing.
  const std::vector<Particle>& Particles() const { return particles_; }

  void Animate(double deltaTime) override;

 private:
  Random& Rng();
  void Emit(int count);
  void AgeParticles(double deltaTime);
  double EmittingTime(double deltaTime);

  std::vector<Particle> particles_;
  Random fallback_{0x5eed};  // a detached emitter still repeats exactly
  bool playing_ = false;
  bool startChecked_ = false;
  double emitted_ = 0;
  double playedFor_ = 0;
};

}  // namespace cakery
