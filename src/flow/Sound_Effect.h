/*
 * Declares a script whose clips are filled in from scene fields and whose handlers take no
 * arguments, so buttons and events can trigger them by name. The handlers share one sound source,
 * and with it one loop flag.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class SoundSource;
class SpriteRenderer;

// The shared sound-effect player of a scene, on the object named "Sound_Manager". Clips are asset paths.
class Sound_Effect : public Script {
 public:
  // The clip lists need at least one entry before their handler runs, because it picks one at
  // random.
  std::vector<std::string> Drag_sound;
  std::vector<std::string> Click_Sound;
  // Matched by index with Voice_Effcet.
  std::vector<std::string> Effect_Sound;
  std::vector<std::string> Box_Sound;
  std::string Water_Pour;
  std::string Machine_Pour;
  std::string Drinking_Eating;
  std::string Slush_Pour;
  std::string LevelComplete;
  std::string StrawAdd;
  std::vector<std::string> Fruite_Cutting;
  std::string OvenStart;
  std::string OvenComplete;
  std::string Blender;
  // Set in Start from this object's own component.
  Ref<SoundSource> audio;
  Ref<GameObject> Voice_Banner;
  Ref<SpriteRenderer> Voice_staticEffect;
  std::vector<std::string> Voice_Effcet;

  void Start() override;
  void Click_SoundPlay();
  void Drag_SoundPlay();
  void effect_SoundPlay();
  void Box_SoundPlay();
  // Leaves the source's loop flag on; StopLoopTime has to follow.
  void BlenderMethod();
  void OvenStart_Method();
  void OvenCompllteMethod();
  void fruiteCut_Method();
  void strawAdd_Method();
  void LevelComplete_Method();
  void WaterPouring_Method();
  void MachinePornig_Method();
  void DinkEating_Sound();
  void SlushPouring_Method();
  void StopLoopTime();

  static void Describe(ClassBuilder<Sound_Effect>& c);

 private:
  // Plays a random clip of the list once and returns its index.
  int PlayRandom(const std::vector<std::string>& clips);
  void PlayOnce(const std::string& clip);
  void PlayThenLoop(const std::string& clip);
  // Takes the index returned by PlayRandom for Effect_Sound.
  void ShowVoiceBanner(int index);
};

}  // namespace cakery
