#pragma once

#include <string>

#include "flow/VibrationPulse.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class FrameAnimator;
class SoundSource;
class SpriteRenderer;
class TransformAnimator;
class UIImage;

// The caramel cake's first scene: the stove goes on, a pan and a plate of butter come in, the butter is tipped in
// and melts, the sugar step pours sugar over it, and the player stirs with the spatula, hold after hold, until the
// caramel is fully coloured. A second pan of finished caramel then pours into a bowl and the cone scene follows.
class CaramelMaking : public Script {
 public:
  static constexpr const char* kNextScene = "2.CaramelCone";
  static constexpr int kStoveVibrationMs = 10;
  static constexpr int kStirPulseMs = 8;
  static constexpr float kCaramelColourPerSecond = 0.4f;  // of the caramel's alpha while the spatula is held
  static constexpr float kBarFillPerSecond = 0.3f;        // slower: the caramel is ready before the bar is full

  Ref<SpriteRenderer> StoveBtn;
  Ref<SpriteRenderer> CaramelSp;  // its alpha is the stirring progress
  std::string StoveOn;            // button pictures
  std::string StoveOff;
  Ref<GameObject> StoveIndii;
  Ref<GameObject> SmokePar;  // flame and smoke while the stove is on
  Ref<GameObject> CheeseIndi;
  Ref<GameObject> SugarController;  // the sugar step, woken once the butter has melted
  Ref<GameObject> SpectulaIndi;
  Ref<GameObject> FryPan2;  // the pan of finished caramel that pours
  Ref<GameObject> PanIndi;
  Ref<GameObject> Caramel2Anim;  // the stream from the second pan
  Ref<GameObject> CaramelCanvas;
  Ref<BoxCollider2D> BtnCol;  // the touch areas; the scene supplies all but BtnCol off
  Ref<BoxCollider2D> CheesePlateCol;
  Ref<BoxCollider2D> SpectulaCol;
  Ref<BoxCollider2D> frypan2;
  Ref<GameObject> FryPan;
  Ref<GameObject> frypanPos;  // markers: their local positions are where the pan, plate and spatula land
  Ref<GameObject> PlatePos;
  Ref<GameObject> CheesePlate;
  Ref<GameObject> Cheese;        // the butter block on the plate
  Ref<GameObject> MeltedCheese;  // the melted butter in the pan
  Ref<GameObject> SpectulaPos;
  Ref<GameObject> Spectula;
  Ref<GameObject> BowlSugar;  // the sugar in the pan, gone once the caramel is done
  Ref<GameObject> Stove;
  Ref<GameObject> Bowl;
  Ref<GameObject> Pan2Caramel;
  Ref<GameObject> InBowlCaramel;
  Ref<TransformAnimator> SpectulaAnim;  // both on only while the spatula is held
  Ref<FrameAnimator> CaramelAnim;
  Ref<SoundSource> StoveBtnSound;
  Ref<SoundSource> EnterSound;
  Ref<SoundSource> DropButterSound;
  Ref<SoundSource> FireSound;  // the burner, from the stove going on until the pan leaves
  Ref<SoundSource> PourCream;
  Ref<SoundSource> MixSound;
  Ref<SoundSource> FrySound;
  bool StopVibrate = true;  // while false the stirring pulses every frame
  Ref<UIImage> CaramelBar;

  // No interstitial is due anywhere in the caramel line's first scene.
  void Start() override;

  // The stove button: lights the burner and brings the pan and the plate in.
  void OnStoveOn();
  // The plate: tips the butter into the pan to melt, then wakes the sugar step.
  void cheesePlate_Click();
  // The sugar step is done: the spatula comes in.
  void SpectulaEnter();
  // The spatula is held: stirring colours the caramel and fills the bar.
  void SpectulaDown();
  // The spatula is let go: stirring stops, and the caramel is done once fully coloured.
  void SpectulaUp();
  // The second pan: pours the caramel into the bowl and leaves for the cone scene.
  void Pan2Click();
  // Starts the stirring pulses, which run until StopVibrate is set.
  void Loopibration();

  bool Stirring() const { return stirring_; }
  bool CaramelDone() const { return caramelDone_; }

  static void Describe(ClassBuilder<CaramelMaking>& c);

 private:
  StepSequence OnNextWork();
  StepSequence cheesePlate_Work();
  StepSequence SpectulaWork();
  StepSequence CaramelWork();
  StepSequence Pan2Work();
  void StopStirring();
  void FinishCaramel();

  bool stoveLit_ = false;  // each tap step runs once, however many presses reach it in one frame
  bool plateTipped_ = false;
  bool panPoured_ = false;
  bool stirring_ = false;
  bool caramelDone_ = false;
  VibrationPulse stirPulse_;
};

}  // namespace cakery
