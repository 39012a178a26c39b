#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Marks an interstitial as due at the next loading screen when the scene that carries it starts.
class AdTimer : public Script {
 public:
  // An interstitial is due at the next loading screen; every loading screen clears it.
  static bool ADShow;

  void Start() override;

  static void Describe(ClassBuilder<AdTimer>&) {}
};

}  // namespace cakery
