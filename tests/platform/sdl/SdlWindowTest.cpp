/*
 * Feeds made-up SDL events to a window and checks what comes out at the engine: screen size,
 * pointers, function keys, the away state and the end of the pump. Events go through SDL's own
 * queue, so they are handled in the order they were pushed. Input is checked only after Pump,
 * which drains that queue and then steps one frame; Away and the key handler need the drain as
 * well. The tests share the fixture's engine and window.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/render/ImmediateUi.h"
#include "platform/sdl/SdlWindow.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// A window on SDL's dummy video driver, fed with events as the desktop would send them.
class SdlWindowTest : public testing::EngineFixture {
 protected:
  SdlWindowTest() {
    OpenEmptyScene();
    window = SdlWindow::Open(engine);
  }
  // The check waits until here because gtest's ASSERT macros return from the enclosing function,
  // which a constructor does not allow. A fatal failure in SetUp also skips the test body, so no
  // test dereferences a null window.
  void SetUp() override { ASSERT_TRUE(window) << "the dummy video driver opens windows"; }

  // Every type but motion is sent as a left button event.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Unlike the mouse's pixels, x and y are fractions of the window from 0 to 1.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // The window's events reach the input layer at the start of the next frame.
  void Pump() {
    EXPECT_TRUE(window->PumpEvents());
    Frames(1);
  }

  // Destroyed before the base fixture, so the window goes before the engine it was opened on.
  std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, TheDeviceFollowsTheWindowsSizeInPixels) {
  EXPECT_EQ(engine.device.screenWidth, 1280);
  EXPECT_EQ(engine.device.screenHeight, 720);
  // Clears any resize left from opening, so the later true can only come from the new size.
  window->TakeResized();
  SDL_SetWindowSize(window->Handle(), 800, 450);
  Pump();
  EXPECT_EQ(engine.device.screenWidth, 800);
  EXPECT_EQ(engine.device.screenHeight, 450);
  EXPECT_TRUE(window->TakeResized());
  EXPECT_FALSE(window->TakeResized()) << "said once";
}

TEST_F(SdlWindowTest, TheMouseIsPointerZeroAndDragsOnlyWhileHeld) {
  Mouse(SDL_MOUSEMOTION, 50, 50);
  Pump();
  EXPECT_FALSE(engine.input().PointerHeld(0));
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  Pump();
  EXPECT_TRUE(engine.input().PointerHeld(0));
  EXPECT_EQ(engine.input().PointerScreen(), (Vec2{100, 200}));
  Mouse(SDL_MOUSEMOTION, 150, 210);
  Pump();
  EXPECT_EQ(engine.input().PointerScreen(), (Vec2{150, 210}));
  Mouse(SDL_MOUSEBUTTONUP, 160, 220);
  Pump();
  EXPECT_FALSE(engine.input().PointerHeld(0));
  EXPECT_TRUE(engine.input().PointerUp());
}

TEST_F(SdlWindowTest, FingersArePointersFromOneUpAndTheirMouseEchoesAreIgnored) {
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 12, 0.25f, 0.75f);
  Mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);
  Pump();
  EXPECT_EQ(engine.input().TouchCount(), 2) << "the touch's made-up mouse press is not a third pointer";
  EXPECT_TRUE(engine.input().PointerHeld(1));
  EXPECT_TRUE(engine.input().PointerHeld(2));
  EXPECT_FALSE(engine.input().PointerHeld(0));
  // The second finger's place: 0.25 * 1280 = 320 and 0.75 * 720 = 540.
  EXPECT_EQ(engine.input().PointerScreen(), (Vec2{320, 540})) << "fractions of the window";
  // The lift is queued before the new touch, so id 1 is free again within the same pump, while
  // finger 12 keeps id 2.
  Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Pump();
  EXPECT_TRUE(engine.input().PointerHeld(1)) << "a new finger takes the free id";
  EXPECT_TRUE(engine.input().PointerHeld(2));
  EXPECT_EQ(engine.input().TouchCount(), 2);
}

TEST_F(SdlWindowTest, TheDiagnosticsButtonsTakeTheirPressesFromTheScene) {
  ImmediateUi ui;
  // Returning true keeps the event from the scene. The filter holds ui by reference, so it must
  // not run after this body ends.
  window->SetPointerFilter([&](Input::Phase phase, int id, Vec2 at) { return ui.HandlePointer(phase, id, at); });
  ui.Button({0, 0, 100, 100}, "Log");
  ui.EndFrame();
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
  Pump();
  EXPECT_FALSE(engine.input().PointerHeld(0));
  Mouse(SDL_MOUSEBUTTONUP, 50, 50);
  Pump();
  EXPECT_FALSE(engine.input().PointerUp());
  // The click is reported when the same button is drawn again after the release.
  EXPECT_TRUE(ui.Button({0, 0, 100, 100}, "Log"));
  Mouse(SDL_MOUSEBUTTONDOWN, 500, 500);
  Pump();
  EXPECT_TRUE(engine.input().PointerHeld(0)) << "away from the buttons the scene has it";
}

TEST_F(SdlWindowTest, FunctionKeysReachTheirHandlerOncePerPress) {
  std::vector<int> pressed;
  window->SetFunctionKeyHandler([&](int n) { pressed.push_back(n); });
  auto key = [](SDL_Keycode code, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  };
  key(SDLK_F9, 0);
  key(SDLK_F9, 1);  // held down: the key repeats, the handler does not
  key(SDLK_a, 0);
  key(SDLK_F2, 0);
  Pump();
  EXPECT_EQ(pressed, (std::vector<int>{9, 2}));
}

TEST_F(SdlWindowTest, ThePlayerIsAwayWhileTheWindowIsMinimisedHiddenOrUnfocused) {
  auto send = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  send(SDL_WINDOWEVENT_MINIMIZED);
  Pump();
  EXPECT_FALSE(window->Away()) << "a window never focused (a desktop without a window manager) never waits";
  // Focus alone is enough here: the minimise that came before the first focus does not count.
  send(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_FALSE(window->Away());
  // Each round starts and ends focused. Minimising or hiding must also drop the focus, since no
  // separate loss is sent and a restore alone does not bring the player back.
  for (Uint8 leaving : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    send(leaving);
    Pump();
    EXPECT_TRUE(window->Away()) << int(leaving);
    send(SDL_WINDOWEVENT_RESTORED);
    Pump();
    EXPECT_TRUE(window->Away()) << "restored but another window still has the keys";
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    EXPECT_FALSE(window->Away());
  }
  // A window manager may give the focus to the iconified window: it is still away until it is back on the screen.
  send(SDL_WINDOWEVENT_MINIMIZED);
  send(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_TRUE(window->Away());
  send(SDL_WINDOWEVENT_RESTORED);
  Pump();
  EXPECT_FALSE(window->Away());
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsThePump) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Pump is not used because it expects PumpEvents to return true.
  EXPECT_FALSE(window->PumpEvents());
}

}  // namespace
}  // namespace cakery
