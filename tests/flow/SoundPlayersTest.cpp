/*
 * Exercises three audio scripts in a simulated engine: background music reached through the static
 * BgSoundHandler::_instance, one-shot effects paired with a picture banner, and a volume fade. The
 * music tests install a scene loader and move between scenes with Go, while the other tests
 * assemble their objects by hand in an empty scene. Objects are built first, then frames run so
 * that the scripts start, and only then is their state read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/BgSoundHandler.h"
#include "flow/MenuTestSupport.h"
#include "flow/Sound_Effect.h"
#include "flow/Sound_Volume.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Random.h"
#include "platform/core/SpriteRenderer.h"

namespace cakery {
namespace {

class BackgroundMusic : public testing::MenuFixture {
 protected:
  BackgroundMusic() {
    // Every opening of "Mainmenu" builds a fresh menu holding a music player with two tracks.
    engine.SetSceneLoader([](const std::string& name) {
      auto scene = std::make_unique<Scene>(name);
      // Other scenes come back empty, so a player found in one of them must have survived from the
      // menu.
      if (name != "Mainmenu") return scene;
      GameObject& music = scene->CreateObject("BgMusic");
      BgSoundHandler& player = music.AddComponent<BgSoundHandler>();
      for (const char* clip : {"sounds/menu.wav", "sounds/cake.wav"}) {
        SoundSource& track = music.AddChild(clip).AddComponent<SoundSource>();
        track.clip = clip;
        // A looping track does not end by itself, so whether it still plays later depends on the
        // scene changes alone.
        track.loop = true;
        // The order here fixes the indices: SoundPlay(0) is menu.wav and SoundPlay(1) is cake.wav.
        player.BgSounds.emplace_back(track);
      }
      return scene;
    });
  }
  void Go(const std::string& scene) {
    engine.LoadScene(scene);
    Frames(2);
  }
  // Filters the engine's scripts by dynamic type instead of relying on _instance, so a leftover
  // second player would be counted too.
  std::vector<BgSoundHandler*> Players() const {
    std::vector<BgSoundHandler*> out;
    for (Script* script : engine.CollectScripts())
      if (auto* player = dynamic_cast<BgSoundHandler*>(script)) out.push_back(player);
    return out;
  }
};

TEST_F(BackgroundMusic, PlaysOnThroughOtherScenes) {
  Go("Mainmenu");
  BgSoundHandler::_instance->SoundPlay(0);
  // This raw pointer is used again after two scene changes. The ASSERT on the player count comes
  // before that use, so the test stops there if the player is gone.
  SoundSource* track = BgSoundHandler::_instance->BgSounds[0].Get();
  Go("LoadingScene");
  Go("1.StrawberryCut");
  ASSERT_EQ(Players().size(), 1u);
  EXPECT_TRUE(track->IsPlaying());
}

TEST_F(BackgroundMusic, TheNewestPlayerWinsAfterReEntry) {
  Go("Mainmenu");
  // A Ref turns false once its object is destroyed, which a plain pointer could not show. The
  // voice id is also saved now, because the old source cannot be asked for it later.
  Ref<BgSoundHandler> older = BgSoundHandler::_instance;
  older->SoundPlay(0);
  VoiceId olderVoice = older->BgSounds[0]->voice();
  Go("Selection");
  Go("Mainmenu");
  std::vector<BgSoundHandler*> players = Players();
  ASSERT_EQ(players.size(), 1u) << "exactly one music player after coming back";
  EXPECT_FALSE(older) << "the older player's object was destroyed";
  EXPECT_EQ(BgSoundHandler::_instance.Get(), players[0]);
  EXPECT_FALSE(engine.audio().IsPlaying(olderVoice)) << "the older music stopped";
  BgSoundHandler::_instance->SoundPlay(1);
  // A count of one rules out old music still sounding underneath the new track.
  EXPECT_EQ(engine.audio().PlayingVoiceCount(), 1);
}

class SoundEffects : public testing::MenuFixture {
 protected:
  SoundEffects() {
    OpenEmptyScene("BatterMake");
    GameObject& manager = engine.CreateObject("Sound_Manager");
    source = &manager.AddComponent<SoundSource>();
    player = &manager.AddComponent<Sound_Effect>();
    // This list and Voice_Effcet are parallel: the picture at an index belongs to the clip at the
    // same index.
    player->Effect_Sound = {"sounds/yum.wav", "sounds/wow.wav", "sounds/great.wav", "sounds/nice.wav"};
    player->Voice_Effcet = {"art/voice/yum.svg", "art/voice/wow.svg", "art/voice/great.svg", "art/voice/nice.svg"};
    player->Click_Sound = {"sounds/click.wav"};
    player->Blender = "sounds/blender.wav";
    player->OvenComplete = "sounds/ding.wav";
    GameObject& banner = engine.CreateObject("VoiceBanner");
    banner.SetActive(false);
    player->Voice_Banner = &banner;
    player->Voice_staticEffect = &banner.AddComponent<SpriteRenderer>();
    // One frame lets the script start and pick up its sound source before a test uses it.
    Frames(1);
  }
  SoundSource* source = nullptr;
  Sound_Effect* player = nullptr;
};

TEST_F(SoundEffects, TakesItsOwnSoundSourceWhenItStarts) { EXPECT_EQ(player->audio.Get(), source); }

TEST_F(SoundEffects, TheVoiceBannerShowsThePictureOfTheClipPlayed) {
  for (uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine.random.Seed(seed);
    // A second generator with the same seed predicts the script's pick. This holds only while
    // effect_SoundPlay makes that pick with its first draw, over the same range.
    Random same(seed);
    int expected = same.Range(0, static_cast<int>(player->Effect_Sound.size()));
    player->effect_SoundPlay();
    EXPECT_EQ(player->Voice_staticEffect->image, player->Voice_Effcet[expected]);
    EXPECT_TRUE(player->Voice_Banner->activeSelf());
    // At 60 frames per second, 95 frames are about 1.58 s, just past the 1.5 s the banner stays
    // up. The next seed therefore starts with a hidden banner.
    Frames(95);
    EXPECT_FALSE(player->Voice_Banner->activeSelf()) << "hidden 1.5 s later";
  }
}

TEST_F(SoundEffects, LoopingEffectsLoopUntilStopLoopTime) {
  player->BlenderMethod();
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->OneShotVoices().size(), 1u);
  player->StopLoopTime();
  EXPECT_FALSE(source->loop);
  player->OvenCompllteMethod();
  EXPECT_FALSE(source->loop) << "a one-off effect leaves the loop setting alone";
  // No frame runs between the two effects, so the blender's voice is still listed beside the
  // oven's.
  EXPECT_EQ(source->OneShotVoices().size(), 2u) << "effects overlap on the shared source";
}

using SoundVolumeFade = testing::MenuFixture;

TEST_F(SoundVolumeFade, FadesItsSourceInAfterTwoSeconds) {
  OpenEmptyScene("Oven");
  GameObject& object = engine.CreateObject("Hum");
  SoundSource& source = object.AddComponent<SoundSource>();
  object.AddComponent<Sound_Volume>();
  Frames(1);
  EXPECT_EQ(source.volume, 0);
  // With the first frame this makes 111 frames, or 1.85 s. The 15 that follow bring it to 126
  // frames, or 2.1 s, where the volume must be 0.4.
  Frames(110);
  EXPECT_EQ(source.volume, 0) << "still silent before two seconds";
  Frames(15);
  EXPECT_FLOAT_EQ(source.volume, 0.4f);
}

}  // namespace
}  // namespace cakery
