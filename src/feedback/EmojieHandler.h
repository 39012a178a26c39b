#pragma once

#include <vector>

#include "feedback/Emoji.h"
#include "feedback/PlayGif.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// A burst of animated emojis of one mood, popping up a quarter second apart at random spots around a centre.
class EmojieHandler : public Script {
 public:
  static constexpr double kBetweenEmojis = 0.25;

  std::vector<Emoji> sadEmojies;
  std::vector<Emoji> happyEmojies;
  std::vector<Emoji> angryEmojies;
  Ref<RectTransform> centerPoint;
  float boundsFromCenter = 1;  // half the side of the square the emojis land in
  Ref<GameObject> canvas;      // the spawned emojis' parent
  Ref<GameObject> emojiPlayer;  // the template cloned for every emoji
  Ref<PlayGif> playgif;         // the template's player, given each emoji's frames before it is cloned
  int emojiCount = 1;           // the space key's burst
  EmojiType type = EmojiType::Happy;

  void ShowEmojies(EmojiType emojiType, int count = 1);
  StepSequence InstentiateEmojies(EmojiType emojiType, int count = 1);
  // The space key bursts emojiCount emojis of type, for trying the burst out.
  void Update() override;

  static void Describe(ClassBuilder<EmojieHandler>& c);

 private:
  const std::vector<Emoji>* ListFor(EmojiType mood) const;
  void SpawnOne(const Emoji& emoji);
};

}  // namespace cakery
