/*
 * Runs the closing as one timed sequence: OnLook is raised at once, the lid drops after
 * LookSeconds, OnLidDown follows the landing and OnClosed comes ClosedSeconds later. The lid's
 * picture is found by matching the packing's current box front. Without a Lid the events still
 * come, minus the 0.35 s drop.
 */
#include "decoration/GiftLid.h"

#include <algorithm>

#include "platform/tween/TweenEngine.h"

namespace cakery {

void GiftLid::Describe(ClassBuilder<GiftLid>& c) {
  c.Field("Packing", &GiftLid::Packing)
      .Field("Lid", &GiftLid::Lid)
      .Field("LidPictures", &GiftLid::LidPictures)
      .Field("ClosedPosition", &GiftLid::ClosedPosition)
      .Field("DropHeight", &GiftLid::DropHeight)
      .Field("LookSeconds", &GiftLid::LookSeconds)
      .Field("ClosedSeconds", &GiftLid::ClosedSeconds)
      .Field("LidSound", &GiftLid::LidSound)
      .Field("OnLook", &GiftLid::OnLook)
      .Field("OnLidDown", &GiftLid::OnLidDown)
      .Field("OnClosed", &GiftLid::OnClosed)
      .Handler("Close", &GiftLid::Close);
}

// closing_ stays set after the sequence ends, so one object closes once.
void GiftLid::Close() {
  if (closing_) return;
  closing_ = true;
  StartSequence(CloseSequence());
}

StepSequence GiftLid::CloseSequence() {
  OnLook.Invoke();
  co_await Wait(LookSeconds);
  if (Lid) {
    if (const std::string* picture = PictureForChosenBox()) Lid->image = *picture;
    GameObject& lid = Lid->gameObject();
    lid.transform.localPosition = ClosedPosition + Vec3{0, DropHeight, 0};
    lid.SetActive(true);
    tweens().MoveLocalY(lid, ClosedPosition.y, kDropSeconds).SetEase(Ease::OutBounce);
    // The thud comes 0.14 s into the 0.35 s drop; the other 0.21 s lets the bounce finish before
    // OnLidDown.
    co_await Wait(kDropSeconds * 0.4);  // the bounce's first touch
    if (LidSound) LidSound->Play();
    co_await Wait(kDropSeconds * 0.6);
  }
  OnLidDown.Invoke();
  co_await Wait(ClosedSeconds);
  OnClosed.Invoke();
}

// The lid in the colour of the box front the packing shows; none when the box is not one of the packing's.
const std::string* GiftLid::PictureForChosenBox() const {
  if (!Packing || !Packing->box) return nullptr;
  const std::vector<std::string>& fronts = Packing->boxes_SelectionUpper;
  auto at = std::find(fronts.begin(), fronts.end(), Packing->box->image);
  // With four fronts and three LidPictures, the fourth box gives index 3 and so null, and the lid
  // keeps the picture it has.
  size_t i = static_cast<size_t>(at - fronts.begin());
  return at != fronts.end() && i < LidPictures.size() ? &LidPictures[i] : nullptr;
}

}  // namespace cakery
