/*
 * Sets the scene up for packing once, at Start: it fits the main object to the packing view, gives
 * the sprinkles one scale and hides the listed items. Object references are tested first, so a
 * scene may leave them unset.
 */
#include "decoration/Packing_SizeController.h"

#include "platform/core/UIImage.h"

namespace cakery {

Ref<Packing_SizeController> Packing_SizeController::instance;

void Packing_SizeController::Describe(ClassBuilder<Packing_SizeController>& c) {
  c.Field("MainPbject", &Packing_SizeController::MainPbject)
      .Field("SprinkleObject", &Packing_SizeController::SprinkleObject)
      .Field("AllItem", &Packing_SizeController::AllItem)
      .Field("ItemScale", &Packing_SizeController::ItemScale)
      .Field("Sprinklescale", &Packing_SizeController::Sprinklescale)
      .Field("Main_ItemPos", &Packing_SizeController::Main_ItemPos)
      .Handler("OnCheckPlayParticle", &Packing_SizeController::OnCheckPlayParticle);
}

void Packing_SizeController::Start() {
  instance = this;
  if (MainPbject) FitMainObject();
  // The scale goes to each direct child; the parent's own scale is left alone.
  if (SprinkleObject)
    for (const auto& child : SprinkleObject->children()) child->transform.localScale = Sprinklescale;
  for (const Ref<GameObject>& item : AllItem)
    if (item) item->SetActive(false);
}

void Packing_SizeController::FitMainObject() {
  // Off and on again, so the cake's own scripts see the move into the packing view.
  MainPbject->SetActive(false);
  MainPbject->SetActive(true);
  // Written after the reactivation, so a size or place set by scripts as they are switched on is
  // overwritten.
  MainPbject->transform.localScale = ItemScale;
  MainPbject->transform.localPosition = Main_ItemPos;
  // Disables the image component alone, which leaves the object and its children active.
  if (auto image = MainPbject->GetComponent<UIImage>()) image->SetEnabled(false);
}

void Packing_SizeController::OnCheckPlayParticle() {
  if (SprinkleObject) SprinkleObject->SetActive(false);
}

}  // namespace cakery
