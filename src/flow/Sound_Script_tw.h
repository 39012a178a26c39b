#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The second sound toggle: two buttons, exactly one of them visible.
class Sound_Script_tw : public Script {
 public:
  Ref<GameObject> soundonbtn;
  Ref<GameObject> soundoffbtn;

  void OnclickSoundOn();
  void OnclickSoundOff();

  static void Describe(ClassBuilder<Sound_Script_tw>& c);

 private:
  void Click();
  void SetGlobalVolume(float volume);
};

}  // namespace cakery
