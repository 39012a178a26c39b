/*
 * Checks how ImmediateUi turns pointer events into clicks on buttons that are declared anew in
 * every frame. HandlePointer tests a press against the buttons of the last finished frame, so a
 * test ends a frame with the button before it presses. A click completed by the release is handed
 * back by the next Button call. The drawing tests call AppendTo between Button and EndFrame, while
 * the frame's own button is still current.
 */
#include <gtest/gtest.h>

#include "platform/render/ImmediateUi.h"

namespace cakery {
namespace {

// One button at (100, 100) - (300, 160), declared every frame as the diagnostics overlay does.
class ImmediateUiTest : public ::testing::Test {
 protected:
  static constexpr Rect kRect{100, 100, 200, 60};
  // Runs one frame: declares the button, ends the frame; true when the button said it was clicked.
  bool Frame() {
    bool clicked = ui.Button(kRect, "Reload");
    ui.EndFrame();
    return clicked;
  }
  ImmediateUi ui;
};

TEST_F(ImmediateUiTest, APressAndReleaseOnTheButtonClickItOnceAndNeverReachTheScene) {
  Frame();
  EXPECT_TRUE(ui.HandlePointer(Input::Phase::Press, 0, {150, 120}));
  EXPECT_FALSE(Frame()) << "held, not yet clicked";
  EXPECT_TRUE(ui.HandlePointer(Input::Phase::Move, 0, {160, 130})) << "the drag belongs to the button";
  EXPECT_TRUE(ui.HandlePointer(Input::Phase::Release, 0, {160, 130}));
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame()) << "one click, one answer";
}

TEST_F(ImmediateUiTest, PressesElsewhereOrReleasedAwayDoNotClick) {
  Frame();
  EXPECT_FALSE(ui.HandlePointer(Input::Phase::Press, 0, {50, 50})) << "off the button: the scene's press";
  // This release is over the button, but its press was not, so it must not count as a click.
  EXPECT_FALSE(ui.HandlePointer(Input::Phase::Release, 0, {150, 120})) << "the scene's release too";
  EXPECT_FALSE(Frame());
  ASSERT_TRUE(ui.HandlePointer(Input::Phase::Press, 1, {150, 120}));
  EXPECT_TRUE(ui.HandlePointer(Input::Phase::Release, 1, {500, 500})) << "taken, but slid off: no click";
  EXPECT_FALSE(Frame());
}

TEST_F(ImmediateUiTest, ATransparentButtonDrawsNothingButStillClicks) {
  const Color invisible{1, 1, 1, 0};
  ui.Button(kRect, "Corner", invisible);
  ui.EndFrame();
  ui.HandlePointer(Input::Phase::Press, 0, {150, 120});
  ui.HandlePointer(Input::Phase::Release, 0, {150, 120});
  // The click is still waiting here because no Button call has come between the release and this
  // one.
  EXPECT_TRUE(ui.Button(kRect, "Corner", invisible));
  DrawList list;
  ui.AppendTo(list);
  EXPECT_TRUE(list.items.empty());
}

TEST_F(ImmediateUiTest, OnlyButtonsShownLastFrameTakePresses) {
  EXPECT_FALSE(ui.HandlePointer(Input::Phase::Press, 0, {150, 120})) << "nothing shown yet";
  ui.HandlePointer(Input::Phase::Release, 0, {150, 120});
  Frame();
  // Ending a frame without a Button call leaves nothing for presses to hit, so a press at the
  // button's old place goes to the scene.
  ui.EndFrame();  // a frame in which the overlay declared nothing
  EXPECT_FALSE(ui.HandlePointer(Input::Phase::Press, 0, {150, 120}));
}

TEST_F(ImmediateUiTest, ButtonsDrawOverTheFrameAndDarkenWhileHeld) {
  Frame();
  ui.Button(kRect, "Reload");
  DrawList list;
  ui.AppendTo(list);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[1].kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.items[1].text.text, "Reload");
  Color face = list.items[0].vertices[0].color;
  ui.EndFrame();
  ui.HandlePointer(Input::Phase::Press, 0, {150, 120});
  ui.Button(kRect, "Reload");
  DrawList held;
  ui.AppendTo(held);
  // Both colours come from the first vertex of the first item, the face, so only the holding
  // differs.
  EXPECT_LT(held.items[0].vertices[0].color.r, face.r);
}

}  // namespace
}  // namespace cakery
