/*
 * Spawns bursts of emojis by cloning one template. ShowEmojies starts a sequence that finds the
 * mood's list, then picks a random entry for each spawn and waits between them. SpawnOne loads the
 * picked frames into the template's player, clones the template under canvas, places the clone and
 * activates it.
 */
#include "feedback/EmojieHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

namespace cakery {

void EmojieHandler::Describe(ClassBuilder<EmojieHandler>& c) {
  c.Field("sadEmojies", &EmojieHandler::sadEmojies)
      .Field("happyEmojies", &EmojieHandler::happyEmojies)
      .Field("angryEmojies", &EmojieHandler::angryEmojies)
      .Field("centerPoint", &EmojieHandler::centerPoint)
      .Field("boundsFromCenter", &EmojieHandler::boundsFromCenter)
      .Field("canvas", &EmojieHandler::canvas)
      .Field("emojiPlayer", &EmojieHandler::emojiPlayer)
      .Field("playgif", &EmojieHandler::playgif)
      .Field("emojiCount", &EmojieHandler::emojiCount)
      // Scene files reserve "type" for components, so the key's mood is written "emojiType".
      .Field("emojiType", &EmojieHandler::type)
      .Handler("ShowEmojies", &EmojieHandler::ShowEmojies);
}

// Each call starts its own sequence, and nothing here stops an earlier one, so bursts can overlap.
void EmojieHandler::ShowEmojies(EmojiType emojiType, int count) { StartSequence(InstentiateEmojies(emojiType, count)); }

void EmojieHandler::Update() {
  if (input().KeyWentDown(Input::kSpaceKey)) ShowEmojies(type, emojiCount);
}

const std::vector<Emoji>* EmojieHandler::ListFor(EmojiType mood) const {
  switch (mood) {
    case EmojiType::Happy: return &happyEmojies;
    case EmojiType::Sad: return &sadEmojies;
    case EmojiType::Angry: return &angryEmojies;
  }
  // Reached by a mood outside the three names, which a scene file can give by number.
  return nullptr;
}

StepSequence EmojieHandler::InstentiateEmojies(EmojiType emojiType, int count) {
  const std::vector<Emoji>* emojis = ListFor(emojiType);
  if (!emojis || emojis->empty()) co_return;
  // A count of 3 spawns at 0, 0.25 and 0.5 s; zero or less spawns nothing.
  for (int n = 0; n < count; ++n) {
    SpawnOne((*emojis)[static_cast<size_t>(random().Range(0, static_cast<int>(emojis->size())))]);
    co_await Wait(kBetweenEmojis);
  }
}

void EmojieHandler::SpawnOne(const Emoji& emoji) {
  Engine* e = engine();
  if (!e || !emojiPlayer) return;
  // Must come before Instantiate: the frames are set on the shared template, and the clone takes
  // them from there.
  if (playgif) playgif->sprites = emoji.sprites;
  // The axes are drawn separately, so the spots fill a square: a bound of 1 gives offsets from -1
  // to 1 on both.
  const float dx = random().Range(-boundsFromCenter, boundsFromCenter);
  const float dy = random().Range(-boundsFromCenter, boundsFromCenter);
  GameObject& clone = e->Instantiate(*emojiPlayer, canvas.Get());
  clone.transform.localEulerAngles = {};
  // Emojis live on the UI layer: the spot is the centre's anchored place plus the offset, in canvas units.
  if (Ref<RectTransform> rect = clone.GetComponent<RectTransform>(); rect && centerPoint) {
    rect->anchoredPosition = centerPoint->anchoredPosition + Vec2{dx, dy};
  } else if (centerPoint) {
    const Vec3 centre = centerPoint->transform().position();
    clone.transform.SetPosition({centre.x + dx, centre.y + dy, 0});
  }
  // Activated only once placed, so a clone of an inactive template first shows at its own spot.
  clone.SetActive(true);
}

}  // namespace cakery
