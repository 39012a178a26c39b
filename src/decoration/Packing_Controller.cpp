/*
 * Leads the player through box, ribbon and card with one shared next button. Each choice handler
 * records its step in currentStep, applies the chosen picture and shows the button;
 * OnNextButtonClick reads currentStep to decide which grid to close and what to open. After the
 * card it moves the cake and box to their final places and raises OnComplete. The grids are opened
 * in that order, the first by a delayed call from Start.
 */
#include "decoration/Packing_Controller.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

Ref<Packing_Controller> Packing_Controller::instance;

namespace {

// The grid buttons count from 1; a number outside the list is a scene fault, logged instead of read past the end.
template <class T>
const T* Choice(const std::vector<T>& list, int a, const char* listName) {
  // With four entries, 1 gives index 0 and 4 gives index 3, while 0 and 5 are logged and give
  // null.
  if (a >= 1 && static_cast<size_t>(a) <= list.size()) return &list[static_cast<size_t>(a - 1)];
  Log::Warning(std::string("Packing_Controller: no ") + listName + " choice " + std::to_string(a));
  return nullptr;
}

}  // namespace

void Packing_Controller::Describe(ClassBuilder<Packing_Controller>& c) {
  c.Field("CakeObj", &Packing_Controller::CakeObj)
      .Field("CakeScale", &Packing_Controller::CakeScale)
      .Field("CakePosition", &Packing_Controller::CakePosition)
      .Field("cakeBoxGrid", &Packing_Controller::cakeBoxGrid)
      .Field("ribbonGrid", &Packing_Controller::ribbonGrid)
      .Field("cardGrid", &Packing_Controller::cardGrid)
      .Field("NextButton", &Packing_Controller::NextButton)
      .Field("boxes_SelectionUpper", &Packing_Controller::boxes_SelectionUpper)
      .Field("boxes_SelectionTray", &Packing_Controller::boxes_SelectionTray)
      .Field("box", &Packing_Controller::box)
      .Field("boxtray", &Packing_Controller::boxtray)
      .Field("BoxObj", &Packing_Controller::BoxObj)
      .Field("Ribbon", &Packing_Controller::Ribbon)
      .Field("Ribbon_Selection", &Packing_Controller::Ribbon_Selection)
      .Field("ribbonPosition", &Packing_Controller::ribbonPosition)
      .Field("Cards", &Packing_Controller::Cards)
      .Field("Cards_Selection", &Packing_Controller::Cards_Selection)
      .Field("BoxFinalScale", &Packing_Controller::BoxFinalScale)
      .Field("BoxFinalPosition", &Packing_Controller::BoxFinalPosition)
      .Field("ButtonSound", &Packing_Controller::ButtonSound)
      .Field("OnComplete", &Packing_Controller::OnComplete)
      .Handler("ShowGrid", &Packing_Controller::ShowGrid)
      .Handler("OnClickBoxSelection", &Packing_Controller::OnClickBoxSelection)
      .Handler("OnClickRibbonSelection", &Packing_Controller::OnClickRibbonSelection)
      .Handler("OnClickCardsSelection", &Packing_Controller::OnClickCardsSelection)
      .Handler("OnNextButtonClick", &Packing_Controller::OnNextButtonClick)
      .Handler("OnCheckPlayParticle", &Packing_Controller::OnCheckPlayParticle);
}

void Packing_Controller::Start() {
  instance = this;
  Invoke([this] { ShowGrid(); }, kGridDelay);
}

void Packing_Controller::ShowGrid() { cakeBoxGrid->SetActive(true); }

void Packing_Controller::Show(SpriteRenderer& sprite, const std::string& image) {
  // The picture is set before the object is activated, so it does not appear with the previous
  // one.
  sprite.image = image;
  sprite.gameObject().SetActive(true);
}

void Packing_Controller::OnClickBoxSelection(int a) {
  ButtonSound->Play();
  // OnNextButtonClick chooses its branch from this number, so it has to agree with the case for
  // the box grid there.
  currentStep = 0;
  // Both lists are looked up before either result is tested, so a gap in each is logged, and the
  // cake and box stay as they were unless both entries exist.
  const std::string* upper = Choice(boxes_SelectionUpper, a, "box front");
  const std::string* tray = Choice(boxes_SelectionTray, a, "box tray");
  if (!upper || !tray) return;
  // Only the renderer is switched off; deactivating the object would hide its children, the
  // decorated cake, as well.
  if (auto plate = CakeObj->GetComponent<SpriteRenderer>()) plate->SetEnabled(false);
  // Another box pick aims at the same place and size, so changing one's mind swaps the pictures
  // without shifting the cake further.
  tweens().MoveLocal(*CakeObj, CakePosition, kChoiceSeconds);
  tweens().ScaleTo(*CakeObj, CakeScale, kChoiceSeconds);
  Show(*box, *upper);
  Show(*boxtray, *tray);
  NextButton->SetActive(true);
}

void Packing_Controller::OnClickRibbonSelection(int a) {
  ButtonSound->Play();
  currentStep = 1;
  const std::string* image = Choice(Ribbon_Selection, a, "ribbon");
  // Picture and position are parallel lists under one number: ribbon 2 takes the second entry of
  // each, and nothing changes if either is short.
  const Vec3* position = Choice(ribbonPosition, a, "ribbon position");
  if (!image || !position) return;
  Ribbon->transform().localPosition = *position;
  Show(*Ribbon, *image);
  NextButton->SetActive(true);
}

void Packing_Controller::OnClickCardsSelection(int a) {
  ButtonSound->Play();
  currentStep = 2;
  const std::string* image = Choice(Cards_Selection, a, "card");
  if (!image) return;
  Show(*Cards, *image);
  NextButton->SetActive(true);
}

void Packing_Controller::OnNextButtonClick() {
  // Hidden before the step is handled, so a confirmation needs a new choice to bring the button
  // back.
  NextButton->SetActive(false);
  switch (currentStep) {
    case 0:
      cakeBoxGrid->SetActive(false);
      ribbonGrid->SetActive(true);
      break;
    case 1:
      ribbonGrid->SetActive(false);
      cardGrid->SetActive(true);
      break;
    case 2:
      cardGrid->SetActive(false);
      // A box move still under way would land after these and pull the gift out of place.
      tweens().Kill(*CakeObj, true);
      tweens().Kill(*BoxObj, true);
      // The cake is only moved, while the box is moved and scaled; the shared duration lets all
      // three tweens finish together.
      tweens().MoveLocal(*CakeObj, kCakeFinalPosition, kFinalSeconds);
      tweens().MoveLocal(*BoxObj, BoxFinalPosition, kFinalSeconds);
      tweens().ScaleTo(*BoxObj, BoxFinalScale, kFinalSeconds);
      // Raised with the final moves, not after them: the completion waits on its own.
      OnComplete.Invoke();
      break;
    default: break;
  }
}

// Describe registers this method by name, so it has to stay even with an empty body.
void Packing_Controller::OnCheckPlayParticle() {}

}  // namespace cakery
