#pragma once

#include <vector>

#include "decoration/DecorationEnding.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The strawberry cake's decoration scene: the plate slides in, the player picks a cream, sprinkles, toppings and
// the bottom dollops on bars that slide up, packs the cake as a gift, and the scene completes with confetti, an ad
// break, then the medium-rectangle ad and, 2 s later, the next and retry buttons and the review request.
class StrawDecor : public DecorationEnding {
 public:
  static constexpr float kBarShownY = 190;
  static constexpr float kBottomBarShownY = 151;
  static constexpr double kBeforeEndButtons = 2.0;

  // The running script, while its scene is up; the ad break resumes the scene through it.
  static Ref<StrawDecor> instance;
  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool IsComplete;
  // The strawberry decoration's ad break, as the ad panel's AnimCom takes it.
  static AdBreak AdBreakPoint();

  Ref<GameObject> Plate;                         // slides in along its local x
  std::vector<Ref<GameObject>> SpreadinsCreams;  // one per cream choice, inactive until chosen
  Ref<RectTransform> CreamBar;
  Ref<GameObject> SprinklesPanel;  // inactive until the cream step ends
  Ref<RectTransform> SprinkleBar;
  std::vector<Ref<GameObject>> SprinklesPar;       // falling sprinkles per choice, inactive until chosen
  std::vector<Ref<SpriteRenderer>> CakeSprinkles;  // sprinkles on the cake per choice, transparent until chosen
  Ref<GameObject> ToppingCanvas;
  std::vector<Ref<GameObject>> Toppings;  // inactive until chosen, 1 unit above their resting place
  Ref<RectTransform> ToppingsBar;
  Ref<GameObject> BottomPanel;
  std::vector<Ref<GameObject>> BottomCreams;  // the dollops in popping order, small until then
  Ref<RectTransform> BottomBar;
  Ref<GameObject> PackingScene;  // the gift-packing step, inactive until the decorations are done
  Ref<SoundSource> enterSound;
  Ref<SoundSource> BtnClickSound;
  Ref<SoundSource> IngreSound;
  Ref<SoundSource> CreamSound;

  StrawDecor();
  void Awake() override;
  // Runs the entry sequence: the plate slides in and the cream bar comes up.
  void Start() override;

  // Adds cream choice i; earlier creams stay.
  void CreamClick(int i);
  // Opens the sprinkles step.
  void CreamNext();
  // Rains sprinkles choice i and settles them on the cake from 1.2 s to 1.5 s later.
  void SprinklesClick(int i);
  // Opens the toppings step; its bar comes up 1.5 s later.
  void SprinklesNext();
  // Drops topping i by one more unit with a bounce.
  void ToppingsClick(int i);
  // Opens the bottom step.
  void ToppinsNext();
  // Pops the bottom dollops up one after another, then opens packing.
  void BottomCream_Click();
  // Opens the gift-packing step.
  void BottomDecorNext();
  // Hides the ad panel and shows the medium-rectangle ad and, 2 s later, the end buttons.
  void AfterAdOnComplete();

  static void Describe(ClassBuilder<StrawDecor>& c);

 private:
  StepSequence Entry();
  StepSequence CreamScl();
  void SlideUp(RectTransform& bar, float y) const;
};

}  // namespace cakery
