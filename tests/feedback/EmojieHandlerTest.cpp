/*
 * Drives the emoji scripts in a small hand-built scene and checks them by stepping game time. The
 * burst tests call the handler or queue a key, then look among the canvas children for active
 * clones of an inactive template. The show test builds three faces under one root and samples them
 * at fixed moments, expecting one to be up each time.
 */
#include "feedback/EmojieHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "feedback/PlayGif.h"
#include "feedback/Play_emojis.h"
#include "game/ScriptRegistry.h"
#include "platform/core/RectTransform.h"
#include "platform/core/UIImage.h"
#include "platform/input/Input.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/EngineClasses.h"
#include "support/EngineFixture.h"

namespace cakery::testing {
namespace {

// A canvas, a centre point at (100, 50) and an inactive emoji player template, with two emojis of each mood.
class EmojiBurst : public EngineFixture {
 protected:
  EmojiBurst() {
    // The player template is cloned with its scripts, as a scene's registered classes are.
    RegisterEngineClasses(ClassRegistry::Global());
    // Registration has to come before a burst, because cloning the template also recreates its
    // scripts.
    RegisterGameScripts(ClassRegistry::Global());
    OpenEmptyScene();
    canvas = &Object("Canvas");
    GameObject& centre = Object("Centre", {}, canvas);
    centre.AddComponent<RectTransform>().anchoredPosition = {100, 50};
    GameObject& player = Object("EmojiPlayer", {}, canvas);
    // The inactive template neither plays nor counts as a spawned emoji.
    player.SetActive(false);
    player.AddComponent<RectTransform>();
    PlayGif& gif = player.AddComponent<PlayGif>();
    gif.image = &player.AddComponent<UIImage>();
    gif.maxTargetScale = 0;  // no growth: the frames start at once
    GameObject& root = Object("Emojis");
    handler = &root.AddComponent<EmojieHandler>();
    handler->centerPoint = centre.GetComponent<RectTransform>();
    handler->boundsFromCenter = 40;
    handler->canvas = canvas;
    handler->emojiPlayer = &player;
    handler->playgif = &gif;
    // Frame names start with their mood, so a test can tell from a clone's first frame which list
    // it was drawn from.
    handler->happyEmojies = {Emoji{{"happy_a1", "happy_a2"}}, Emoji{{"happy_b1"}}};
    handler->sadEmojies = {Emoji{{"sad_a1", "sad_a2"}}, Emoji{{"sad_b1"}}};
    handler->angryEmojies = {Emoji{{"angry_a1"}}, Emoji{{"angry_b1"}}};
  }
  // The spawned clones, in the order they were made.
  std::vector<GameObject*> Spawned() const {
    // Clones are found by what they are: active canvas children with a PlayGif. The centre point
    // has no PlayGif, and the template is ruled out by identity as well as by being inactive.
    std::vector<GameObject*> found;
    for (const auto& child : canvas->children())
      if (child->activeSelf() && child->GetComponent<PlayGif>() && child.get() != handler->emojiPlayer.Get())
        found.push_back(child.get());
    return found;
  }

