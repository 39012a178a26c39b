#pragma once

#include <functional>

#include "ads/AdBreaks.h"

namespace cakery {

class GameObject;

// How a scene stops for its ad break; every scene with a break starts it here, so each behaves the same.
class InSceneAdBreak {
 public:
  // Raises the break's flag, marks an interstitial due and shows the panel, whose AnimCom later resumes the
  // scene. Without a panel nobody would ever resume it: warns, leaves nothing pending and runs goOn at once.
  static void Begin(const AdBreak& adBreak, GameObject* panel, const std::function<void()>& goOn);
};

}  // namespace cakery
