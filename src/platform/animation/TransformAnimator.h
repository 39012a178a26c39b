#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/FieldTraits.h"

namespace cakery {

// Keyframed tracks that move, turn and stretch child objects ("bones" shaping cream and fondant).
class TransformAnimator : public Component {
 public:
  struct Key {
    float time = 0;  // seconds into the clip
    Vec3 value;      // a single-coordinate track uses x
  };
  struct Track {
    std::string path;       // child path below the animator's object; empty drives the object itself
    std::string property;   // localPosition, localEulerAngles, localScale, or one coordinate: "localScale.x"
    std::vector<Key> keys;  // in time order
    bool smooth = false;    // smooth step between keys instead of straight lines
  };

  std::vector<Track> tracks;
  float length = 0;          // clip seconds; 0 runs to the last key
  bool loop = false;         // false: holds the end
  bool playOnEnable = true;  // enabling runs it, from the start the first time, else from where it was
  Event OnFinished;          // raised once when a non-looping clip reaches its end

  // Whether a track property names something this animator can drive ("position.y" means "localPosition.y").
  static bool IsKnownProperty(const std::string& property);
  // How many numbers each key of this property holds: 1 for a coordinate, 3 for a vector, 0 when unknown.
  static int ValuesPerKey(const std::string& property);

  // Runs from the start of the clip.
  void Play();
  // Halts where it is.
  void Stop();
  // Jumps to clip time t seconds and poses every bone there.
  void Sample(double t);
  bool IsPlaying() const { return playing_; }
  bool IsFinished() const { return finished_; }
  // Clip time over clip length, 0 to 1 (0 for an empty clip).
  float normalizedTime() const;
  // The clip's length in seconds: length, or the last key's time when length is 0.
  double ClipLength() const;

  void Animate(double deltaTime) override;

 protected:
  void OnEnabledChanged(bool nowActive) override;

 private:
  void ApplyTrack(const Track& track, double t);

  double time_ = 0;
  bool playing_ = false;
  bool finished_ = false;
  bool everEnabled_ = false;
  std::vector<std::string> warnedPaths_;
};

// Scene files write a track as {"path": "Bone1", "property": "localScale", "smooth": true,
// "keys": [[0, [1, 1, 1]], [0.5, [1.2, 0.8, 1]]]}; a coordinate track's keys are [time, value].
template <>
struct FieldTraits<TransformAnimator::Track> : PlainField<TransformAnimator::Track> {
  static const char* Name() { return "transform track"; }
  static void Bind(TransformAnimator::Track& f, const nlohmann::json& v, BindContext& ctx);
};

}  // namespace cakery
