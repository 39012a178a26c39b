#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class UIImage;
class UIText;
class ParticleEmitter;
class EraseMaskSurface;

// Runs the engine's show-case kitchen: a bobbing cake, a filling bar, sparkles, falling strawberries
// and a cream surface the player paints.
class DemoDirector : public Script {
 public:
  Ref<GameObject> Cake;
  Ref<UIImage> Bar;
  Ref<UIText> Status;
  Ref<ParticleEmitter> Sparkles;
  Ref<GameObject> BerryTemplate;
  Ref<EraseMaskSurface> Cream;
  float dropEvery = 1.2f;
  int maxBerries = 12;

  void Start() override;
  void Sparkle();

  static void Describe(ClassBuilder<DemoDirector>& c);

 private:
  StepSequence FillBarForever();
  StepSequence DropBerries();
  void ShowCream(float erasedFraction);

  std::vector<Ref<GameObject>> berries_;
};

// Registers the show-case scene's scripts.
void RegisterDemoClasses(ClassRegistry& registry);

}  // namespace cakery
