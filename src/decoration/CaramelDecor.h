#pragma once

#include <string>
#include <vector>

#include "decoration/DecorationEnding.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The caramel cake's decoration scene: the plate slides in, the player picks a cream, a top cream (a ring of
// pieces popping a pair at a time in one of two styles, or one large piece dropping on) and a middle ingredient
// on bars that slide up, every choice with a short buzz; the ingredient opens gift packing, and the scene ends with
// confetti and the medium-rectangle ad, an ad break, then the next and retry buttons at once.
class CaramelDecor : public DecorationEnding {
 public:
  static constexpr float kBarShownY = 190;
  static constexpr float kCrownRestY = 2.59f;
  static constexpr float kIngredientRestY = 2.627f;
  // The top-cream styles as the buttons number them.
  static constexpr int kRingOfFirstPieces = 0;
  static constexpr int kRingOfSecondPieces = 1;
  static constexpr int kSinglePiece = 2;

  // The running script, while its scene is up; the ad break resumes the scene through it.
  static Ref<CaramelDecor> instance;
  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool IsCaramelCompleted;
  // The caramel decoration's ad break, as the ad panel's AnimCom takes it.
  static AdBreak AdBreakPoint();

  Ref<GameObject> Plate;                         // slides in along its local x
  std::vector<Ref<GameObject>> SpreadinsCreams;  // one per cream choice, inactive until chosen
  Ref<RectTransform> CreamBar;
  Ref<RectTransform> TopCreamBar;
  std::vector<Ref<SpriteRenderer>> LeftSide;   // the ring's left half in popping order, small until popped
  std::vector<Ref<SpriteRenderer>> RightSide;  // the ring's right half; its length sets the number of pairs
  Ref<GameObject> cream3;                      // the single large piece, inactive and small until chosen
  std::string cream1;                          // the piece picture of the first ring style
  std::string cream2;                          // the piece picture of the second ring style
  Ref<GameObject> TopCreamPanel;               // inactive until the cream step ends
  Ref<RectTransform> MiddleIngreBar;
  Ref<GameObject> MiddleIngrePanel;
  Ref<SpriteRenderer> MiddleIngre_Sp;  // the ingredient on the cake, inactive and above it until chosen
  std::vector<std::string> IngreSp;    // the ingredient pictures, one per choice
  Ref<SoundSource> EnterSound;
  Ref<SoundSource> BtnClickSound;
  Ref<SoundSource> CreamSound;  // each pair of the first ring style
  Ref<SoundSource> MiddleIngreSound;
  Ref<GameObject> PackingScene;  // the gift-packing step, inactive until the ingredient is chosen

  CaramelDecor();
  void Awake() override;
  // Runs the entry sequence: the plate slides in and the cream bar comes up.
  void Start() override;

  // Adds cream choice i; earlier creams stay.
  void CreamClick(int i);
  // Opens the top-cream step.
  void CreamNext();
  // Puts on the top cream of style cakeNum, then opens the middle-ingredient step.
  void TopCream_Click(int cakeNum);
  // Opens the middle-ingredient step.
  void TopCreamNext();
  // Drops ingredient i onto the cake and opens gift packing.
  void MiddleIngre_Click(int i);
  // Hides the ad panel and brings up the end buttons.
  void AfterAdCompleted();

  static void Describe(ClassBuilder<CaramelDecor>& c);

 private:
  StepSequence Entry();
  StepSequence TopCreamWork(int cakeNum);
  StepSequence PopRing(const std::string& piece, bool withSound);
  void DropCrown();
  void SlideUp(RectTransform& bar) const;
};

}  // namespace cakery
