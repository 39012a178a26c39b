/*
 * Checks how the screen is shared between the game and a banner strip at its bottom. The first
 * test works out the strip's height from plain device values; the others build a small scene on
 * one device and look at the result through the input mapping, canvas rectangles and the list of
 * items to draw. All of them rest on the same split: the game's height is the screen height less
 * the strip, and screen y grows downwards while world y grows upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Device.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/input/Input.h"
#include "platform/render/SceneDrawer.h"
#include "platform/services/AdOverlay.h"
#include "support/EngineFixture.h"

namespace cakery::testing {
namespace {

TEST(BannerStrip, IsFiftyDensityIndependentUnitsHighAndNeverMoreThanAQuarterOfTheScreen) {
  struct Case {
    int width, height, dpi, stripDp;
    int strip;
  };
  // The expected strip is dp times dpi over 160, rounded, and at most a quarter of the height. At
  // 320 dpi, 50 dp gives 50 * 320 / 160 = 100 pixels; at 264 dpi it gives 82.5, so 83. On the
  // screen 360 high the same 100 pixels are cut to 90. A strip of 0 dp leaves the whole height to
  // the game.
  for (const Case& c : std::vector<Case>{{1920, 1080, 320, 50, 100},
                                         {1280, 800, 160, 50, 50},
                                         {2400, 1080, 480, 50, 150},
                                         {2048, 1536, 264, 50, 83},
                                         {640, 360, 320, 50, 90},  // a quarter of 360
                                         {1920, 1080, 320, 0, 0}}) {
    Device d;
    d.screenWidth = c.width;
    d.screenHeight = c.height;
    d.dpi = c.dpi;
    d.bannerStripDp = c.stripDp;
    EXPECT_EQ(d.BannerStripPixels(), c.strip) << c.width << "x" << c.height << " at " << c.dpi;
    EXPECT_EQ(d.GameHeight(), c.height - c.strip);
    EXPECT_FLOAT_EQ(AdOverlay::AdViewRect(AdUnitFormat::Banner, AdViewPosition::Bottom, AdViewWidth::Full, d).y,
                    static_cast<float>(c.height - c.strip))
        << "a bottom banner fills the strip exactly";
  }
}

// A 1920 x 1080 phone at 320 dpi: the game has the top 980 pixels, the banner the 100 below.
class BannerStripScreen : public EngineFixture {
 protected:
  BannerStripScreen() {
    OpenEmptyScene();
    Object("Main Camera", {0, 0, -10}).AddComponent<Camera>();
  }
};

TEST_F(BannerStripScreen, TheCameraShowsItsWholeHeightAboveTheStrip) {
  Input& input = engine.input();
  // The view is 7.2 units high and is fitted into 980 pixels, about 136 pixels a unit, so world y
  // 0 lands at 490 and not at the screen's middle, 540. Pixel 1040 maps back to about -4.04,
  // beyond the view's lower edge.
  EXPECT_NEAR(input.WorldToScreen({0, -3.6f, 0}).y, 980, 1e-3) << "the bottom of the view meets the strip";
  EXPECT_NEAR(input.WorldToScreen({0, 3.6f, 0}).y, 0, 1e-3);
  EXPECT_NEAR(input.WorldToScreen({0, 0, 0}).y, 490, 1e-3);
  EXPECT_NEAR(input.ScreenToWorld({960, 980}).y, -3.6f, 1e-4);
  EXPECT_LT(input.ScreenToWorld({960, 1040}).y, -3.6f) << "a press on the strip is below the game";
}

TEST_F(BannerStripScreen, GameCanvasesEndAtTheStripAndTheAdsCanvasCoversIt) {
  for (bool overStrip : {false, true}) {
    GameObject& root = Object(overStrip ? "Ads" : "Game");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.overBannerStrip = overStrip;
    root.AddComponent<RectTransform>();
    GameObject& button = Object("Button", {}, &root);
    RectTransform& rect = button.AddComponent<RectTransform>();
    // Anchor and pivot both sit at the bottom centre, so the button's lower edge rests on the
    // lower edge of its canvas and shows where that canvas ends.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0};
    rect.sizeDelta = {200, 100};
    const Rect onScreen = rect.ScreenRect(engine.device);
    EXPECT_NEAR(onScreen.y + onScreen.h, overStrip ? 1080 : 980, 0.5) << root.name;
  }
}

TEST_F(BannerStripScreen, TheStripCoversTheGameBelowItAndTheAdsDrawOnIt) {
  // At about 136 pixels a unit the sprite's centre is near pixel 966, just above the strip that
  // starts at 980.
  GameObject& low = Object("LowSprite", {0, -3.5f, 0});
  low.AddComponent<SpriteRenderer>().image = "art/low.svg";
  GameObject& ads = Object("Ads");
  Canvas& adsCanvas = ads.AddComponent<Canvas>();
  adsCanvas.overBannerStrip = true;
  ads.AddComponent<RectTransform>();
  GameObject& banner = Object("Banner", {}, &ads);
  banner.AddComponent<RectTransform>();
  banner.AddComponent<UIImage>().image = "art/banner.svg";

  SceneDrawer drawer(engine, nullptr, nullptr);
  DrawList list = drawer.Build();
  // Items are drawn in list order, so a higher index covers a lower one. A missing item gives -1,
  // which would pass the "less than" checks below; the asserts on 0 come first for that reason.
  auto indexOf = [&](auto&& match) {
    for (size_t i = 0; i < list.items.size(); ++i)
      if (match(list.items[i])) return static_cast<int>(i);
    return -1;
  };
  const int sprite = indexOf([](const DrawItem& item) { return item.image == "art/low.svg"; });
  // The strip has no name to look for, so it is known by its shape: no image, and every vertex at
  // or below the strip's top, with one pixel of slack. Items without vertices are ruled out first,
  // since the loop would accept them.
  const int strip = indexOf([](const DrawItem& item) {
    if (!item.image.empty() || item.vertices.empty()) return false;
    for (const DrawVertex& v : item.vertices)
      if (v.position.y < 979) return false;
    return true;
  });
  const int bannerItem = indexOf([](const DrawItem& item) { return item.image == "art/banner.svg"; });
  ASSERT_GE(sprite, 0);
  ASSERT_GE(strip, 0) << "a flat strip from y 980 down";
  ASSERT_GE(bannerItem, 0);
  EXPECT_LT(sprite, strip) << "the game's sprite reaching below is covered";
  EXPECT_LT(strip, bannerItem) << "the ads draw over the strip";
}

TEST_F(BannerStripScreen, ABackdropGrowsToFillTheViewOnEveryScreenShapeKeepingItsShape) {
  GameObject& backdrop = Object("Backdrop");
  SpriteRenderer& picture = backdrop.AddComponent<SpriteRenderer>();
  picture.image = "art/bg.svg";
  picture.size = {12.8f, 7.2f};
  picture.coversView = true;
  // With a strip of 100 pixels the view is 1920 x 980, wider than the picture's 16:9, so filling
  // the width takes a height of at least 1080. On 2048 x 1536 the view is 2048 x 1436 and narrower
  // than the picture, so filling the height takes a width of about 2553. The shapes thus try both
  // directions of growth.
  for (auto [w, h] : {std::pair{1920, 1080}, {2048, 1536}, {2400, 1080}, {1280, 800}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine.device.screenWidth = w;
    engine.device.screenHeight = h;
    SceneDrawer drawer(engine, nullptr, nullptr);
    DrawList list = drawer.Build();
    const DrawItem* drawn = nullptr;
    for (const DrawItem& item : list.items)
      if (item.image == "art/bg.svg") drawn = &item;
    ASSERT_NE(drawn, nullptr);
    // The start values lie far outside any screen, so the first vertex replaces them; an item
    // without vertices would keep them and fail the checks below.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const DrawVertex& v : drawn->vertices) {
      minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    EXPECT_LE(minX, 0.5f);
    EXPECT_GE(maxX, w - 0.5f);
    EXPECT_LE(minY, 0.5f);
    EXPECT_GE(maxY, engine.device.GameHeight() - 0.5f);
    EXPECT_NEAR((maxX - minX) / (maxY - minY), 12.8f / 7.2f, 0.01f) << "not stretched";
  }
}

}  // namespace
}  // namespace cakery::testing
