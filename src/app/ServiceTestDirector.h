#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class UIText;

// The ad service's test bench: starts the service as the accepted privacy policy would, and lets a tester ask
// for each kind of ad by button.
class ServiceTestDirector : public Script {
 public:
  Ref<UIText> Status;
  int coins = 0;

  void Start() override;
  void Interstitial();
  void Rewarded();
  void ToggleBanner();
  void ToggleMrec();

  static void Describe(ClassBuilder<ServiceTestDirector>& c);

 private:
  void Say(const std::string& text);
};

// Registers the service test bench's scripts.
void RegisterServiceTestClasses(ClassRegistry& registry);

}  // namespace cakery
