#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The second sound toggle: two buttons, exactly one of them visible, showing the stored sound setting that the
// settings popup shows too.
class Sound_Script_tw : public Script {
 public:
  // The toggle of the running scene, so the settings popup can bring it up to date.
  static Ref<Sound_Script_tw> current;

  Ref<GameObject> soundonbtn;
  Ref<GameObject> soundoffbtn;

  void Awake() override;
  void Start() override;
  // Mutes: "Sound" 0, as the settings popup writes it.
  void OnclickSoundOn();
  // Unmutes: "Sound" 1.
  void OnclickSoundOff();
  // Shows the button of the stored setting (any value but 0 is on, so older saves' 2 reads as on).
  void ShowStored();

  static void Describe(ClassBuilder<Sound_Script_tw>& c);

 private:
  void Click();
  void SetGlobalVolume(float volume);
};

}  // namespace cakery
