/*
 * Tests the component that plays sounds for a game object on top of the audio system. A source has
 * one main voice, which Play restarts, plus one-shots that sound over it, and the tests tell them
 * apart by comparing the source's own state with the system's count of playing voices. The silent
 * system from the fixture ends voices by game time, so the 0.5 s clip lasts 30 frames and the 1 s
 * clip 60. Further tests tie the sound to the life of its object, component and scene, and drive a
 * source from events in a scene file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Script.h"
#include "platform/scene/SceneLoader.h"

namespace cakery {
namespace {

class SoundSourceTest : public testing::AudioFixture {
 protected:
  // Registration lets scene files name the audio classes. Stepping one frame uses up the engine's
  // first frame, which does not advance time, so the frame counts in the tests are exact.
  void SetUp() override {
    RegisterAudioClasses(ClassRegistry::Global());
    OpenEmptyScene();
    Frames(1);
  }
};

TEST_F(SoundSourceTest, PlayRestartsTheSourcesOwnVoice) {
  SoundSource& source = MakeSource("Bell", "sounds/half.wav");
  source.Play();
  Frames(20);
  source.Play();
  EXPECT_EQ(audio().PlayingVoiceCount(), 1) << "the first pass was cut off";
  // The restart came at frame 20, so the voice now runs to frame 50 instead of 30.
  Frames(20);
  EXPECT_TRUE(source.IsPlaying()) << "40 frames in, but only 20 since the restart";
  Frames(10);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SoundSourceTest, AOneShotPlaysOverTheVoiceWithoutStoppingIt) {
  SoundSource& source = MakeSource("Mixer", "sounds/half.wav", true);
  source.Play();
  // Without arguments a one-shot plays the source's own clip, and just once even though the source
  // loops. It is the voice that ends after 30 frames.
  source.PlayOneShot();
  source.PlayOneShot("sounds/second.wav", 0.5f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(audio().PlayingVoiceCount(), 3);
  Frames(30);
  EXPECT_EQ(audio().PlayingVoiceCount(), 2) << "the half-second one-shot ended";
  Frames(30);
  EXPECT_EQ(audio().PlayingVoiceCount(), 1) << "the one-second one-shot ended";
  EXPECT_TRUE(source.IsPlaying()) << "the looping voice plays on";
}

TEST_F(SoundSourceTest, AOneShotAloneIsNotTheSourcePlaying) {
  SoundSource& source = MakeSource("Tap", "sounds/half.wav");
  source.PlayOneShot();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio().PlayingVoiceCount(), 1);
}

TEST_F(SoundSourceTest, StopSilencesTheVoiceAndItsOneShots) {
  SoundSource& source = MakeSource("Oven", "sounds/second.wav", true);
  SoundSource& other = MakeSource("Radio", "sounds/second.wav", true);
  source.Play();
  // One main voice and one one-shot belong to this source and a third voice to the other, so the
  // count of 1 after Stop shows that both of its own ended.
  source.PlayOneShot();
  other.Play();
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio().PlayingVoiceCount(), 1) << "another source's sound is not this one's to stop";
  EXPECT_TRUE(other.IsPlaying());
}

TEST_F(SoundSourceTest, TheSoundStopsWhenTheSourceGoesAway) {
  // Each case makes the source go away in a different manner. The oven sits under a parent so that
  // hiding or destroying from above can be tried as well.
  const struct {
    const char* how;
    std::function<void(Engine&, GameObject& holder, SoundSource&)> act;
  } cases[] = {
      {"object destroyed", [](Engine& e, GameObject& o, SoundSource&) { e.Destroy(o); }},
      {"parent destroyed", [](Engine& e, GameObject& o, SoundSource&) { e.Destroy(*o.parent()); }},
      {"component destroyed", [](Engine& e, GameObject&, SoundSource& s) { e.Destroy(s); }},
      {"object hidden", [](Engine&, GameObject& o, SoundSource&) { o.SetActive(false); }},
      {"parent hidden", [](Engine&, GameObject& o, SoundSource&) { o.parent()->SetActive(false); }},
      {"component disabled", [](Engine&, GameObject&, SoundSource& s) { s.SetEnabled(false); }},
      {"scene replaced", [](Engine& e, GameObject&, SoundSource&) { e.OpenScene(std::make_unique<Scene>("Next")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case starts from a new scene, because the one before may have destroyed or hidden its
    // objects.
    OpenEmptyScene();
    GameObject& kitchen = engine.CreateObject("Kitchen");
    GameObject& oven = kitchen.AddChild("Oven");
    SoundSource& source = oven.AddComponent<SoundSource>();
    source.clip = "sounds/half.wav";
    source.loop = true;
    source.Play();
    // The main voice loops and this clip lasts 1 s, so neither can end by itself in the single
    // frame before the check.
    source.PlayOneShot("sounds/second.wav");
    ASSERT_EQ(audio().PlayingVoiceCount(), 2);
    // After some of these actions the source no longer exists, so the test does not touch it again
    // and asks the audio system instead.
    c.act(engine, oven, source);
    Frames(1);
    EXPECT_EQ(audio().PlayingVoiceCount(), 0);
  }
}

TEST_F(SoundSourceTest, ASourceKeptAcrossScenesPlaysOn) {
  GameObject& music = engine.CreateObject("Music");
  SoundSource& source = music.AddComponent<SoundSource>();
  source.clip = "sounds/half.wav";
  source.loop = true;
  source.Play();
  // Has to come before OpenScene, as the switch otherwise ends the source's sound, as the "scene
  // replaced" case above shows.
  engine.KeepAcrossScenes(music);
  engine.OpenScene(std::make_unique<Scene>("Next"));
  Frames(100);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundSourceTest, PlayOnStartPlaysInTheFirstActiveFrameAndAgainOnReturn) {
  GameObject& radio = engine.CreateObject("Radio");
  // Hidden before the source is added, so playOnStart is set before the source is first active.
  radio.SetActive(false);
  SoundSource& source = radio.AddComponent<SoundSource>();
  source.clip = "sounds/half.wav";
  source.playOnStart = true;
  Frames(5);
  EXPECT_FALSE(source.IsPlaying()) << "hidden, so not started";
  radio.SetActive(true);
  Frames(1);
  EXPECT_TRUE(source.IsPlaying());
  // Longer than the 30 frames of one pass.
  Frames(40);
  EXPECT_FALSE(source.IsPlaying()) << "played once, not looping";
  // Hidden and shown with no frame in between, which still has to count as coming back.
  radio.SetActive(false);
  radio.SetActive(true);
  Frames(1);
  EXPECT_TRUE(source.IsPlaying()) << "coming back plays it again";
}

TEST_F(SoundSourceTest, AHiddenSourceDoesNotPlay) {
  SoundSource& source = MakeSource("Radio", "sounds/half.wav");
  source.gameObject().SetActive(false);
  int warnings = Log::WarningCount();
  source.Play();
  source.PlayOneShot();
  EXPECT_EQ(audio().PlayingVoiceCount(), 0);
  // One warning for each refused call.
  EXPECT_EQ(Log::WarningCount(), warnings + 2);
}

TEST_F(SoundSourceTest, VolumeClampsAndReachesWhatIsPlaying) {
  SoundSource& source = MakeSource("Whisk", "sounds/second.wav", true);
  source.volume = 0.5f;
  source.Play();
  // The one-shot's 0.5 is a share of the source's volume and not a volume of its own.
  source.PlayOneShot("", 0.5f);
  ASSERT_EQ(audio().PlayingVoiceCount(), 2);
  // Clamped to 1 in the field itself, so later reads see the limited value.
  source.SetVolume(3);
  EXPECT_FLOAT_EQ(source.volume, 1);
  source.SetVolume(0.8f);
  ASSERT_EQ(source.OneShotVoices().size(), 1u);
  VoiceId shot = source.OneShotVoices()[0];
  EXPECT_FLOAT_EQ(audio().VoiceVolume(source.voice()), 0.8f);
  // The share is applied to the current volume, 0.8 * 0.5 = 0.4, and survives the earlier change
  // to 1.
  EXPECT_FLOAT_EQ(audio().VoiceVolume(shot), 0.4f) << "the one-shot keeps its share of the source's volume";
  source.SetVolume(-1);
  EXPECT_FLOAT_EQ(source.volume, 0);
  EXPECT_FLOAT_EQ(audio().VoiceVolume(source.voice()), 0);
  EXPECT_TRUE(source.IsPlaying()) << "silent is not stopped";
}

TEST_F(SoundSourceTest, TurningLoopOffLetsTheLoopFinishItsPass) {
  SoundSource& source = MakeSource("Pour", "sounds/half.wav", true);
  source.Play();
  Frames(40);
  // SetLoop reaches the voice already playing. It is 10 frames into its second pass, so it ends at
  // frame 60: 19 more frames leave it on its last one.
  source.SetLoop(false);
  Frames(19);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  Frames(30);
  EXPECT_FALSE(source.IsPlaying()) << "the next Play is a single pass";
}

TEST_F(SoundSourceTest, ACloneCopiesTheSettingsButNotTheSound) {
  SoundSource& source = MakeSource("Ding", "sounds/half.wav", true);
  source.volume = 0.3f;
  source.Play();
  // The original is playing while it is cloned, so a copied voice id would make the clone report
  // that it plays, and its Stop would silence the original.
  GameObject& copy = engine.Instantiate(source.gameObject());
  Ref<SoundSource> cloned = copy.GetComponent<SoundSource>();
  ASSERT_TRUE(cloned);
  EXPECT_EQ(cloned->clip, "sounds/half.wav");
  EXPECT_FLOAT_EQ(cloned->volume, 0.3f);
  EXPECT_TRUE(cloned->loop);
  EXPECT_FALSE(cloned->IsPlaying());
  cloned->Stop();
  EXPECT_TRUE(source.IsPlaying()) << "stopping the clone leaves the original's voice alone";
}

TEST_F(SoundSourceTest, ANewAudioSystemLeavesOldVoicesBehindSafely) {
  SoundSource& source = MakeSource("Radio", "sounds/half.wav");
  source.Play();
  // Unlike the fixture, nothing here calls FollowClock on the new system, so the next Play has to
  // connect it to the game clock or the voice would not end on time.
  engine.SetAudio(AudioSystem::Silent({dir}));
  EXPECT_FALSE(source.IsPlaying()) << "its voice was on the old system";
  source.Play();
  Frames(29);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying()) << "the source set the new system on the game clock";
  source.Play();
  engine.SetAudio(AudioSystem::Silent({dir}));
  // The source still remembers a voice of the system just replaced. Its teardown must not take
  // that for a voice of the current one.
  engine.Destroy(source.gameObject());
  Frames(1);
  EXPECT_EQ(audio().PlayingVoiceCount(), 0);
}

// A scene script with cues wired to the radio's handlers in the scene file.
class RadioCues : public Script {
 public:
  Event onOn, onOff;
  // Ties the field names used in a scene file to the events, so the loader can attach the calls
  // listed under "onOn" and "onOff".
  static void Describe(ClassBuilder<RadioCues>& c) {
    c.Field("onOn", &RadioCues::onOn).Field("onOff", &RadioCues::onOff);
  }
};

TEST_F(SoundSourceTest, SceneFilesSetTheFieldsAndCallPlayAndStop) {
  // Has to come before LoadText, because the scene names this class. The calls show both forms of
  // target: "@Radio.Play" gives just the object, "@Radio/SoundSource.Stop" the component too.
  ClassRegistry::Global().Register<RadioCues>("RadioCues");
  engine.OpenScene(SceneLoader().LoadText(R"({"version": 1, "objects": [
    { "name": "Radio", "components": [
        { "type": "SoundSource", "clip": "sounds/half.wav", "volume": 0.25, "loop": true, "playOnStart": false } ] },
    { "name": "Cues", "scripts": [ { "class": "RadioCues",
        "onOn": [ { "call": "@Radio.Play" } ],
        "onOff": [ { "call": "@Radio/SoundSource.Stop" },
                   { "call": "@Radio.PlayOneShot", "args": ["sounds/second.wav", 0.5] } ] } ] }
  ]})",
                                          "Radio.json"));
  Frames(1);
  Ref<SoundSource> radio = engine.Find("Radio")->GetComponent<SoundSource>();
  ASSERT_TRUE(radio);
  EXPECT_EQ(radio->clip, "sounds/half.wav");
  EXPECT_FLOAT_EQ(radio->volume, 0.25f);
  EXPECT_TRUE(radio->loop);
  EXPECT_FALSE(radio->IsPlaying());

  RadioCues& cues = *engine.Find("Cues")->GetComponent<RadioCues>();
  cues.onOn.Invoke();
  // More than three passes of the clip, so still playing shows that "loop" was read from the file.
  Frames(100);
  EXPECT_TRUE(radio->IsPlaying());
  // The calls run in the order listed. Stop also ends a source's one-shots, so with the order
  // reversed no voice would be left.
  cues.onOff.Invoke();
  EXPECT_FALSE(radio->IsPlaying());
  EXPECT_EQ(audio().PlayingVoiceCount(), 1) << "the one-shot";
  // The one-shot's clip lasts 1 s, which is 60 frames.
  Frames(60);
  EXPECT_EQ(audio().PlayingVoiceCount(), 0);
}

// Needs just the registry and the loader, since a text where a number belongs is refused during
// loading, before an engine is involved.
TEST(SoundSourceSceneTest, AWrongFieldTypeNamesTheField) {
  RegisterAudioClasses(ClassRegistry::Global());
  try {
    SceneLoader().LoadText(R"({"version": 1, "objects": [
      { "name": "Radio", "components": [ { "type": "SoundSource", "volume": "loud" } ] } ]})",
                           "Bad.json");
    FAIL() << "a text volume loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("volume"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cakery
