#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// A show of emojis: every 2.5 s one of them, picked at random, rises from below into view.
class Play_emojis : public Script {
 public:
  static constexpr float kBelowY = -800;
  static constexpr float kRiseSeconds = 1.5f;
  static constexpr double kShowSeconds = 2.5;

  std::vector<Ref<GameObject>> emoji;

  void Start() override;

  static void Describe(ClassBuilder<Play_emojis>& c);

 private:
  StepSequence LoadAnimation();
  void PutBelow(GameObject& face) const;
  void RiseIntoView(GameObject& face);
};

}  // namespace cakery
