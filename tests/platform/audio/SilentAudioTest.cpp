/*
 * Checks the audio used without a sound device, where a voice lasts as long as its clip measured
 * on the game clock. Tests start voices through the fixture's engine, run frames of 1/60 s and
 * count how many pass before a voice stops, so lengths are exact whole numbers. Pausing, the
 * game's own hold and time scaling all act on that clock. The later tests cover how a clip name is
 * turned into a file and how its length is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/SilentAudio.h"
#include "platform/audio/VorbisHeader.h"
#include "platform/core/Log.h"

namespace cakery {
namespace {

using testing::WavSpec;
using testing::WriteWav;

class SilentAudioTest : public testing::AudioFixture {
 protected:
  // Plays a clip at the current frame and counts the frames until it stops (capped).
  int FramesUntilSilent(VoiceId voice, int cap = 1000) {
    // The voice is asked before each frame, so one that has already stopped gives 0. The cap ends
    // the count for a voice that would never stop, such as a loop.
    int frames = 0;
    while (audio().IsPlaying(voice) && frames < cap) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

// The spec lists sample rate, channels, bits and sample frames in that order; the length is sample
// frames divided by rate, whatever the channels and bits.
struct LengthCase {
  const char* name;
  WavSpec spec;
  int frames;  // 1/60 s frames the clip should last
};

TEST_F(SilentAudioTest, AClipPlaysForItsLengthInGameTimeWhateverItsFormat) {
  // For example stereo16 has 11025 / 22050 = 0.5 s, which is 30 frames, and quarter has 11025 /
  // 44100 = 0.25 s, which is 15.
  const LengthCase cases[] = {
      {"mono16", {44100, 1, 16, 22050}, 30},  {"stereo16", {22050, 2, 16, 11025}, 30},
      {"mono8", {8000, 1, 8, 4000}, 30},      {"stereo24", {48000, 2, 24, 48000}, 60},
      {"quarter", {44100, 1, 16, 11025}, 15},
  };
  OpenEmptyScene();
  Frames(1);
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("sounds/") + c.name + ".wav";
    WriteWav(dir / path, c.spec);
    VoiceId voice = audio().Play(path);
    ASSERT_NE(voice, 0);
    EXPECT_DOUBLE_EQ(audio().Load(path).duration(), c.frames / 60.0);
    EXPECT_EQ(FramesUntilSilent(voice), c.frames);
  }
}

TEST_F(SilentAudioTest, TheLengthIsCountedInScaledGameTime) {
  OpenEmptyScene();
  Frames(1);
  // Each frame now moves game time by 1/120 s, so the 0.5 s clip takes 60 frames instead of 30.
  engine.time.timeScale = 0.5;
  VoiceId voice = audio().Play("sounds/half.wav");
  EXPECT_EQ(FramesUntilSilent(voice), 60);
}

TEST_F(SilentAudioTest, ALoopPlaysUntilStopped) {
  OpenEmptyScene();
  Frames(1);
  VoiceId loop = audio().Play("sounds/half.wav", 1, true);
  // 600 frames are 10 s, or 20 passes of the clip.
  Frames(600);
  EXPECT_TRUE(audio().IsPlaying(loop));
  audio().Stop(loop);
  EXPECT_FALSE(audio().IsPlaying(loop));
  EXPECT_EQ(audio().PlayingVoiceCount(), 0);
}

TEST_F(SilentAudioTest, EndingALoopLetsItFinishThePassItIsIn) {
  OpenEmptyScene();
  Frames(1);
  VoiceId loop = audio().Play("sounds/half.wav", 1, true);
  Frames(40);  // 10 frames into the second pass
  audio().EndLoop(loop);
  // The second pass began at frame 30 and was 10 frames in, so 30 - 10 = 20 remain.
  EXPECT_EQ(FramesUntilSilent(loop), 20);
}

TEST_F(SilentAudioTest, PausingHoldsTheClockForPlayingAndNewVoices) {
  OpenEmptyScene();
  Frames(1);
  VoiceId early = audio().Play("sounds/half.wav");
  Frames(15);
  audio().PauseAll();
  VoiceId late = audio().Play("sounds/half.wav");
  Frames(200);
  EXPECT_TRUE(audio().IsPaused());
  EXPECT_TRUE(audio().IsPlaying(early)) << "a paused voice still counts as playing";
  EXPECT_TRUE(audio().IsPlaying(late));
  audio().ResumeAll();
  EXPECT_EQ(FramesUntilSilent(early), 15);
  // Both voices had time left at the resume, early 15 frames and late its full 30. Counting early
  // down has already run 15 frames, which leaves 30 - 15 for late.
  EXPECT_EQ(FramesUntilSilent(late), 15) << "started while paused, so its clock began at the resume";
}

TEST_F(SilentAudioTest, PausingTwiceNeedsOneResume) {
  OpenEmptyScene();
  Frames(1);
  VoiceId voice = audio().Play("sounds/half.wav");
  audio().PauseAll();
  audio().PauseAll();
  // Pausing is a state and not a count, so a single resume undoes both calls. No frame has run
  // since Play, hence the full 30 below.
  audio().ResumeAll();
  EXPECT_FALSE(audio().IsPaused());
  EXPECT_EQ(FramesUntilSilent(voice), 30);
}

// A popup's pause and the game's pause are two holds: resuming the game does not resume what the popup paused.
TEST_F(SilentAudioTest, TheGamesPauseHoldsTheSoundApartFromAPopupsPause) {
  OpenEmptyScene();
  Frames(1);
  VoiceId voice = audio().Play("sounds/half.wav");
  Frames(5);
  engine.pause.Set(GamePause::Reason::WindowAway, true);
  Frames(100);
  EXPECT_TRUE(audio().IsHeld());
  EXPECT_TRUE(audio().IsPlaying(voice)) << "held while paused";
  // The popup's pause is set while the game's hold is still on, so the two overlap and lifting the
  // hold must leave this one standing.
  audio().PauseAll();
  engine.pause.Set(GamePause::Reason::WindowAway, false);
  Frames(100);
  EXPECT_FALSE(audio().IsHeld());
  EXPECT_TRUE(audio().IsPlaying(voice)) << "still paused by the popup";
  EXPECT_TRUE(audio().IsPaused());
  audio().ResumeAll();
  // Only the 5 frames before the hold were played; neither stretch of 100 frames used up any of
  // the clip: 30 - 5 = 25.
  EXPECT_EQ(FramesUntilSilent(voice), 25);
}

TEST_F(SilentAudioTest, VolumesClampToTheUnitRange) {
  const struct {
    float given, kept;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.4f, 0.4f}, {1, 1}, {7, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  VoiceId voice = audio().Play("sounds/half.wav", 1, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    audio().SetMasterVolume(c.given);
    EXPECT_FLOAT_EQ(audio().MasterVolume(), c.kept);
    audio().SetVoiceVolume(voice, c.given);
    EXPECT_FLOAT_EQ(audio().VoiceVolume(voice), c.kept);
    EXPECT_FLOAT_EQ(audio().VoiceVolume(audio().Play("sounds/half.wav", c.given)), c.kept);
  }
}

TEST_F(SilentAudioTest, AMissingClipWarnsOnceAndLastsHalfASecond) {
  OpenEmptyScene();
  Frames(1);
  int warnings = Log::WarningCount();
  VoiceId voice = audio().Play("sounds/nowhere.wav");
  audio().Play("sounds/nowhere.wav");
  // The second Play finds the name already known as missing and adds no warning.
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  EXPECT_NE(Log::LastLine().find("sounds/nowhere.wav"), std::string::npos);
  EXPECT_FALSE(audio().Load("sounds/nowhere.wav").found());
  EXPECT_EQ(FramesUntilSilent(voice), 30);
}

TEST_F(SilentAudioTest, AFileThatIsNotAWaveCountsAsMissing) {
  std::filesystem::create_directories(dir / "sounds");
  // The file exists and has the right extension, so it is its content that makes the clip count as
  // missing, with the same warning and length as an absent file.
  std::ofstream(dir / "sounds/notes.wav") << "not a sound";
  int warnings = Log::WarningCount();
  const AudioClip& clip = audio().Load("sounds/notes.wav");
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  EXPECT_FALSE(clip.found());
  EXPECT_DOUBLE_EQ(clip.duration(), AudioSystem::kMissingClipSeconds);
}

TEST_F(SilentAudioTest, ClipsAreLookedUpInRootOrderAndKept) {
  std::filesystem::path first = dir / "first", second = dir / "second";
  WriteWav(first / "sounds/both.wav", {.frames = 11025});
  WriteWav(second / "sounds/both.wav", {.frames = 22050});
  WriteWav(second / "sounds/only.wav", {.frames = 44100});
  // A system of its own, since the fixture's looks in a single folder and this test needs two in a
  // known order.
  auto silent = AudioSystem::Silent({first, second});

  const AudioClip& both = silent->Load("sounds/both.wav");
  EXPECT_EQ(both.file(), first / "sounds/both.wav");
  EXPECT_DOUBLE_EQ(both.duration(), 0.25);
  EXPECT_EQ(silent->Load("sounds/only.wav").file(), second / "sounds/only.wav");

  std::filesystem::remove(first / "sounds/both.wav");
  // Comparing addresses shows that Load returns the very same clip although its file is gone,
  // while Resolve looks at the disk again and now finds the copy in the second root.
  EXPECT_EQ(&silent->Load("sounds/both.wav"), &both) << "loaded once, then kept";
  EXPECT_EQ(silent->Resolve("sounds/both.wav"), second / "sounds/both.wav");
}

// Scenes name the shipped sounds "sounds/x.wav"; the build writes them as sounds/x.ogg, and headless timing follows
// the Ogg's own length.
TEST_F(SilentAudioTest, AShippedSoundIsFoundAsOggAndPlaysForItsLength) {
  ASSERT_EQ(testing::RunSoundgen({(dir / "sounds").string(), "egg_crack", "door"}), 0);
  // Placed beside the generated door.ogg so that both files could answer to the name; its 4410
  // samples last 0.1 s, which tells them apart.
  WriteWav(dir / "sounds/door.wav", {.frames = 4410});
  OpenEmptyScene();
  Frames(1);
  const AudioClip& crack = audio().Load("sounds/egg_crack.wav");
  EXPECT_EQ(crack.file(), dir / "sounds/egg_crack.ogg");
  std::optional<VorbisHeader> header = VorbisHeader::Read(crack.file());
  ASSERT_TRUE(header);
  EXPECT_DOUBLE_EQ(crack.duration(), header->Duration());
  // A clip ending partway through a frame still plays in that frame, so the count rounds up. The
  // small amount taken off keeps a length of exactly n frames from becoming n + 1 through
  // floating-point error.
  EXPECT_EQ(FramesUntilSilent(audio().Play(crack)), static_cast<int>(std::ceil(header->Duration() * 60 - 1e-6)));
  EXPECT_EQ(audio().Load("sounds/egg_crack.ogg").file(), crack.file()) << "its own name finds it too";

  const AudioClip& door = audio().Load("sounds/door.wav");
  EXPECT_EQ(door.file(), dir / "sounds/door.wav") << "a WAV of the very name comes first";
  EXPECT_DOUBLE_EQ(door.duration(), 0.1);
}

TEST(AudioSearchRootsTest, ARunLooksInItsAssetsThenInTheGeneratedAssetsBesideThem) {
  // The roots are compared as paths only, so the folder named here does not have to exist.
  auto roots = AudioSystem::DefaultSearchRoots("/games/cakery/build/assets");
  ASSERT_GE(roots.size(), 2u);
  EXPECT_EQ(roots[0], std::filesystem::path("/games/cakery/build/assets"));
  EXPECT_EQ(roots[1], std::filesystem::path("/games/cakery/build/assets-generated"));
  // On Linux this link leads to the running program, whose own folder is searched as well; its
  // place in the list is left open, so the test looks for it anywhere.
  auto programDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_NE(std::find(roots.begin(), roots.end(), programDir / "assets-generated"), roots.end());
}

}  // namespace
}  // namespace cakery
