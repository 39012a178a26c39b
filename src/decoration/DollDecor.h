#pragma once

#include <string>
#include <vector>

#include "decoration/DecorationEnding.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The doll cakes' decoration scenes, one script for the four of them: the shaped cake slides in on its plate and
// the player finishes it in four steps, each offered by a button that slides up: the doll rises into the cake,
// the dress fades in over it, the stars pop one after another and the balls pop round the bottom. The balls (or
// the ball step's next button) open gift packing; the scene ends with the plate shrinking away under the
// confetti, the medium-rectangle ad, an ad break and then the end buttons at once.
class DollDecor : public DecorationEnding {
 public:
  static constexpr float kButtonShownY = 151;
  static constexpr float kDollRestY = 10.46f;  // in the doll's mount, which sets where that is on the cake
  static constexpr float kBallPoppedScale = 2;
  static constexpr float kPlateEndY = -2.7f;
  static constexpr float kPlateEndScale = 0.24f;

  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool IsDollCompleted;
  // The running script, while its scene is up; empty otherwise.
  static Ref<DollDecor> instance;
  // The doll decoration's ad break, as the ad panel's AnimCom takes it.
  static AdBreak AdBreakPoint();

  Ref<GameObject> Plate;                 // the plate with the cake; slides in, shrinks at completion
  Ref<GameObject> Doll;                  // inactive below its place until chosen
  std::vector<Ref<GameObject>> AllStars; // in popping order, inactive until popped
  std::vector<Ref<GameObject>> AllBalls; // round the bottom in popping order, inactive until popped
  Ref<SpriteRenderer> DollDress;         // transparent until chosen
  Ref<GameObject> BiggDow;               // what the dress covers: hidden once it has faded in
  Ref<RectTransform> DollBtn;            // each step's button waits inactive below the screen
  Ref<RectTransform> DressBtn;
  Ref<RectTransform> DressStarsBtn;
  Ref<RectTransform> BottomBallBtn;
  Ref<GameObject> DollDressNext;   // goes on to the stars without the dress
  Ref<GameObject> BottomBallNext;  // goes on to the packing without the balls
  Ref<SoundSource> EnterSound;
  Ref<SoundSource> BtnClickSound;
  Ref<SoundSource> CreamSound;  // each star and each ball
  Ref<SoundSource> MiddleIngreSound;
  Ref<GameObject> PackingScene;  // the gift-packing step, inactive until the decorations are done

  DollDecor();
  void Awake() override;
  // Runs the entry sequence: the plate slides in and the doll button comes up.
  void Start() override;

  // Raises the doll into the cake, then offers the dress.
  void DollBtn_Click();
  // Fades the dress in, then offers the stars.
  void DessBtn_Click();
  // Offers the stars without the dress.
  void DollDressNext_Click();
  // Pops the stars one after another, then offers the balls.
  void DressStar_Click();
  // Pops the balls one after another, then opens the packing.
  void BottomBall_Click();
  // Opens the packing without the balls.
  void BottomBallNext_Click();
  // Opens the packing.
  void dollNext_Click();
  // Opens the named scene at once, without the loading scene or any hand-off state.
  void DollBtnsClick(const std::string& SceneName);
  // Moves the plate down and shrinks it, then the shared completion.
  void CompleteScene() override;
  // Hides the ad panel and brings up the end buttons.
  void AfterAdCompleted();

  static void Describe(ClassBuilder<DollDecor>& c);

 private:
  StepSequence Entry();
  StepSequence StarWork();
  StepSequence BallWork();
  void Offer(RectTransform& button) const;
  void OfferStars();

  Vec2 Scl;  // the scene scale of the star being popped, which it grows back to
};

}  // namespace cakery
