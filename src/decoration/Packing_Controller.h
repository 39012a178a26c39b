#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Gift packing: the player picks a box, a ribbon and a card on three grids, confirming each with the next button;
// the last confirmation presents the packed cake and raises OnComplete.
class Packing_Controller : public Script {
 public:
  static constexpr double kGridDelay = 0.8;
  static constexpr float kChoiceSeconds = 0.4f;
  static constexpr float kFinalSeconds = 0.3f;
  static constexpr Vec3 kCakeFinalPosition{0, -2.7f, 0};

  // The packing controller of the running scene, from the step's start.
  static Ref<Packing_Controller> instance;

  Ref<GameObject> CakeObj;  // its own sprite hides once a box is chosen; its children keep theirs
  Vec3 CakeScale{1, 1, 1};
  Vec3 CakePosition;
  Ref<GameObject> cakeBoxGrid;  // shown 0.8 s after the step starts
  Ref<GameObject> ribbonGrid;
  Ref<GameObject> cardGrid;
  Ref<GameObject> NextButton;                     // shown by each choice, hidden when pressed
  std::vector<std::string> boxes_SelectionUpper;  // per box: the front drawn over the cake
  std::vector<std::string> boxes_SelectionTray;   // per box: the tray under the cake
  Ref<SpriteRenderer> box;
  Ref<SpriteRenderer> boxtray;
  Ref<GameObject> BoxObj;
  Ref<SpriteRenderer> Ribbon;
  std::vector<std::string> Ribbon_Selection;
  std::vector<Vec3> ribbonPosition;  // per ribbon: Ribbon's local position
  Ref<SpriteRenderer> Cards;
  std::vector<std::string> Cards_Selection;
  Vec3 BoxFinalScale{1, 1, 1};
  Vec3 BoxFinalPosition;
  Ref<SoundSource> ButtonSound;
  Event OnComplete;  // raised once, by the next button after the card

  // Sets instance and shows the box grid 0.8 s later.
  void Start() override;
  void ShowGrid();
  // Box a (from 1): the cake moves into the box's tray and the box's front is drawn over it.
  void OnClickBoxSelection(int a);
  // Ribbon a (from 1), placed at once at its own position.
  void OnClickRibbonSelection(int a);
  // Card a (from 1).
  void OnClickCardsSelection(int a);
  // Confirms the choice last made: opens the next grid, or after the card presents the gift and completes.
  void OnNextButtonClick();
  // Called by name from packing animations; nothing to do here.
  void OnCheckPlayParticle();

  static void Describe(ClassBuilder<Packing_Controller>& c);

 private:
  static void Show(SpriteRenderer& sprite, const std::string& image);

  int currentStep = 0;  // the choice last made: 0 box, 1 ribbon, 2 card
};

}  // namespace cakery
