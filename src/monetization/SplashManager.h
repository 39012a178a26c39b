#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class SplashCallback;

// The privacy-policy gate of the splash scene: on the first launch nothing of the ad service starts until the
// player accepts the policy; later launches start it at once.
class SplashManager : public Script {
 public:
  static constexpr const char* kAcceptedKey = "PrivacyPolicy";

  Ref<SplashCallback> Callback;
  // The policy panel's object file, relative to the assets folder.
  std::string resourcePath = "resources/PolicyPanel.json";
  Ref<GameObject> PolicyPanel;

  void Start() override;
  void Accept();
  void VisitWebsite();
  void OnPolicyAccepted();

  static void Describe(ClassBuilder<SplashManager>& c);

 private:
  void ShowPolicyPanel();
};

}  // namespace cakery
