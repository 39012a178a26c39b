#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/core/UIButton.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The privacy-policy panel's script: its accept and policy buttons.
class SplashPolicyPanel : public Script {
 public:
  Ref<UIButton> m_AcceptBtn;
  Ref<UIButton> m_PolicyBtn;

  // Adds one callback to each button.
  void SetListeners(std::function<void()> onAccept, std::function<void()> onVisit);

  static void Describe(ClassBuilder<SplashPolicyPanel>& c);
};

}  // namespace cakery