  GameObject* canvas = nullptr;
  EmojieHandler* handler = nullptr;
};

// With a quarter second between emojis, three arrive at about 0, 0.25 and 0.5 s. The samples fall
// at 0, 0.2, 0.3 and 0.55 s, on either side of those moments, and a further second shows that no
// fourth comes.
TEST_F(EmojiBurst, SpawnsOneEmojiOfTheMoodAQuarterSecondApartAtRandomSpotsAroundTheCentre) {
  handler->ShowEmojies(EmojiType::Sad, 3);
  EXPECT_EQ(Spawned().size(), 1u) << "the first comes at once";
  Seconds(0.2);
  EXPECT_EQ(Spawned().size(), 1u);
  Seconds(0.1);
  EXPECT_EQ(Spawned().size(), 2u);
  Seconds(0.25);
  ASSERT_EQ(Spawned().size(), 3u);
  Seconds(1);
  EXPECT_EQ(Spawned().size(), 3u) << "the burst ends with its count";

  std::set<std::pair<float, float>> spots;
  for (GameObject* emoji : Spawned()) {
    const Vec2 at = emoji->GetComponent<RectTransform>()->anchoredPosition;
    // The bound is 40 on each axis separately, so x lies within 60 to 140 and y within 10 to 90
    // round the centre at (100, 50).
    EXPECT_LE(std::abs(at.x - 100), 40);
    EXPECT_LE(std::abs(at.y - 50), 40);
    spots.insert({at.x, at.y});
    const std::vector<std::string>& frames = emoji->GetComponent<PlayGif>()->sprites;
    ASSERT_FALSE(frames.empty());
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the name begins with the mood.
    EXPECT_EQ(frames.front().rfind("sad_", 0), 0u) << frames.front();
  }
  EXPECT_EQ(spots.size(), 3u) << "each at its own random offset";
}

TEST_F(EmojiBurst, ANoughtCountOrAnUnknownMoodSpawnsNothing) {
  handler->ShowEmojies(EmojiType::Happy, 0);
  // The cast makes a mood value that has no emoji list, while the count of 3 would otherwise be
  // enough for a burst.
  handler->ShowEmojies(static_cast<EmojiType>(7), 3);
  Seconds(1);
  EXPECT_TRUE(Spawned().empty());
  // Besides spawning nothing, neither call may leave a sequence waiting in the background.
  EXPECT_EQ(handler->RunningSequences(), 0);
}

TEST_F(EmojiBurst, TheSpaceKeyBurstsTheHandlersOwnMoodAndCount) {
  handler->type = EmojiType::Angry;
  handler->emojiCount = 2;
  engine.input().QueueKey(Input::kSpaceKey);
  // Half a second covers both emojis, the second being due a quarter second after the first.
  Seconds(0.5);
  ASSERT_EQ(Spawned().size(), 2u);
  for (GameObject* emoji : Spawned()) EXPECT_EQ(emoji->GetComponent<PlayGif>()->sprites.front().rfind("angry_", 0), 0u);
  Seconds(1);
  EXPECT_EQ(Spawned().size(), 2u) << "a key press bursts once";
}

class EmojiShow : public EngineFixture {};

TEST_F(EmojiShow, RaisesOneEmojiFromBelowEveryTwoAndAHalfSeconds) {
  OpenEmptyScene();
  GameObject& root = Object("Show");
  // The root stays inactive while the faces are added, so the script does not start with an
  // unfilled list.
  root.SetActive(false);
  Play_emojis& show = root.AddComponent<Play_emojis>();
  std::vector<RectTransform*> faces;
  for (const char* name : {"Happy", "Sad", "Angry"}) {
    GameObject& face = Object(name, {}, &root);
    faces.push_back(&face.AddComponent<RectTransform>());
    faces.back()->anchoredPosition = {0, 300};
    show.emoji.emplace_back(&face);
  }
  root.SetActive(true);
  for (int round = 0; round < 4; ++round) {
    // The samples fall at 1.6, 4.1, 6.6 and 9.1 s, each a tenth of a second after a 1.5 s rise
    // ends in a 2.5 s cycle. Four rounds with three faces also cover at least one face coming up
    // again.
    Seconds(round == 0 ? 1.6 : 2.5);
    int shown = 0;
    for (RectTransform* face : faces) {
      if (!face->gameObject().activeSelf()) {
        EXPECT_FLOAT_EQ(face->anchoredPosition.y, Play_emojis::kBelowY) << "the others wait below";
        continue;
      }
      ++shown;
      EXPECT_NEAR(face->anchoredPosition.y, 0, 1e-3) << "risen in 1.5 s";
    }
    EXPECT_EQ(shown, 1) << "round " << round;
  }
}

}  // namespace
}  // namespace cakery::testing
