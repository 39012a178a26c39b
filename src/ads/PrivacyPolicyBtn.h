#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A button that opens the privacy policy page outside the app.
class PrivacyPolicyBtn : public Script {
 public:
  // Asks the ad service to open the page (it toasts when no address is configured).
  void VisitWebsite();

  static void Describe(ClassBuilder<PrivacyPolicyBtn>& c);
};

}  // namespace cakery
