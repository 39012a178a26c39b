/*
 * Drives a scrolling list with simulated fingers and checks how far its content moves and whether
 * the card inside it is clicked. The fixture builds canvas, list, content and card, then Drag
 * feeds pointer events through the engine frame by frame, and the tests read the content's
 * anchored position and the click count.
 */
#include "platform/core/ScrollView.h"

#include <gtest/gtest.h>

#include "platform/core/Canvas.h"
#include "platform/core/RectTransform.h"
#include "platform/core/UIButton.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// A full-screen list (1080 tall at one canvas unit a pixel) over content 2000 tall, with a card button at the top.
class ScrollViewTest : public testing::EngineFixture {
 protected:
  ScrollViewTest() {
    engine.device.bannerStripDp = 0;  // the list over the whole screen
    OpenEmptyScene();
    GameObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& list = canvas.AddChild("List");
    auto& viewport = list.AddComponent<RectTransform>();
    viewport.anchorMin = {0, 0};
    viewport.anchorMax = {1, 1};
    viewport.sizeDelta = {0, 0};
    GameObject& contentObject = list.AddChild("Content");
    content = &contentObject.AddComponent<RectTransform>();
    // With anchor and pivot both at the top centre, anchoredPosition.y is 0 while the content's
    // top meets the list's top, and grows as the content is lifted.
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
    content->sizeDelta = {1200, 2000};
    GameObject& card = contentObject.AddChild("Card");
    card.AddComponent<RectTransform>().sizeDelta = {1000, 400};
    // The content's centre is 1000 below its top, so 800 up from there leaves the card's centre
    // 200 below the top: the 400-tall card fills the first 400 units.
    card.transform.localPosition = {0, 800, 0};
    card.AddComponent<UIButton>().onClick.AddListener([this] { ++clicks; });
    list.AddComponent<ScrollView>().content = content;
    Frames(1);
  }
  // Presses at (960, fromY), moves in steps to toY, releases there.
  void Drag(float fromY, float toY) {
    engine.input().QueuePress({960, fromY});
    Frames(1);
    for (int step = 1; step <= 10; ++step) {
      // Ten equal moves with a frame each: Drag(600, 300) travels 30 pixels a frame.
      engine.input().QueueMove({960, fromY + (toY - fromY) * step / 10});
      Frames(1);
    }
    engine.input().QueueRelease({960, toY});
    Frames(1);
  }

  RectTransform* content = nullptr;
  int clicks = 0;
};

TEST_F(ScrollViewTest, ATapClicksTheCardAndLeavesTheListWhereItWas) {
  // Five pixels in all, half a pixel a frame, still count as a tap.
  Drag(200, 205);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(content->anchoredPosition.y, 0);
}

TEST_F(ScrollViewTest, ADragScrollsTheListAndClicksNothing) {
  Drag(600, 300);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300) << "a finger moving up 300 pixels lifts the list 300 units";
  EXPECT_EQ(clicks, 0);
  // Continues from 300: the finger comes down 200, leaving 100.
  Drag(300, 500);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100);
}

TEST_F(ScrollViewTest, TheListStopsAtBothEnds) {
  Drag(500, 700);
  EXPECT_EQ(content->anchoredPosition.y, 0) << "the top cannot come down past the top of the list";
  // The limit is 2000 - 1080 = 920. One drag of 1000 already asks for more, and the second pushes
  // against the stop.
  Drag(1000, 0);
  Drag(1000, 0);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 920) << "the bottom stops at the bottom of the 1080-unit list";
}

TEST_F(ScrollViewTest, AnElementsLocalPositionMovesItsRectangle) {
  GameObject& card = *engine.Find("Canvas/List/Content/Card");
  Rect at = card.GetComponent<RectTransform>()->CanvasRect(engine.device);
  card.transform.localPosition = {50, 300, 0};
  Rect moved = card.GetComponent<RectTransform>()->CanvasRect(engine.device);
  EXPECT_FLOAT_EQ(moved.x - at.x, 50);
  // The rectangle's y grows upwards here: going from 800 to 300 gives -500.
  EXPECT_FLOAT_EQ(moved.y - at.y, -500);
}

}  // namespace
}  // namespace cakery
