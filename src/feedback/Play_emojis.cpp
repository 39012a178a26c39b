/*
 * Cycles through the emoji objects without end, showing one at a time. Start parks them all below
 * and runs a sequence that hides and parks every face each round, then raises a randomly picked
 * one. Faces with a RectTransform move by anchored position, the others by local position.
 */
#include "feedback/Play_emojis.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void Play_emojis::Describe(ClassBuilder<Play_emojis>& c) { c.Field("emoji", &Play_emojis::emoji); }

void Play_emojis::Start() {
  for (const auto& face : emoji)
    if (face) PutBelow(*face);
  // An empty list must not start the sequence, which indexes emoji on each round.
  if (!emoji.empty()) StartSequence(LoadAnimation());
}

StepSequence Play_emojis::LoadAnimation() {
  for (;;) {
    const int picked = random().Range(0, static_cast<int>(emoji.size()));
    for (const auto& face : emoji) {
      if (!face) continue;
      face->SetActive(false);
      PutBelow(*face);
    }
    if (GameObject* face = emoji[static_cast<size_t>(picked)].Get()) RiseIntoView(*face);
    // The rise takes 1.5 s of these 2.5 s, leaving the face still for 1 s; a null slot leaves the
    // round empty.
    co_await Wait(kShowSeconds);
  }
}

// The emojis are UI pictures: their place is the anchored one, in canvas units.
void Play_emojis::PutBelow(GameObject& face) const {
  if (Ref<RectTransform> rect = face.GetComponent<RectTransform>()) {
    rect->anchoredPosition = {0, kBelowY};
  } else {
    face.transform.localPosition = {0, kBelowY, 0};
  }
}

void Play_emojis::RiseIntoView(GameObject& face) {
  if (Ref<RectTransform> rect = face.GetComponent<RectTransform>()) {
    tweens().AnchorYTo(*rect, 0, kRiseSeconds);
  } else {
    tweens().MoveLocalY(face, 0, kRiseSeconds);
  }
  face.SetActive(true);
}

}  // namespace cakery
