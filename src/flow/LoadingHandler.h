#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The loading scene: a cake assembles itself, then either the ad panel comes up (an interstitial is due, one is
// ready and a mini-game was finished this run) or the scene stored in SplashObj::LoadScene opens at once.
class LoadingHandler : public Script {
 public:
  static constexpr double kAfterAdDelay = 1.0;

  // The handler of the loading scene that opened last; empty once that scene is gone.
  static Ref<LoadingHandler> instance;

  Ref<GameObject> UpperCream;
  Ref<GameObject> LowerCream;
  Ref<GameObject> Ingre;
  Ref<GameObject> CakeBone1;
  Ref<GameObject> Cake;
  std::vector<Ref<GameObject>> AllCream;
  // Inactive in the scene; carries the AnimCom that requests the interstitial and calls LoadLevel.
  Ref<GameObject> LoadingAdPanel;

  void Awake() override;
  // Hides the ad panel and opens the stored scene a second later (the panel calls it after its request).
  void LoadLevel();
  // Opens the scene named in SplashObj::LoadScene.
  void LoadScene();

  static void Describe(ClassBuilder<LoadingHandler>& c);

 private:
  StepSequence Loading();
  // Shows the ad panel and returns true when an interstitial is to be offered here.
  bool OfferInterstitial();
  void Grow(Ref<GameObject>& part, float seconds);
};

}  // namespace cakery
