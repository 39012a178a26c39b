/*
 * Checks what the ad overlay draws and which input it takes, by stepping a real engine and reading
 * the draw list instead of pixels. The fixture builds a game canvas, starts the SDKs non-headless
 * and captures each frame's list in a Draw hook; the tests compare positions in that list, where a
 * later item lies on top. Clicks are queued on the engine's input and take effect in the next
 * step. The last two tests build an overlay without the fixture, for a run with no ImmediateUi and
 * for an engine destroyed first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Canvas.h"
#include "platform/core/Log.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIImage.h"
#include "platform/render/SceneDrawer.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdSdksFixture.h"

namespace cakery {
namespace {

class AdOverlayTest : public testing::AdSdksFixture {
 protected:
  AdOverlayTest() {
    // A game canvas with a high sorting order of its own, which the ad must still cover.
    GameObject& canvas = engine.scene().CreateObject("GameCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = 500;
    GameObject& panel = canvas.AddChild("Panel");
    auto& rt = panel.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    panel.AddComponent<UIImage>().color = kGameColour;
    Start(TestConfig(), /*headless=*/false);
    // Drawn where the runner draws: after the overlay declared its buttons, before the frame ends.
    engine.AddHook(Engine::Phase::Draw, [this] { drawn = drawer.Build(); });
  }
  DrawList Frame() {
    Step();
    return drawn;
  }
  // The index of the first item drawn as this label, or -1.
  static int LabelAt(const DrawList& list, const std::string& text) {
    for (size_t i = 0; i < list.items.size(); ++i)
      if (list.items[i].kind == DrawItem::Kind::Text && list.items[i].text.text == text) return static_cast<int>(i);
    return -1;
  }
  // Finds the game by the colour of an item's first vertex, so kGameColour must stay unlike
  // anything the overlay draws. The empty check comes first because an item may carry no vertices.
  static int GamePanelAt(const DrawList& list) {
    for (size_t i = 0; i < list.items.size(); ++i)
      if (!list.items[i].vertices.empty() && list.items[i].vertices[0].color == kGameColour) return static_cast<int>(i);
    return -1;
  }
  static constexpr Color kGameColour{0.1f, 0.8f, 0.3f, 1};
  SceneDrawer drawer{engine, &ui};
  DrawList drawn;
};

TEST_F(AdOverlayTest, TheAdCardAndItsCloseButtonAreDrawnOverTheGame) {
  SimulatedAdNetwork& network = Mediation();
  StartNetwork(network);
  network.Load(AdUnitFormat::Interstitial, "");
  StepUntil([&] { return network.IsReady(AdUnitFormat::Interstitial); });
  network.Show(AdUnitFormat::Interstitial, "Break");
  DrawList counting = Frame();
  int game = GamePanelAt(counting);
  ASSERT_GE(game, 0);
  // With the panel found at 0 or later, a label index above it also proves that the label was
  // drawn, since a missing one gives -1.
  EXPECT_GT(LabelAt(counting, "TEST AD"), game);
  EXPECT_GT(LabelAt(counting, "Close in 2 s"), game);
  EXPECT_EQ(LabelAt(counting, AdOverlay::kCloseLabel), -1) << "no close button during the countdown";

  // At 1/60 s a frame, 150 frames are 2.5 s, past the 2 s closeDelay of TestConfig, so the
  // countdown has given way to the close button.
  Step(150);
  DrawList closable = Frame();
  EXPECT_GT(LabelAt(closable, AdOverlay::kCloseLabel), GamePanelAt(closable));
  Vec2 close = sdks->Overlay().CloseButtonRect().Center();
  engine.input().QueuePress(close);
  Step();
  engine.input().QueueRelease(close);
  Step();
  DrawList gone = Frame();
  EXPECT_EQ(LabelAt(gone, "TEST AD"), -1);
}

TEST_F(AdOverlayTest, ABannerIsDrawnAtItsPositionOverTheGame) {
  SimulatedAdNetwork& network = Direct();
  StartNetwork(network);
  network.CreateAdView(AdUnitFormat::Banner, "", AdViewPosition::Top, AdViewWidth::Full, {0.2f, 0.1f, 0.1f, 1});
  network.ShowAdView(AdUnitFormat::Banner);
  StepUntil([&] { return network.AdViewVisible(AdUnitFormat::Banner); });
  DrawList list = Frame();
  int label = LabelAt(list, "Test Ad - direct banner");
  ASSERT_GT(label, GamePanelAt(list));
  Rect box = list.items[label].text.box;
  Rect expected = AdOverlay::AdViewRect(AdUnitFormat::Banner, AdViewPosition::Top, AdViewWidth::Full, engine.device);
  EXPECT_NEAR(box.y, expected.y, 0.5f);
  EXPECT_NEAR(box.h, expected.h, 0.5f);

  // The ad view is not created again: the banner's rectangle has to be worked out from the current
  // screen size for the next frame.
  engine.device.screenWidth = 1280;
  engine.device.screenHeight = 720;
  DrawList resized = Frame();
  Rect moved = resized.items[LabelAt(resized, "Test Ad - direct banner")].text.box;
  EXPECT_NEAR(moved.w, 1280, 0.5f) << "the full-width banner follows the screen";
}

