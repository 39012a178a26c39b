/*
 * These tests check that a vibration leaves two effects: a line in the trace and, if a gamepad is
 * attached, a rumble of the same length. The fixture reads the trace back as JSON, and a fake
 * gamepad notes the durations it was given. Durations of zero or less must produce neither effect.
 */
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "support/EngineFixture.h"

namespace cakery {
namespace {

// Haptics takes ownership of this object, so the calls are written to a vector owned by the test,
// which can still be read after the gamepad is replaced. That vector must outlive every call to
// Rumble.
class RecordingRumble : public GamepadRumble {
 public:
  explicit RecordingRumble(std::vector<int>& calls) : calls_(calls) {}
  bool Rumble(int milliseconds) override {
    calls_.push_back(milliseconds);
    return true;
  }

 private:
  std::vector<int>& calls_;
};

class HapticsTest : public testing::EngineFixture {
 protected:
  // Parses the whole trace afresh at each call and keeps the haptics events in the order they were
  // written, since the engine may trace other events too.
  std::vector<nlohmann::json> HapticsEvents() const {
    std::vector<nlohmann::json> events;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event["ev"] == "haptics") events.push_back(event);
    }
    return events;
  }

  Haptics haptics;
  std::vector<int> rumbles;
};

TEST_F(HapticsTest, EachVibrationIsTracedWithItsDurationAndRumblesTheGamepad) {
  haptics.SetRumble(std::make_unique<RecordingRumble>(rumbles));
  const std::vector<int> durations = {1, 40, 250, 1000};
  for (int ms : durations) haptics.Vibrate(ms);

  std::vector<nlohmann::json> events = HapticsEvents();
  // An assertion, because the loop below indexes the events by the number of durations.
  ASSERT_EQ(events.size(), durations.size());
  for (size_t i = 0; i < durations.size(); ++i) {
    EXPECT_EQ(events[i]["ms"], durations[i]) << "vibration " << i;
    EXPECT_EQ(events[i].size(), 3u) << events[i].dump();  // t, ev, ms and nothing else
  }
  EXPECT_EQ(rumbles, durations);
}

TEST_F(HapticsTest, EventCarriesTheGameTimeOfTheFrameItHappenedIn) {
  Frames(31);  // the first frame does not advance time: 30 frames of 1/60 s
  haptics.Vibrate(40);
  std::vector<nlohmann::json> events = HapticsEvents();
  ASSERT_EQ(events.size(), 1u);
  // The 30 advancing frames of 1/60 s add up to 0.5 s.
  EXPECT_DOUBLE_EQ(events[0]["t"].get<double>(), 0.5);
}

TEST_F(HapticsTest, NothingHappensForAZeroOrNegativeDuration) {
  // A gamepad is attached so that an empty list shows the duration was refused, not that nobody
  // was listening.
  haptics.SetRumble(std::make_unique<RecordingRumble>(rumbles));
  for (int ms : {0, -1, -500}) haptics.Vibrate(ms);
  EXPECT_TRUE(HapticsEvents().empty());
  EXPECT_TRUE(rumbles.empty());
}

TEST_F(HapticsTest, WithoutAGamepadOnlyTheTraceEventRemains) {
  haptics.SetRumble(std::make_unique<RecordingRumble>(rumbles));
  // Attaching first and then passing null shows that a gamepad can be removed: the 60 ms vibration
  // is traced but does not reach the old recorder.
  haptics.SetRumble(nullptr);
  haptics.Vibrate(60);
  EXPECT_EQ(HapticsEvents().size(), 1u);
  EXPECT_TRUE(rumbles.empty());
}

}  // namespace
}  // namespace cakery
