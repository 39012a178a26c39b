/*
 * Keeps a shared list of tweens, gives the game weak handles to them and moves them on with each
 * Update. The kill, pause and resume calls, like the frame update itself, go through ForEach,
 * which lets completion callbacks add or kill tweens in the middle of a walk. A finished tween is
 * only marked done at first and leaves the list when an outermost walk ends, so code that reads
 * the list directly has to skip done ones.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"

namespace cakery {

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {}

TweenEngine::~TweenEngine() = default;

TweenHandle TweenEngine::Add(std::shared_ptr<Tween> tween) {
  TweenHandle handle{std::weak_ptr<Tween>(tween)};
  tweens_.push_back(std::move(tween));
  return handle;
}

TweenHandle TweenEngine::MoveLocal(GameObject& target, Vec3 to, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::LocalPosition, target, Tween::Of(to), duration));
}

TweenHandle TweenEngine::MoveWorld(GameObject& target, Vec3 to, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::WorldPosition, target, Tween::Of(to), duration));
}

TweenHandle TweenEngine::MoveLocalX(GameObject& target, float to, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::LocalAxis, target, Tween::Of(to), duration, 0));
}

TweenHandle TweenEngine::MoveLocalY(GameObject& target, float to, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::LocalAxis, target, Tween::Of(to), duration, 1));
}

TweenHandle TweenEngine::MoveLocalZ(GameObject& target, float to, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::LocalAxis, target, Tween::Of(to), duration, 2));
}

TweenHandle TweenEngine::JumpLocal(GameObject& target, Vec3 to, float jumpHeight, int jumps, float duration) {
  auto tween = std::make_shared<Tween>(Tween::Property::Jump, target, Tween::Of(to), duration);
  tween->jumpHeight = jumpHeight;
  // Fewer than one jump is raised to one, since a count of 0 would make the sine in WriteAt zero
  // throughout and flatten the hop.
  tween->jumps = std::max(1, jumps);
  return Add(std::move(tween));
}

TweenHandle TweenEngine::ScaleTo(GameObject& target, float to, float duration) {
  return ScaleTo(target, Vec3{to, to, to}, duration);
}

TweenHandle TweenEngine::ScaleTo(GameObject& target, Vec3 to, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::Scale, target, Tween::Of(to), duration));
}

TweenHandle TweenEngine::RotateLocal(GameObject& target, Vec3 eulerDegrees, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::LocalRotation, target, Tween::Of(eulerDegrees), duration));
}

TweenHandle TweenEngine::RotateWorld(GameObject& target, Vec3 eulerDegrees, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::WorldRotation, target, Tween::Of(eulerDegrees), duration));
}

TweenHandle TweenEngine::Fade(SpriteRenderer& target, float alpha, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::Opacity, target, Tween::Of(alpha), duration));
}

TweenHandle TweenEngine::ColorTo(SpriteRenderer& target, Color to, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::SpriteColor, target, Tween::Of(to), duration));
}

TweenHandle TweenEngine::FillTo(UIImage& target, float fillAmount, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::Fill, target, Tween::Of(fillAmount), duration));
}

TweenHandle TweenEngine::AnchorYTo(RectTransform& target, float y, float duration) {
  return Add(std::make_shared<Tween>(Tween::Property::AnchorY, target, Tween::Of(y), duration));
}

// A target made from a null pointer leaves both fields null and matches no tween, since Targets
// answers false for null.
bool TweenEngine::Matches(const Tween& tween, const TweenTarget& target) {
  if (target.object) return tween.Targets(target.object);
  return tween.Targets(target.component);
}

template <class F>
void TweenEngine::ForEach(F&& act) {
  ++walking_;
  // By index over the tweens present at the start: callbacks may add tweens, which waits for the next walk.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Tween> tween = tweens_[i];  // a copy: the vector may grow under a callback
    if (!tween->Done()) act(*tween);
  }
  // Erasing shifts the elements behind, so a nested walk, such as a Kill from a completion
  // callback, leaves it to the outermost one, whose index and count stay valid.
  if (--walking_ == 0) std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->Done(); });
}

// A completion callback run from here may add a tween to the same target; this walk's count was
// taken before, so the new tween survives.
void TweenEngine::Kill(TweenTarget target, bool complete) {
  ForEach([&](Tween& tween) {
    if (Matches(tween, target)) tween.Kill(complete);
  });
}

void TweenEngine::Pause(TweenTarget target) {
  ForEach([&](Tween& tween) {
    if (Matches(tween, target)) tween.paused = true;
  });
}

void TweenEngine::Resume(TweenTarget target) {
  ForEach([&](Tween& tween) {
    if (Matches(tween, target)) tween.paused = false;
  });
}

void TweenEngine::KillAll() {
  ForEach([](Tween& tween) { tween.Kill(false); });
}

// Ended tweens can still be in the list when this is called from a callback, so they are left out
// of the count.
int TweenEngine::IsTweening(TweenTarget target) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
    return !t->Done() && Matches(*t, target);
  }));
}

std::vector<std::pair<const GameObject*, Vec3>> TweenEngine::ScaleGoals() const {
  std::vector<std::pair<const GameObject*, Vec3>> goals;
  for (const std::shared_ptr<Tween>& tween : tweens_)
    if (auto goal = tween->ScaleGoal()) goals.push_back(*goal);
  return goals;
}

void TweenEngine::Update() {
  const Time& time = engine_.time;
  ForEach([&](Tween& tween) {
    // Checked before the pause, so a paused tween is dropped too when its target goes, and before
    // Advance, which writes through the target.
    if (!tween.Alive()) {
      tween.Kill(false);
      return;
    }
    // The delay stands still as well, since Advance is what counts it.
    if (tween.paused) return;
    // Kill(true) writes the end value once more and raises the callback with the tween already
    // marked done.
    if (tween.Advance(tween.options.unscaled ? time.unscaledDeltaTime : time.deltaTime)) tween.Kill(true);
  });
}

// Does Update's check for lost targets alone, so no time passes for the tweens that stay.
void TweenEngine::KillDetached() {
  ForEach([](Tween& tween) {
    if (!tween.Alive()) tween.Kill(false);
  });
}

}  // namespace cakery
