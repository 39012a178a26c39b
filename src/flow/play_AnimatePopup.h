#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Restarts its object's animation from the beginning each time the popup shows.
class play_AnimatePopup : public Script {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<play_AnimatePopup>&) {}

 private:
  void Rebind(bool enable);
};

}  // namespace cakery
