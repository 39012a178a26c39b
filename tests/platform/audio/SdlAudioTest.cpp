/*
 * Runs the SDL mixer behind the AudioSystem interface on SDL's dummy driver, so no sound hardware
 * is needed. Each test sets the driver, opens the audio on a temporary folder of WAV files and
 * then follows voices by their ids. Besides playback state, the tests measure DecodedBytes to tell
 * streamed clips from those held in memory. SdlAudio::Open hands back a different AudioSystem when
 * no device opens, which is why the tests cast the result before relying on the mixer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/VorbisHeader.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAudio.h"

namespace cakery {
namespace {

// Sets SDL's audio driver for one test and puts the old setting back.
class AudioDriver {
 public:
  // The old value is copied into a string, because the pointer from getenv may stop being valid
  // once setenv changes the variable.
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  // An empty old_ means the variable was not set at all, which is restored by removing it rather
  // than by setting it to an empty text. Nested instances undo each other correctly because locals
  // are destroyed in reverse order.
  ~AudioDriver() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

class SdlAudioTest : public ::testing::Test {
 protected:
  SdlAudioTest() : dir(testing::FreshTempDir("sdlaudio")) {
    Log::SetEcho(false);
    // Long enough that nothing ends on its own while a test looks at it.
    testing::WriteWav(dir / "sounds/long.wav", {.frames = 44100 * 20});
  }
  ~SdlAudioTest() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SdlAudioTest, OnTheDummyDeviceVoicesPlayPauseAndStop) {
  // Comes before Open, which needs the variable in place when SDL picks its driver; being declared
  // first, it is also undone only after the audio is destroyed.
  AudioDriver driver("dummy");
  std::unique_ptr<AudioSystem> audio = SdlAudio::Open({dir});
  ASSERT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr) << "the dummy device opens";

  const AudioClip& clip = audio->Load("sounds/long.wav");
  EXPECT_TRUE(clip.found());
  EXPECT_NEAR(clip.duration(), 20.0, 0.01) << "measured from the file";
  VoiceId once = audio->Play(clip, 0.5f);
  // The volume of 2 is above the range and is kept as 1, as checked below.
  VoiceId loop = audio->Play(clip, 2, true);
  EXPECT_TRUE(audio->IsPlaying(once));
  EXPECT_FLOAT_EQ(audio->VoiceVolume(loop), 1);
  EXPECT_EQ(audio->PlayingVoiceCount(), 2);

  audio->PauseAll();
  EXPECT_TRUE(audio->IsPlaying(loop)) << "paused still counts as playing";
  audio->ResumeAll();
  audio->Stop(once);
  EXPECT_FALSE(audio->IsPlaying(once));
  EXPECT_TRUE(audio->IsPlaying(loop));

  audio->SetMasterVolume(-3);
  EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
  audio->SetMasterVolume(0.7f);
  EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.7f);
}

// A long clip (the music) plays from its file on the mixer's music stream: none of it is held decoded, unless a
// second long voice plays at once.
TEST_F(SdlAudioTest, ALongClipIsStreamedAndOnlyShortOnesAreHeldDecoded) {
  testing::WriteWav(dir / "sounds/short.wav", {.frames = 44100});
  AudioDriver driver("dummy");
  std::unique_ptr<AudioSystem> audio = SdlAudio::Open({dir});
  auto* mixer = dynamic_cast<SdlAudio*>(audio.get());
  ASSERT_NE(mixer, nullptr);
  const AudioClip& music = audio->Load("sounds/long.wav");
  EXPECT_EQ(mixer->DecodedBytes(), 0u) << "20 s of music, streamed";
  audio->Load("sounds/short.wav");
  const size_t oneSecond = mixer->DecodedBytes();
  // One second of this file is 44100 x 2 = 88200 bytes, so the bound also shows that the decoded
  // form takes more room than the samples in the file.
  EXPECT_GT(oneSecond, 100000u) << "a 1 s clip is decoded";

  VoiceId tune = audio->Play(music, 0.5f, true);
  ASSERT_TRUE(audio->IsPlaying(tune));
  audio->SetVoiceVolume(tune, 0.25f);
  EXPECT_FLOAT_EQ(audio->VoiceVolume(tune), 0.25f);
  audio->PauseAll();
  EXPECT_TRUE(audio->IsPlaying(tune)) << "paused still counts as playing";
  audio->ResumeAll();
  EXPECT_EQ(mixer->DecodedBytes(), oneSecond) << "playing the stream decodes nothing";

  VoiceId second = audio->Play(music, 0.5f);
  ASSERT_TRUE(audio->IsPlaying(second)) << "the stream is taken: the second voice is decoded and plays";
  // The decoded copy of the 20 s clip comes on top of the 1 s clip, about 21 times oneSecond in
  // total; 19 leaves room for rounding.
  EXPECT_GT(mixer->DecodedBytes(), oneSecond * 19);
  EXPECT_EQ(audio->PlayingVoiceCount(), 2);
  // Only the repeating ends here. The voice keeps the music stream until Stop, so the stream
  // becomes free for another voice at that point and not before.
  audio->EndLoop(tune);
  EXPECT_TRUE(audio->IsPlaying(tune)) << "ending the loop lets the pass play out";
  audio->Stop(tune);
  EXPECT_FALSE(audio->IsPlaying(tune));
  EXPECT_TRUE(audio->IsPlaying(second));
  VoiceId again = audio->Play(music, 0.5f, true);
  EXPECT_TRUE(audio->IsPlaying(again)) << "the stream is free again";
  EXPECT_GT(mixer->DecodedBytes(), oneSecond * 19) << "the decoded copy still plays";
  audio->Stop(second);
  // The voice in again uses the stream and needs no decoded copy, so only the short clip's bytes
  // are left.
  EXPECT_EQ(mixer->DecodedBytes(), oneSecond) << "the decoded copy goes once nothing plays it";
  EXPECT_TRUE(audio->IsPlaying(again));
}

// At a scene change the short clips not playing are let go; played again, each is decoded again from its file.
TEST_F(SdlAudioTest, IdleClipsAreLetGoAtASceneChangeAndDecodedAgainWhenPlayed) {
  testing::WriteWav(dir / "sounds/chop.wav", {.frames = 44100});
  testing::WriteWav(dir / "sounds/whisk.wav", {.frames = 44100 * 2});
  AudioDriver driver("dummy");
  std::unique_ptr<AudioSystem> audio = SdlAudio::Open({dir});
  auto* mixer = dynamic_cast<SdlAudio*>(audio.get());
  ASSERT_NE(mixer, nullptr);
  const AudioClip& chop = audio->Load("sounds/chop.wav");
  const size_t oneSecond = mixer->DecodedBytes();
  VoiceId whisk = audio->Play("sounds/whisk.wav", 1, true);
  // One second of chop plus two of whisk gives three times oneSecond: Load has decoded chop
  // although it was never played.
  ASSERT_EQ(mixer->DecodedBytes(), oneSecond * 3);

  audio->LetGoOfIdleSounds();
  EXPECT_EQ(mixer->DecodedBytes(), oneSecond * 2) << "the whisk plays on; the chop is let go";
  EXPECT_TRUE(audio->IsPlaying(whisk));
  // Plays through the reference taken before the clip was let go: dropping the decoded samples
  // leaves the AudioClip itself, with its file and duration, in place.
  VoiceId again = audio->Play(chop);
  EXPECT_TRUE(audio->IsPlaying(again));
  EXPECT_EQ(mixer->DecodedBytes(), oneSecond * 3) << "decoded again to play";
  EXPECT_NEAR(chop.duration(), 1.0, 0.01);
}

// The mixer decodes the shipped Ogg sounds to the length headless runs read from their headers.
TEST_F(SdlAudioTest, AShippedOggSoundDecodesToTheLengthHeadlessRunsCount) {
  ASSERT_EQ(testing::RunSoundgen({(dir / "sounds").string(), "pop", "music_kitchen"}), 0);
  AudioDriver driver("dummy");
  std::unique_ptr<AudioSystem> audio = SdlAudio::Open({dir});
  ASSERT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr);
  // A second, silent system on the same folder gives the length a run without a device would use
  // for the same name.
  auto silent = AudioSystem::Silent({dir});
  for (const char* name : {"sounds/pop.wav", "sounds/music_kitchen.wav"}) {
    SCOPED_TRACE(name);
    const AudioClip& played = audio->Load(name);
    ASSERT_TRUE(played.found());
    EXPECT_EQ(played.file().extension(), ".ogg");
    std::optional<VorbisHeader> header = VorbisHeader::Read(played.file());
    ASSERT_TRUE(header);
    // The mixer's length may differ by up to a millisecond, about 44 samples at 44100 Hz, while
    // the silent system has to match the header exactly.
    EXPECT_NEAR(played.duration(), header->Duration(), 0.001);
    EXPECT_DOUBLE_EQ(silent->Load(name).duration(), header->Duration());
  }
  EXPECT_TRUE(audio->IsPlaying(audio->Play("sounds/music_kitchen.wav", 1, true)));
}

TEST_F(SdlAudioTest, OneShotsBeyondTheFirstChannelsGetChannelsOfTheirOwn) {
  AudioDriver driver("dummy");
  std::unique_ptr<AudioSystem> audio = SdlAudio::Open({dir});
  auto* sdl = dynamic_cast<SdlAudio*>(audio.get());
  ASSERT_NE(sdl, nullptr);
  std::vector<VoiceId> voices;
  // The clip lasts 20 s, so none of the 40 voices ends by itself and frees its channel during the
  // test.
  for (int i = 0; i < 40; ++i) voices.push_back(audio->Play("sounds/long.wav"));
  EXPECT_GE(sdl->ChannelCount(), 40);
  for (VoiceId v : voices) EXPECT_TRUE(audio->IsPlaying(v));
  audio->Stop(voices.front());
  // Starts a voice right after one was stopped, when a freed channel may be taken again. An id
  // therefore has to name the voice and not just the channel, or the old id would seem to play
  // once more.
  VoiceId reuse = audio->Play("sounds/long.wav");
  EXPECT_TRUE(audio->IsPlaying(reuse));
  EXPECT_FALSE(audio->IsPlaying(voices.front())) << "a channel's new voice is not its old one";
}

TEST_F(SdlAudioTest, AMissingClipPlaysAsHalfASecondOfSilence) {
  AudioDriver driver("dummy");
  std::unique_ptr<AudioSystem> audio = SdlAudio::Open({dir});
  ASSERT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr);
  // The count runs on across tests, so only its growth is compared.
  int warnings = Log::WarningCount();
  VoiceId voice = audio->Play("sounds/nowhere.wav");
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  EXPECT_TRUE(audio->IsPlaying(voice));
  EXPECT_DOUBLE_EQ(audio->Load("sounds/nowhere.wav").duration(), AudioSystem::kMissingClipSeconds);
}

TEST_F(SdlAudioTest, WithoutADeviceItWarnsAndPlaysSilently) {
  const struct {
    const char* why;
    const char* driver;
    bool holdDevice;
  } cases[] = {{"no such driver", "no-such-driver", false}, {"device already open", "dummy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    AudioDriver driver("dummy");
    // In the second case this keeps the device open through the whole pass, so the Open below
    // fails although its driver is a good one. It is opened before the driver is switched, so that
    // it gets the working one.
    std::unique_ptr<AudioSystem> holder = c.holdDevice ? SdlAudio::Open({dir}) : nullptr;
    AudioDriver wanted(c.driver);
    int warnings = Log::WarningCount();
    std::unique_ptr<AudioSystem> audio = SdlAudio::Open({dir});
    EXPECT_EQ(dynamic_cast<SdlAudio*>(audio.get()), nullptr);
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    // The replacement takes over the same folders, so clips are still found and timed from their
    // files.
    EXPECT_EQ(audio->SearchRoots(), std::vector<std::filesystem::path>{dir});
    EXPECT_TRUE(audio->IsPlaying(audio->Play("sounds/long.wav"))) << "the stand-in keeps the state";
  }
}

}  // namespace
}  // namespace cakery