TEST_F(AdOverlayTest, ADialogShowsItsTextsAndButtonsAndTakesInputUntilHidden) {
  int clicks = 0;
  GameObject& button = engine.scene().CreateObject("Canvas2");
  // The button fills its canvas, which sorts above the fixture's at 500, so a click leaking
  // through the dialog at any point would raise clicks.
  button.AddComponent<Canvas>().sortingOrder = 600;
  GameObject& play = button.AddChild("Play");
  auto& rt = play.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  play.AddComponent<UIImage>();
  play.AddComponent<UIButton>().onClick.AddListener([&] { ++clicks; });

  AdOverlay& overlay = sdks->Overlay();
  overlay.ShowDialog({"Title", "Message", {"Yes", "No"}});
  DrawList list = Frame();
  EXPECT_GE(LabelAt(list, "Title"), 0);
  EXPECT_GE(LabelAt(list, "Message"), 0);
  EXPECT_GE(LabelAt(list, "Yes"), 0);
  EXPECT_GE(LabelAt(list, "No"), 0);
  Vec2 no = overlay.DialogButtonRect(1).Center();
  EXPECT_LT(overlay.DialogButtonRect(0).x, overlay.DialogButtonRect(1).x) << "buttons left to right";
  engine.input().QueuePress(no);
  Step();
  engine.input().QueueRelease(no);
  Step();
  EXPECT_EQ(overlay.TakeDialogChoice(), 1);
  EXPECT_EQ(overlay.TakeDialogChoice(), std::nullopt) << "a choice is taken once";
  EXPECT_EQ(clicks, 0);
  overlay.HideDialog();
  engine.input().QueuePress({10, 10});
  Step();
  engine.input().QueueRelease({10, 10});
  Step();
  EXPECT_EQ(clicks, 1) << "the game has its input back";
}

// No ImmediateUi exists here, so the overlay has to match presses to its button rectangles itself.
// Press and release are queued before a single step, and the pair still counts as a click.
TEST(AdOverlayWithoutUiTest, TheOverlayRecognisesItsOwnButtonsWhenTheRunHasNoImmediateUi) {
  Log::SetEcho(false);
  Engine engine;
  engine.OpenScene(std::make_unique<Scene>("Tool"));
  ASSERT_EQ(ImmediateUi::Current(), nullptr);
  AdOverlay overlay(engine);
  overlay.ShowDialog({"Title", "Message", {"Yes", "No"}});
  Vec2 yes = overlay.DialogButtonRect(0).Center();
  engine.input().QueuePress(yes);
  engine.input().QueueRelease(yes);
  engine.Step(1.0 / 60);
  EXPECT_EQ(overlay.TakeDialogChoice(), 0);
  engine.input().QueuePress(yes);
  engine.input().QueueRelease(overlay.DialogButtonRect(1).Center());
  engine.Step(1.0 / 60);
  EXPECT_EQ(overlay.TakeDialogChoice(), std::nullopt) << "a press slid off its button chooses nothing";
}

TEST(AdOverlayWithoutUiTest, AnOverlayThatOutlivesItsEngineLetsGoWithoutTouchingIt) {
  Log::SetEcho(false);
  auto engine = std::make_unique<Engine>();
  engine->OpenScene(std::make_unique<Scene>("Tool"));
  // Held by pointer so that the engine can be destroyed first. The card and the ad view are set up
  // beforehand to leave the overlay with state to let go of, in HideCard and in its destructor.
  auto overlay = std::make_unique<AdOverlay>(*engine);
  overlay->ShowCard({});
  overlay->SetAdView("direct/banner", {0, 0, 10, 10}, {}, "Banner", true);
  engine.reset();
  overlay->HideCard();  // no engine to give the input back to, and none is touched (the sanitizer run checks)
  overlay.reset();
}

}  // namespace
}  // namespace cakery
