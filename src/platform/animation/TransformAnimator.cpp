/*
 * Poses child objects along keyframed tracks. Animate advances the clip time and passes it to
 * Sample, which clamps it and lets ApplyTrack find each bone, compute the value with ValueAt and
 * write it into the bone's transform. ParseProperty is the single reading of property names,
 * shared by the running code and by Bind, which checks tracks from scene files. Those checks
 * matter later: ValueAt and ClipLength rely on keys being in time order.
 */
#include "platform/animation/TransformAnimator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cakery {

namespace {

enum class Target { None, Position, Rotation, Scale };

struct Property {
  Target target = Target::None;
  int axis = -1;  // -1: the whole vector
};

// Splits at the first dot: "position.y" gives Position with axis 1, "localScale" gives Scale with
// axis -1. An unknown name or coordinate leaves the target None, which callers treat as not
// drivable.
Property ParseProperty(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  Property p;
  if (base == "localPosition" || base == "position")
    p.target = Target::Position;
  else if (base == "localEulerAngles" || base == "eulerAngles" || base == "rotation")
    p.target = Target::Rotation;
  else if (base == "localScale" || base == "scale")
    p.target = Target::Scale;
  if (dot == std::string::npos) return p;
  std::string axis = name.substr(dot + 1);
  // -2 marks a bad coordinate, because -1 already means the whole vector.
  p.axis = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -2;
  if (p.axis == -2) p.target = Target::None;
  return p;
}

Vec3& Slot(Transform& t, Target target) {
  switch (target) {
    case Target::Rotation: return t.localEulerAngles;
    case Target::Scale: return t.localScale;
    default: return t.localPosition;
  }
}

// Needs at least one key, in time order; outside the keys' range the nearest end value holds.
Vec3 ValueAt(const std::vector<TransformAnimator::Key>& keys, double t, bool smooth) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The returns above guarantee that it exists and has one
  // before it, and since it is strictly later the division below cannot be by zero, even where two
  // keys share a time.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](double at, const auto& k) { return at < k.time; });
  auto prev = next - 1;
  float u = static_cast<float>((t - prev->time) / (next->time - prev->time));
  // Eases in and out while keeping 0 and 1 fixed: keys at 0 and 0.5 s with t = 0.125 give u =
  // 0.25, eased to 0.15625.
  if (smooth) u = u * u * (3 - 2 * u);
  return Lerp(prev->value, next->value, u);
}

TransformAnimator::Key BindKey(const nlohmann::json& v, int values, Target target) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number())
    throw BindError("a key is [time, value], got " + JsonKind(v));
  TransformAnimator::Key key;
  key.time = v[0].get<float>();
  const nlohmann::json& value = v[1];
  if (values == 1) {
    if (!value.is_number()) throw BindError("a coordinate key's value is a number, got " + JsonKind(value));
    // The number goes into x whichever axis the track drives; ApplyTrack reads it from there.
    key.value.x = value.get<float>();
    return key;
  }
  if (!value.is_array() || (value.size() != 2 && value.size() != 3))
    throw BindError("a vector key's value is [x, y] or [x, y, z], got " + JsonKind(value));
  // A flat scale keeps depth at 1, as scene transforms do.
  float z = value.size() == 3 ? NumberAt(value, 2, "z") : (target == Target::Scale ? 1.0f : 0.0f);
  key.value = {NumberAt(value, 0, "x"), NumberAt(value, 1, "y"), z};
  return key;
}

}  // namespace

bool TransformAnimator::IsKnownProperty(const std::string& property) {
  return ParseProperty(property).target != Target::None;
}

int TransformAnimator::ValuesPerKey(const std::string& property) {
  Property p = ParseProperty(property);
  if (p.target == Target::None) return 0;
  return p.axis < 0 ? 3 : 1;
}

void TransformAnimator::Play() {
  playing_ = true;
  finished_ = false;
  Sample(0);
}

void TransformAnimator::Stop() { playing_ = false; }

void TransformAnimator::Sample(double t) {
  // ClipLength is never negative, so the clamp's bounds are in order.
  time_ = std::clamp(t, 0.0, ClipLength());
  for (const Track& track : tracks) ApplyTrack(track, time_);
}

float TransformAnimator::normalizedTime() const {
  double clip = ClipLength();
  return clip > 0 ? static_cast<float>(time_ / clip) : 0.0f;
}

