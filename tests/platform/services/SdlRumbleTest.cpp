/*
 * Checks rumble against virtual gamepads that SDL attaches in software, so no hardware is needed.
 * Tests attach a pad with or without a rumble callback, ask for a buzz, and judge both the
 * returned bool and the strengths that the callback stored in the shared motorCalls list.
 */
#include "platform/sdl/SdlRumble.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace cakery {
namespace {

// What SDL asked the motors of a virtual gamepad to do.
std::vector<std::pair<Uint16, Uint16>> motorCalls;

// SDL takes 0 as success here; a negative return would make the rumble request fail.
int SDLCALL RecordRumble(void*, Uint16 low, Uint16 high) {
  motorCalls.emplace_back(low, high);
  return 0;
}

int AttachVirtualGamepad(bool canRumble) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Cakery test pad";
  desc.Rumble = canRumble ? &RecordRumble : nullptr;
  return SDL_JoystickAttachVirtualEx(&desc);
}

class SdlRumbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    motorCalls.clear();
    // Real hardware could answer in place of the virtual pad, or even without one, so the results
    // would mean nothing.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real gamepad is connected";
    if (SDL_NumHaptics() > 0) GTEST_SKIP() << "a real rumble device is connected";
  }
  SdlRumble rumble;
};

TEST_F(SdlRumbleTest, NoGamepadMeansNoRumble) { EXPECT_FALSE(rumble.Rumble(40)); }

TEST_F(SdlRumbleTest, RumblesAConnectedGamepadAndNoticesWhenItIsUnplugged) {
  int index = AttachVirtualGamepad(true);
  ASSERT_GE(index, 0) << SDL_GetError();
  EXPECT_TRUE(rumble.Rumble(40));
  ASSERT_EQ(motorCalls.size(), 1u);
  EXPECT_GT(motorCalls[0].first, 0);
  EXPECT_GT(motorCalls[0].second, 0);
  // Zero milliseconds counts as no rumble even with a working pad attached.
  EXPECT_FALSE(rumble.Rumble(0));

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  EXPECT_FALSE(rumble.Rumble(40));
}

TEST_F(SdlRumbleTest, AGamepadWithoutMotorsDoesNotCount) {
  int index = AttachVirtualGamepad(false);
  ASSERT_GE(index, 0) << SDL_GetError();
  EXPECT_FALSE(rumble.Rumble(40));
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace cakery
