#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The privacy-settings button of a scene: shown only where the consent SDK asks for one; opens the privacy
// options form and applies a changed answer to every partner.
class ConsentPreferences : public Script {
 public:
  Ref<GameObject> LoadingPanel;
  Ref<GameObject> SettingsBtn;

  void Start() override { SetActiveBtn(); }
  void SetActiveBtn();
  void OpenSettings();

  static void Describe(ClassBuilder<ConsentPreferences>& c);
};

}  // namespace cakery
