/*
 * Plays a scene's sound effects through the one SoundSource on its own object. Some handlers pick
 * a random clip from a list, some play a fixed clip, and some also switch on the source's loop
 * flag, which StopLoopTime switches off again. effect_SoundPlay also shows a banner with the
 * picture that belongs to the clip it picked. Start has to run before the handlers, because it
 * fetches the source they use.
 */
#include "flow/Sound_Effect.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Random.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void Sound_Effect::Describe(ClassBuilder<Sound_Effect>& c) {
  c.Field("Drag_sound", &Sound_Effect::Drag_sound)
      .Field("Click_Sound", &Sound_Effect::Click_Sound)
      .Field("Effect_Sound", &Sound_Effect::Effect_Sound)
      .Field("Box_Sound", &Sound_Effect::Box_Sound)
      .Field("Water_Pour", &Sound_Effect::Water_Pour)
      .Field("Machine_Pour", &Sound_Effect::Machine_Pour)
      .Field("Drinking_Eating", &Sound_Effect::Drinking_Eating)
      .Field("Slush_Pour", &Sound_Effect::Slush_Pour)
      .Field("LevelComplete", &Sound_Effect::LevelComplete)
      .Field("StrawAdd", &Sound_Effect::StrawAdd)
      .Field("Fruite_Cutting", &Sound_Effect::Fruite_Cutting)
      .Field("OvenStart", &Sound_Effect::OvenStart)
      .Field("OvenComplete", &Sound_Effect::OvenComplete)
      .Field("Blender", &Sound_Effect::Blender)
      .Field("audio", &Sound_Effect::audio)
      .Field("Voice_Banner", &Sound_Effect::Voice_Banner)
      .Field("Voice_staticEffect", &Sound_Effect::Voice_staticEffect)
      .Field("Voice_Effcet", &Sound_Effect::Voice_Effcet)
      .Handler("Click_SoundPlay", &Sound_Effect::Click_SoundPlay)
      .Handler("Drag_SoundPlay", &Sound_Effect::Drag_SoundPlay)
      .Handler("effect_SoundPlay", &Sound_Effect::effect_SoundPlay)
      .Handler("Box_SoundPlay", &Sound_Effect::Box_SoundPlay)
      .Handler("BlenderMethod", &Sound_Effect::BlenderMethod)
      .Handler("OvenStart_Method", &Sound_Effect::OvenStart_Method)
      .Handler("OvenCompllteMethod", &Sound_Effect::OvenCompllteMethod)
      .Handler("fruiteCut_Method", &Sound_Effect::fruiteCut_Method)
      .Handler("strawAdd_Method", &Sound_Effect::strawAdd_Method)
      .Handler("LevelComplete_Method", &Sound_Effect::LevelComplete_Method)
      .Handler("WaterPouring_Method", &Sound_Effect::WaterPouring_Method)
      .Handler("MachinePornig_Method", &Sound_Effect::MachinePornig_Method)
      .Handler("DinkEating_Sound", &Sound_Effect::DinkEating_Sound)
      .Handler("SlushPouring_Method", &Sound_Effect::SlushPouring_Method)
      .Handler("StopLoopTime", &Sound_Effect::StopLoopTime);
}

// Overwrites whatever the scene assigned to audio, so the source has to sit on this same object.
void Sound_Effect::Start() { audio = gameObject().GetComponent<SoundSource>(); }

void Sound_Effect::PlayOnce(const std::string& clip) {
  // Plays the clip once over whatever the source already plays.
  audio->PlayOneShot(clip);
}

int Sound_Effect::PlayRandom(const std::vector<std::string>& clips) {
  // The size serves as an exclusive upper bound: three clips give 0, 1 or 2. The list must not be
  // empty, as there would be no valid index to play.
  int index = random().Range(0, static_cast<int>(clips.size()));
  PlayOnce(clips[index]);
  return index;
}

void Sound_Effect::PlayThenLoop(const std::string& clip) {
  PlayOnce(clip);
  // The flag belongs to the source, not to this clip, and stays set until StopLoopTime clears it.
  audio->SetLoop(true);
}

void Sound_Effect::Click_SoundPlay() { PlayRandom(Click_Sound); }
void Sound_Effect::Drag_SoundPlay() { PlayRandom(Drag_sound); }
void Sound_Effect::Box_SoundPlay() { PlayRandom(Box_Sound); }
void Sound_Effect::fruiteCut_Method() { PlayRandom(Fruite_Cutting); }
// The index of the clip just picked also chooses the picture, so clip 2 is shown with
// Voice_Effcet[2].
void Sound_Effect::effect_SoundPlay() { ShowVoiceBanner(PlayRandom(Effect_Sound)); }
void Sound_Effect::BlenderMethod() { PlayThenLoop(Blender); }
void Sound_Effect::OvenStart_Method() { PlayThenLoop(OvenStart); }
void Sound_Effect::WaterPouring_Method() { PlayThenLoop(Water_Pour); }
void Sound_Effect::MachinePornig_Method() { PlayThenLoop(Machine_Pour); }
void Sound_Effect::DinkEating_Sound() { PlayThenLoop(Drinking_Eating); }
void Sound_Effect::SlushPouring_Method() { PlayThenLoop(Slush_Pour); }
void Sound_Effect::OvenCompllteMethod() { PlayOnce(OvenComplete); }
void Sound_Effect::strawAdd_Method() { PlayOnce(StrawAdd); }
void Sound_Effect::LevelComplete_Method() { PlayOnce(LevelComplete); }
// Clears the loop flag only; no stop is requested from the source here.
void Sound_Effect::StopLoopTime() { audio->SetLoop(false); }

// The index comes from Effect_Sound, so Voice_Effcet needs at least as many pictures as that list
// has clips.
void Sound_Effect::ShowVoiceBanner(int index) {
  Voice_Banner->SetActive(true);
  Voice_staticEffect->image = Voice_Effcet[index];
  tweens().ScaleTo(*Voice_Banner, 0.4f, 0.3f);
  // The delay runs from the start of the showing, so the 0.3 s of growing leaves about 1.2 s at
  // full size.
  Invoke(
      [this] {
        Voice_Banner->SetActive(false);
        tweens().ScaleTo(*Voice_Banner, 0.0f, 0.3f);
      },
      1.5);
}

}  // namespace cakery
