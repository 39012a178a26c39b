/*
 * Checks the small scripts that animate a popup or button each time it is shown. Every test builds
 * its object hidden, adds the script and what it needs, and then activates it, because showing is
 * what starts the effect. Frames are counted to look before, during and after the delay, and the
 * grid and animation tests show their popup twice to prove that the effect starts over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flow/GridPopup.h"
#include "flow/MenuTestSupport.h"
#include "flow/NextBtnDelay.h"
#include "flow/play_AnimatePopup.h"
#include "platform/animation/FrameAnimator.h"

namespace cakery {
namespace {

class MenuPopups : public testing::MenuFixture {
 protected:
  MenuPopups() { OpenEmptyScene("Mainmenu"); }
};

TEST_F(MenuPopups, GridButtonsPopInTogetherEachTimeThePopupShows) {
  GameObject& popup = HiddenObject("Grid");
  GridPopup& grid = popup.AddComponent<GridPopup>();
  grid.Scale_value = {1.2f, 1.1f, 1};
  for (int i = 0; i < 3; ++i) grid.grid_Buttons.emplace_back(popup.AddChild("Button"));
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first showing" : "second showing");
    popup.SetActive(true);
    Frames(1);
    // On the second showing the buttons were left at full size, so 0 here proves that showing
    // resets them before the delay begins.
    for (const auto& button : grid.grid_Buttons) EXPECT_EQ(button->transform.localScale.x, 0);
    Frames(8);  // inside the 0.15 s delay
    for (const auto& button : grid.grid_Buttons) EXPECT_EQ(button->transform.localScale.x, 0);
    // Enough frames for the rest of the delay and the whole growth. The targets differ in x and y,
    // so a uniform scale would fail.
    Frames(30);
    for (const auto& button : grid.grid_Buttons) {
      EXPECT_FLOAT_EQ(button->transform.localScale.x, 1.2f);
      EXPECT_FLOAT_EQ(button->transform.localScale.y, 1.1f);
    }
    popup.SetActive(false);
    Frames(1);
  }
}

TEST_F(MenuPopups, TheNextButtonWaitsThenGrows) {
  GameObject& button = HiddenObject("Next");
  NextBtnDelay& delay = button.AddComponent<NextBtnDelay>();
  button.SetActive(true);
  Frames(1);
  // The test does not assign NextBtn: the script falls back to its own object.
  EXPECT_EQ(delay.NextBtn.Get(), &button);
  EXPECT_EQ(button.transform.localScale.x, 0);
  // With the frame above this makes 86 frames, just short of the delay. The 20 that follow cover
  // its end and the growth.
  Frames(85);
  EXPECT_EQ(button.transform.localScale.x, 0) << "hidden for 1.5 s";
  Frames(20);
  EXPECT_FLOAT_EQ(button.transform.localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(button.transform.localScale.z, 0.6f);
}

TEST_F(MenuPopups, TheAnimatedPopupRestartsItsAnimationWhenShown) {
  GameObject& popup = HiddenObject("Popup");
  FrameAnimator& animator = popup.AddComponent<FrameAnimator>();
  popup.AddComponent<play_AnimatePopup>();
  popup.SetActive(true);
  Frames(1);
  EXPECT_TRUE(animator.enabled());
  EXPECT_TRUE(animator.IsPlaying());
  popup.SetActive(false);
  Frames(1);
  // Hiding switches the animator off as well as stopping it, so the next showing has to enable it
  // again before it can play.
  EXPECT_FALSE(animator.enabled());
  EXPECT_FALSE(animator.IsPlaying());
  popup.SetActive(true);
  Frames(1);
  EXPECT_TRUE(animator.enabled());
  EXPECT_TRUE(animator.IsPlaying());
}

}  // namespace
}  // namespace cakery