double TransformAnimator::ClipLength() const {
  if (length > 0) return length;
  // Tracks ending at 0.5 s and 1.2 s make a clip of 1.2 s.
  double last = 0;
  for (const Track& track : tracks)
    if (!track.keys.empty()) last = std::max(last, static_cast<double>(track.keys.back().time));
  return last;
}

void TransformAnimator::OnEnabledChanged(bool nowActive) {
  if (!nowActive) return;  // not animated while disabled, so it halts where it is
  if (!everEnabled_) {
    everEnabled_ = true;
    if (playOnEnable) Play();
    return;
  }
  if (playOnEnable && !finished_) playing_ = true;
}

void TransformAnimator::Animate(double deltaTime) {
  // A detached animator driven by hand never hears of its enabling.
  if (!everEnabled_) OnEnabledChanged(true);
  if (!playing_) return;
  double clip = ClipLength();
  double t = time_ + deltaTime;
  // As with waits, frame sums that land a hair short of the end count as there.
  bool ended = !loop && t + Time::kEpsilon >= clip;
  // With a clip of 1.5 s, 1.6 wraps to 0.1. An empty clip is left out because fmod by zero gives
  // NaN.
  if (loop && clip > 0) t = std::fmod(t, clip);
  Sample(t);
  if (!ended) return;
  // The end pose is already applied and the flags are set before Invoke, so a listener sees the
  // finished state and may call Play.
  playing_ = false;
  finished_ = true;
  OnFinished.Invoke();
}

void TransformAnimator::ApplyTrack(const Track& track, double t) {
  Property p = ParseProperty(track.property);
  if (track.keys.empty() || p.target == Target::None) return;
  GameObject* bone = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
  if (!bone) {
    // Once per path: a missing bone is a scene mistake, not something to repeat every frame.
    if (std::find(warnedPaths_.begin(), warnedPaths_.end(), track.path) == warnedPaths_.end()) {
      warnedPaths_.push_back(track.path);
      Log::Warning("TransformAnimator on " + gameObject().Path() + " finds no bone \"" + track.path + "\"");
    }
    return;
  }
  Vec3 value = ValueAt(track.keys, t, track.smooth);
  Vec3& slot = Slot(bone->transform, p.target);
  // A coordinate track leaves the other two components alone, so tracks for localScale.x and
  // localScale.y can work side by side.
  if (p.axis < 0)
    slot = value;
  else
    slot[p.axis] = value.x;
}

void FieldTraits<TransformAnimator::Track>::Bind(TransformAnimator::Track& f, const nlohmann::json& v, BindContext&) {
  if (!v.is_object()) throw BindError("expected a track {\"path\", \"property\", \"keys\"}, got " + JsonKind(v));
  static const std::set<std::string> known = {"path", "property", "keys", "smooth"};
  for (auto it = v.begin(); it != v.end(); ++it)
    if (!known.count(it.key())) throw BindError("a track has no setting \"" + it.key() + "\"");
  f = {};
  if (v.contains("path")) {
    if (!v["path"].is_string()) throw BindError("a track's path is a text, got " + JsonKind(v["path"]));
    f.path = v["path"].get<std::string>();
  }
  if (!v.contains("property") || !v["property"].is_string()) throw BindError("a track needs a \"property\" text");
  f.property = v["property"].get<std::string>();
  // The property is read before the keys because it decides whether a key holds one number or a
  // vector.
  int values = TransformAnimator::ValuesPerKey(f.property);
  if (values == 0) throw BindError("a track cannot drive \"" + f.property + "\"");
  if (v.contains("smooth")) {
    if (!v["smooth"].is_boolean()) throw BindError("a track's smooth is a bool, got " + JsonKind(v["smooth"]));
    f.smooth = v["smooth"].get<bool>();
  }
  if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty())
    throw BindError("a track needs a list of keys [[time, value], ...]");
  Target target = ParseProperty(f.property).target;
  for (size_t i = 0; i < v["keys"].size(); ++i) {
    try {
      f.keys.push_back(BindKey(v["keys"][i], values, target));
    } catch (const BindError& e) {
      throw BindError("key " + std::to_string(i) + ": " + e.what());
    }
    // Equal times are allowed and make the value jump at that moment.
    if (i > 0 && f.keys[i].time < f.keys[i - 1].time)
      throw BindError("key " + std::to_string(i) + " is out of time order");
  }
}

}  // namespace cakery
