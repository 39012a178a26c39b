#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Pops a popup's buttons in together each time the popup shows.
class GridPopup : public Script {
 public:
  Vec3 Scale_value{1, 1, 1};
  std::vector<Ref<GameObject>> grid_Buttons;

  void OnEnable() override;

  static void Describe(ClassBuilder<GridPopup>& c);
};

}  // namespace cakery
