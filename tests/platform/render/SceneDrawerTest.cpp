/*
 * Checks that a scene of sprites, canvases, particles and a toast becomes the right list of items
 * to draw. Most tests build a small scene on a 1920 x 1080 screen, call Build and look at the
 * order, corners, colours and image names of the items. Others ask ImagesIn which pictures a scene
 * needs and at what pixel size, without drawing it. The fixture holds one drawer for a whole test,
 * which matters where a second Build has to reuse what the first one made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/input/Input.h"
#include "platform/mask/EraseMaskSurface.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/SceneDrawer.h"
#include "platform/services/Toast.h"
#include "platform/tween/TweenEngine.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// Half the size of the cross product of two sides. Taking the absolute value makes the order of
// the corners irrelevant, so flipped or turned triangles count as positive too.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
  return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// The screen area the item's triangles cover.
float Area(const DrawItem& item) {
  float sum = 0;
  // Written as i + 2 < size rather than with a subtraction, because size_t would wrap round for an
  // empty index list. Overlapping triangles count twice, so a right sum also shows that the pieces
  // of a fill do not overlap.
  for (size_t i = 0; i + 2 < item.indices.size(); i += 3)
    sum += TriangleArea(item.vertices[item.indices[i]].position, item.vertices[item.indices[i + 1]].position,
                        item.vertices[item.indices[i + 2]].position);
  return sum;
}

Rect Bounds(const DrawItem& item) {
  // The start values lie far outside the screen, so the first vertex replaces them all. The item
  // needs at least one vertex for the result to mean something.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const DrawVertex& v : item.vertices) {
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// A 1920 x 1080 screen (150 pixels a world unit through the default camera) and a drawer for it.
class SceneDrawerTest : public testing::EngineFixture {
 protected:
  // The camera over the whole screen; the banner's strip has its own tests.
  SceneDrawerTest() {
    engine.device.bannerStripDp = 0;
    OpenEmptyScene();
  }

  // The image path is made from the object's name, so tests can recognise a sprite in the list by
  // its name. The size stays at its default, which the tests below rely on being one unit, or 150
  // pixels.
  SpriteRenderer& Sprite(const std::string& name, Vec3 at, int order = 0, GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, parent);
    o.transform.localPosition = at;
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.image = "art/" + name + ".svg";
    s.sortingOrder = order;
    return s;
  }
  // Within the fixture and its tests the plain name Canvas means this method, which is why the
  // component is written cakery::Canvas.
  GameObject& Canvas(int order = 0) {
    GameObject& c = engine.CreateObject("Canvas" + std::to_string(order));
    c.AddComponent<cakery::Canvas>().sortingOrder = order;
    c.AddComponent<RectTransform>();
    return c;
  }
  // A UI element of w x h canvas units (pixels on this screen) with its centre at canvas (x, y) from the bottom left.
  GameObject& UiElement(GameObject& canvas, const std::string& name, float x, float y, float w, float h) {
    GameObject& o = canvas.AddChild(name);
    RectTransform& rt = o.AddComponent<RectTransform>();
    // With both anchors at the bottom left corner, the position counts from there and sizeDelta is
    // the full size. For example, a 200 x 100 element at (200, 150) has its top left at x 200 -
    // 100 = 100 and screen y 1080 - (150 + 50) = 880.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
  }
  // Reduces a list to names in drawing order, so that one comparison checks both what is drawn and
  // what lies on top. Text has no picture and shows up as "text".
  std::vector<std::string> Images(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& item : list.items) out.push_back(item.kind == DrawItem::Kind::Text ? "text" : item.image);
    return out;
  }

  // Kept for the whole test because the drawer remembers mask copies between builds; a new drawer
  // for every Build would not show that reuse.
  SceneDrawer drawer{engine};
};

TEST_F(SceneDrawerTest, ASpriteLandsWhereTheCameraPutsItsCorners) {
  struct Case {
    const char* why;
    Vec3 cameraAt;
    Vec3 euler;
    Vec3 scale;
    Vec2 pivot;
    Rect expected;  // screen bounds
  };
  // World (2, 1) lies at screen x 960 + 2 * 150 = 1260 and y 540 - 150 = 390. A turn of 60 degrees
  // halves the side it foreshortens, as cos 60 is 0.5. At 45 degrees the corners of the 150 pixel
  // square lie 75 * 1.41421 = 106.066 from the centre.
  const Case cases[] = {
      {"1 unit is 150 pixels; world (2, 1) is right of and above the centre",
       {0, 0, -10},
       {},
       {1, 1, 1},
       {0.5f, 0.5f},
       {1260 - 75, 390 - 75, 150, 150}},
      {"the camera's position moves the view",
       {2, 1, -10},
       {},
       {1, 1, 1},
       {0.5f, 0.5f},
       {960 - 75, 540 - 75, 150, 150}},
      {"scale stretches from the pivot", {0, 0, -10}, {}, {2, 1, 1}, {0.5f, 0.5f}, {1260 - 150, 390 - 75, 300, 150}},
      {"a pivot at the bottom left puts the position there",
       {0, 0, -10},
       {},
       {1, 1, 1},
       {0, 0},
       {1260, 390 - 150, 150, 150}},
      {"turning about x foreshortens the height",
       {0, 0, -10},
       {60, 0, 0},
       {1, 1, 1},
       {0.5f, 0.5f},
       {1260 - 75, 390 - 37.5f, 150, 75}},
      {"turning about y foreshortens the width",
       {0, 0, -10},
       {0, 60, 0},
       {1, 1, 1},
       {0.5f, 0.5f},
       {1260 - 37.5f, 390 - 75, 75, 150}},
      {"a 45 degree turn about z spreads the corners on the diagonals",
       {0, 0, -10},
       {0, 0, 45},
       {1, 1, 1},
       {0.5f, 0.5f},
       {1260 - 106.066f, 390 - 106.066f, 212.132f, 212.132f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Starting from an empty scene in each case keeps the earlier sprite and camera out, so the
    // list holds exactly one item.
    OpenEmptyScene();
    engine.scene().CreateObject("Camera").AddComponent<Camera>();
    engine.Find("Camera")->transform.localPosition = c.cameraAt;
    SpriteRenderer& s = Sprite("egg", {2, 1, 0});
    s.pivot = c.pivot;
    s.transform().localEulerAngles = c.euler;
    s.transform().localScale = c.scale;
    DrawList list = drawer.Build();
    ASSERT_EQ(list.items.size(), 1u);
    Rect b = Bounds(list.items[0]);
    EXPECT_NEAR(b.x, c.expected.x, 0.05f);
    EXPECT_NEAR(b.y, c.expected.y, 0.05f);
    EXPECT_NEAR(b.w, c.expected.w, 0.05f);
    EXPECT_NEAR(b.h, c.expected.h, 0.05f);
    Vec2 centre = engine.input().WorldToScreen(s.transform().position());
    // With another pivot the object's position is not the middle of the picture, so comparing it
    // with the centre of the bounds would mean nothing.
    if (c.pivot == Vec2{0.5f, 0.5f}) {
      EXPECT_NEAR(b.Center().x, centre.x, 0.05f) << "the drawer and the input layer agree on the camera";
      EXPECT_NEAR(b.Center().y, centre.y, 0.05f);
    }
  }
}

TEST_F(SceneDrawerTest, TheTopLeftOfThePictureIsTheTopLeftCornerUnlessFlipped) {
  SpriteRenderer& s = Sprite("egg", {0, 0, 0});
  for (bool flip : {false, true}) {
    s.flipX = flip;
    DrawItem item = drawer.Build().items.at(0);
    // Vertex 0 stays at the left on screen in both rounds. A flip swaps the picture coordinates
    // and leaves the corners where they are.
    const DrawVertex& topLeft = item.vertices[0];
    EXPECT_LT(topLeft.position.x, 960);
    EXPECT_LT(topLeft.position.y, 540) << "screen y runs down";
    EXPECT_EQ(topLeft.uv.x, flip ? 1 : 0);
    EXPECT_EQ(topLeft.uv.y, 0);
  }
}

TEST_F(SceneDrawerTest, HiddenThingsDrawNothing) {
  struct Case {
    const char* why;
    void (*hide)(SpriteRenderer&);
  };
  const Case cases[] = {
      {"a zero scale",
       [](SpriteRenderer& s) {
         s.transform().localScale = {0, 0, 0};
       }},
      {"a zero x scale alone",
       [](SpriteRenderer& s) {
         // One zero axis is enough to leave no area, although the other two are still 1.
         s.transform().localScale = {0, 1, 1};
       }},
      {"a parent scaled to zero", [](SpriteRenderer& s) { s.gameObject().parent()->transform.localScale = {}; }},
      {"edge-on to the camera",
       [](SpriteRenderer& s) {
         // Turned 90 degrees about x, the picture keeps its width but shows no height to the
         // camera.
         s.transform().localEulerAngles = {90, 0, 0};
       }},
      {"a disabled sprite", [](SpriteRenderer& s) { s.SetEnabled(false); }},
      {"an inactive object", [](SpriteRenderer& s) { s.gameObject().SetActive(false); }},
      {"an inactive parent", [](SpriteRenderer& s) { s.gameObject().parent()->SetActive(false); }},
      {"fully transparent", [](SpriteRenderer& s) { s.color.a = 0; }},
      {"off the screen",
       [](SpriteRenderer& s) {
         // Ten units are 1500 pixels, so the centre comes to x 2460 and the left edge to 2385,
         // beyond the 1920 pixels of the screen.
         s.transform().localPosition = {10, 0, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    OpenEmptyScene();
    GameObject& parent = engine.scene().CreateObject("Parent");
    SpriteRenderer& s = Sprite("egg", {1, 1, 0}, 0, &parent);
    // Proves that the sprite was drawn at first; without it the empty list below could come from a
    // faulty setup instead of the change.
    ASSERT_EQ(drawer.Build().items.size(), 1u) << "shown before it is hidden";
    c.hide(s);
    EXPECT_TRUE(drawer.Build().items.empty());
  }
}

TEST_F(SceneDrawerTest, WorldItemsSortByOrderThenNearnessThenHierarchy) {
  Sprite("late-low", {0, 0, 0}, 0);
  Sprite("high", {0, 0, 0}, 5);
  Sprite("negative", {0, 0, 0}, -3);
  // The camera looks from negative z, so z -1 is nearer than z 0. This sprite is drawn after the
  // others of order 0 although two of them are created later.
  Sprite("near-low", {0, 0, -1}, 0);
  GameObject& parent = engine.scene().CreateObject("Parent");
  Sprite("child-low", {0, 0, 0}, 0, &parent);
  GameObject& kept = engine.scene().CreateObject("Kept");
  // Moves the object out of the scene to the kept ones. They follow the scene's own objects in the
  // hierarchy, so kept-low comes after child-low at the same order and depth.
  engine.KeepAcrossScenes(kept);
  Sprite("kept-low", {0, 0, 0}, 0, &kept);
  EXPECT_EQ(Images(drawer.Build()),
            (std::vector<std::string>{"art/negative.svg", "art/late-low.svg", "art/child-low.svg", "art/kept-low.svg",
                                      "art/near-low.svg", "art/high.svg"}));
}

TEST_F(SceneDrawerTest, CanvasesDrawAboveTheWorldInTheirOrderAndTheirElementsInHierarchyOrder) {
  // The canvas with the higher order is made first, so creation order would give the wrong answer.
  GameObject& top = Canvas(2);
  UiElement(top, "Top", 100, 100, 50, 50).AddComponent<UIImage>().image = "art/top.png";
  GameObject& low = Canvas(1);
  UiElement(low, "Back", 100, 100, 50, 50).AddComponent<UIImage>().image = "art/back.png";
  GameObject& front = UiElement(low, "Front", 100, 100, 50, 50);
  front.AddComponent<UIImage>().image = "art/front.png";
  // Image and text sit on the same object, and the expected list has the picture first, so the
  // letters stay readable on it.
  front.AddComponent<UIText>().text = "Hi";
  // Order 1000 is far above that of the canvases, yet the sprite must come first: sorting orders
  // of the world and of canvases are not compared with each other.
  Sprite("world", {0, 0, 0}, 1000);
  GameObject& off = Canvas(3);
  UiElement(off, "Hidden", 100, 100, 50, 50).AddComponent<UIImage>().image = "art/hidden.png";
  off.GetComponent<cakery::Canvas>()->SetEnabled(false);
  EXPECT_EQ(Images(drawer.Build()),
            (std::vector<std::string>{"art/world.svg", "art/back.png", "art/front.png", "text", "art/top.png"}));
}

TEST_F(SceneDrawerTest, AUiImageShowsItsFillAmount) {
  struct Case {
    UIImage::FillMethod method;
    float fill;
    float areaFraction;
    Rect bounds;  // of a 200 x 100 rect whose top left is at (100, 880)
  };
  // Horizontal fills from the left and vertical from the bottom, so a quarter leaves the lowest 25
  // of 100 pixels, from y 955. Radial starts at the top centre and runs clockwise: a quarter is
  // the top right quarter. An eighth reaches the top right corner, as its triangle of 100 * 50 / 2
  // = 2500 is an eighth of 20000; a plain 45 degree angle would cover less in this wide rect.
  const Case cases[] = {
      {UIImage::FillMethod::Horizontal, 0.5f, 0.5f, {100, 880, 100, 100}},
      {UIImage::FillMethod::Horizontal, 1, 1, {100, 880, 200, 100}},
      {UIImage::FillMethod::Vertical, 0.25f, 0.25f, {100, 955, 200, 25}},
      {UIImage::FillMethod::Radial, 0.25f, 0.25f, {200, 880, 100, 50}},
      {UIImage::FillMethod::Radial, 0.5f, 0.5f, {200, 880, 100, 100}},
      {UIImage::FillMethod::Radial, 0.125f, 0.125f, {200, 880, 100, 50}},
      {UIImage::FillMethod::Radial, 0.75f, 0.75f, {100, 880, 200, 100}},
  };
  GameObject& canvas = Canvas();
  UIImage& image = UiElement(canvas, "Bar", 200, 150, 200, 100).AddComponent<UIImage>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " at " + std::to_string(c.fill));
    image.fillMethod = c.method;
    image.fillAmount = c.fill;
    DrawItem item = drawer.Build().items.at(0);
    // The area is checked as well as the bounds because bounds alone cannot tell some fills apart:
    // an eighth and a quarter share one box, and three quarters has the box of a full image.
    EXPECT_NEAR(Area(item), 200 * 100 * c.areaFraction, 0.5f);
    Rect b = Bounds(item);
    EXPECT_NEAR(b.x, c.bounds.x, 0.01f);
    EXPECT_NEAR(b.y, c.bounds.y, 0.01f);
    EXPECT_NEAR(b.w, c.bounds.w, 0.01f);
    EXPECT_NEAR(b.h, c.bounds.h, 0.01f);
  }
  image.fillAmount = 0;
  // An empty bar still has its item in the list, only without area; at(0) would throw if the item
  // were left out.
  EXPECT_EQ(Area(drawer.Build().items.at(0)), 0);
}

TEST_F(SceneDrawerTest, AHeldButtonShowsItsPressedPictureElseDrawsDarker) {
  GameObject& canvas = Canvas();
  GameObject& b = UiElement(canvas, "Go", 200, 200, 100, 100);
  UIImage& image = b.AddComponent<UIImage>();
  image.image = "art/go.svg";
  UIButton& button = b.AddComponent<UIButton>();
  button.SetPressed(true);
  DrawItem darker = drawer.Build().items.at(0);
  EXPECT_EQ(darker.image, "art/go.svg");
  // The darkening touches the colour but not the alpha, so a held button does not become
  // see-through.
  EXPECT_LT(darker.vertices[0].color.r, 1.0f);
  EXPECT_EQ(darker.vertices[0].color.a, 1.0f);
  button.pressedImage = "art/go-down.svg";
  DrawItem pressed = drawer.Build().items.at(0);
  EXPECT_EQ(pressed.image, "art/go-down.svg");
  // A picture of its own replaces the darkening; both together would show the pressed state twice.
  EXPECT_EQ(pressed.vertices[0].color.r, 1.0f);
  button.SetPressed(false);
  EXPECT_EQ(drawer.Build().items.at(0).image, "art/go.svg");
}

TEST_F(SceneDrawerTest, TextScalesWithTheCanvas) {
  // The screen is changed after the fixture has made the scene and the drawer, so the drawer has
  // to take the size when it builds. Half of 1920 x 1080 makes the font 60 / 2 = 30 pixels and the
  // box 400 / 2 = 200 wide.
  engine.device.screenWidth = 960;
  engine.device.screenHeight = 540;
  GameObject& canvas = Canvas();
  UIText& label = UiElement(canvas, "Label", 480, 270, 400, 100).AddComponent<UIText>();
  label.text = "Bake!";
  label.fontSize = 60;
  label.alignment = "left";
  DrawItem item = drawer.Build().items.at(0);
  ASSERT_EQ(item.kind, DrawItem::Kind::Text);
  EXPECT_EQ(item.text.pixelSize, 30) << "a half-size screen halves the canvas";
  EXPECT_EQ(item.text.alignment, "left");
  EXPECT_NEAR(item.text.box.w, 200, 0.01f);
  EXPECT_EQ(item.textColor, label.color);
}

TEST_F(SceneDrawerTest, AMaskIsCopiedOnlyWhenItsRevisionChanges) {
  SpriteRenderer& s = Sprite("cake", {0, 0, 0});
  EraseMaskSurface& mask = s.gameObject().AddComponent<EraseMaskSurface>();
  mask.resolution = 8;
  // The mask gets its cells once a frame has run; the check on Width guards against comparing two
  // empty masks.
  Frames(1);
  ASSERT_GT(mask.Width(), 0);
  auto first = drawer.Build().items.at(0).mask;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->cells, mask.Cells());
  // Compares the pointers, not the cells, so an equal but fresh copy would fail.
  EXPECT_EQ(drawer.Build().items.at(0).mask, first) << "an unchanged mask is not copied again";
  mask.Fill();
  auto second = drawer.Build().items.at(0).mask;
  EXPECT_NE(second, first);
  EXPECT_EQ(second->source, first->source) << "the same mask, so the renderer updates the same texture";
  EXPECT_EQ(second->cells, mask.Cells());
  // Build must put changed cells into a new object. Writing into the old one would alter a list
  // that may still be in use.
  EXPECT_NE(first->cells, second->cells) << "a frame already handed out keeps its copy";
  mask.SetEnabled(false);
  EXPECT_FALSE(drawer.Build().items.at(0).mask) << "a disabled mask hides nothing";
}

TEST_F(SceneDrawerTest, ParticlesDrawAsSmallQuadsAtTheirEmittersOrder) {
  GameObject& o = engine.scene().CreateObject("Sugar");
  o.transform.localPosition = {1, 0, 0};
  ParticleEmitter& emitter = o.AddComponent<ParticleEmitter>();
  emitter.image = "art/sugar.svg";
  // With three particles at once, no further ones and no speed, the count and the place are fixed
  // and no frame has to run before Build.
  emitter.burst = 3;
  emitter.rate = 0;
  emitter.speed = 0;
  emitter.size = 0.2f;
  emitter.sortingOrder = 4;
  Sprite("bowl", {0, 0, 0}, 5);
  emitter.Play();
  DrawList list = drawer.Build();
  ASSERT_EQ(list.items.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.items[i].image, "art/sugar.svg");
    // A turned square keeps its area and its centre but not the width of its bounds, so those two
    // are what can be checked: 30 * 30 = 900 pixels around x 1110.
    EXPECT_NEAR(Area(list.items[i]), 30 * 30, 0.5f) << "0.2 units is 30 pixels a side, whatever the turn";
    EXPECT_NEAR(Bounds(list.items[i]).Center().x, 960 + 150, 0.01f);
  }
  EXPECT_EQ(list.items[3].image, "art/bowl.svg");
}

TEST_F(SceneDrawerTest, TheToastDrawsOverEverythingForAboutTwoSeconds) {
  Toast toast(engine);
  SceneDrawer withToast(engine, nullptr, &toast);
  // A canvas of order 100 with a panel over the full screen, so the toast has to come after
  // something already high in the order.
  GameObject& canvas = Canvas(100);
  UiElement(canvas, "Panel", 960, 540, 1920, 1080).AddComponent<UIImage>();
  Frames(1);
  toast.Show("No connection");
  EXPECT_NE(traceText.str().find(R"("ev":"toast","text":"No connection")"), std::string::npos) << traceText.str();
  DrawList list = withToast.Build();
  // One item is the panel and two belong to the toast, the last being its text.
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items.back().kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.items.back().text.text, "No connection");
  EXPECT_EQ(list.items.back().textColor.a, 1.0f);
  // At 60 frames a second 110 frames are 1.83 s and the 11 more make 121 frames, or 2.02 s. The
  // two checks thus bracket the 2 s limit, and the one item left is the panel.
  Frames(110);
  EXPECT_EQ(withToast.Build().items.size(), 3u) << "still there after 1.83 s";
  Frames(11);
  EXPECT_EQ(withToast.Build().items.size(), 1u) << "gone after 2 s";
}

TEST_F(SceneDrawerTest, ImagesInListsEveryPictureOnceAtItsLargestSize) {
  Sprite("egg", {0, 0, 0}).transform().localScale = {2, 1, 1};
  // The same picture at 150 x 150. The request must keep the 300 x 150 of the stretched one, so a
  // later, smaller use must not overwrite it.
  Sprite("egg", {1, 0, 0});
  Sprite("hidden", {0, 0, 0}).gameObject().SetActive(false);
  SpriteRenderer& dollop = Sprite("dollop", {0, 0, 0}, 0, &Object("Cream", {}));
  // A zero on an axis counts as 1 when sizes are asked for. Across, the sprite's 0 counts as 1 and
  // the parent's 0.5 stays, giving 75; upwards both zeros count as 1, giving 150.
  dollop.transform().localScale = {0, 0, 0};
  dollop.gameObject().parent()->transform.localScale = {0.5f, 0, 1};
  GameObject& canvas = Canvas();
  GameObject& b = UiElement(canvas, "Go", 100, 100, 300, 120);
  b.AddComponent<UIImage>().image = "art/go.svg";
  b.AddComponent<UIButton>().pressedImage = "art/go-down.svg";
  Sprite("kitchen", {0, 0, 0}).coversView = true;
  auto requests = SceneDrawer::ImagesIn(engine.scene().root(), engine.device);
  // The six are egg, hidden, dollop, go, go-down and kitchen. The second egg adds no request, and
  // the button adds one for its pressed picture.
  ASSERT_EQ(requests.size(), 6u);
  auto find = [&](const std::string& path) {
    auto it = std::find_if(requests.begin(), requests.end(), [&](auto& r) { return r.path == path; });
    // The value (-1, -1) equals no real size, so a picture that is not in the list fails its
    // comparison instead of reading past the end.
    return it == requests.end() ? Vec2{-1, -1} : it->pixels;
  };
  EXPECT_EQ(find("art/egg.svg"), (Vec2{300, 150}));
  EXPECT_EQ(find("art/hidden.svg"), (Vec2{150, 150})) << "it may be shown later";
  EXPECT_EQ(find("art/dollop.svg"), (Vec2{75, 150})) << "shrunk to nothing, it grows in to its own size";
  EXPECT_EQ(find("art/go.svg"), (Vec2{300, 120}));
  EXPECT_EQ(find("art/go-down.svg"), (Vec2{300, 120}));
  const Vec2 backdrop = find("art/kitchen.svg");
  // The kitchen picture is square, so covering a view 1920 wide needs both its sides to reach the
  // longer side of the view.
  EXPECT_GE(std::min(backdrop.x, backdrop.y), static_cast<float>(std::max(engine.device.screenWidth, engine.device.GameHeight())))
      << "a backdrop grown to cover the whole view, as it is drawn";
}

TEST_F(SceneDrawerTest, ImagesInAsksForThePixelsOfMaskedPicturesOnly) {
  Sprite("cake", {0, 0, 0}).gameObject().AddComponent<EraseMaskSurface>();
  Sprite("plate", {1, 0, 0});
  auto requests = SceneDrawer::ImagesIn(engine.scene().root(), engine.device);
  ASSERT_EQ(requests.size(), 2u);
  // Only the cake has a mask, so it alone asks to keep its pixels. The plate shows that the flag
  // is set per picture, not for the whole scene.
  for (const ImageRequest& r : requests) EXPECT_EQ(r.keepPixels, r.path == "art/cake.svg") << r.path;
}

// A picture on its way to a larger scale is asked for at the size it will end at, so it is rasterised once
// rather than at every step of its growth.
TEST_F(SceneDrawerTest, AGrowingPictureIsAskedForAtTheSizeItsScaleTweenEndsAt) {
  // Reads the size a drawn picture is asked for, which may differ from the size it covers on
  // screen. An image missing from the list fails the test here, and the zero size keeps the
  // lambda's return type the same.
  auto pixelsOf = [&](const std::string& image) {
    for (const DrawItem& item : drawer.Build().items)
      if (item.image == image) return item.imagePixels;
    ADD_FAILURE() << image << " not drawn";
    return Vec2{};
  };
  SpriteRenderer& cream = Sprite("cream", {0, 0, 0});
  cream.transform().localScale = {0.1f, 0.1f, 1};
  engine.tweens().ScaleTo(cream.gameObject(), 1.0f, 0.5f);
  // The cherry has no tween of its own. Its final size is known only by following its parent's
  // tween from 0.1 to 1.
  SpriteRenderer& cherry = Sprite("cherry", {0, 0, 0}, 0, &cream.gameObject());
  SpriteRenderer& knife = Sprite("knife", {3, 0, 0});
  engine.tweens().ScaleTo(knife.gameObject(), 0.5f, 0.5f);
  SpriteRenderer& jar = Sprite("jar", {-3, 0, 0});
  // The end size has to be worked out for each axis. Multiplying both by the growth in height, 1 /
  // 0.02 = 50, would ask for a picture 7500 pixels wide.
  jar.transform().localScale = {1, 0.02f, 1};  // filling up: only its height grows
  engine.tweens().ScaleTo(jar.gameObject(), 1.0f, 0.5f);
  GameObject& canvas = Canvas();
  GameObject& star = UiElement(canvas, "Star", 100, 100, 200, 200);
  star.AddComponent<UIImage>().image = "art/star.svg";
  // At a quarter of its scale the star covers 50 pixels, but the request must already be for the
  // final 200.
  star.transform.localScale = {0.25f, 0.25f, 1};
  engine.tweens().ScaleTo(star, 1.0f, 0.5f);

  const Vec2 full{150, 150};
  // The checks run at 0, 0.1 and 0.2 s of tweens that last 0.5 s, so the requests must hold steady
  // while the scales move.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    EXPECT_NEAR(pixelsOf("art/cream.svg").x, full.x, 0.5f) << "drawn at a tenth of that, growing";
    EXPECT_NEAR(pixelsOf("art/cherry.svg").x, full.x, 0.5f) << "on the growing cream";
    EXPECT_NEAR(pixelsOf("art/knife.svg").x, full.x * knife.transform().localScale.x, 0.5f)
        << "a shrinking picture is asked for at the size it has now";
    EXPECT_NEAR(pixelsOf("art/star.svg").x, 200, 0.5f) << "a UI picture too";
    const Vec2 jarPixels = pixelsOf("art/jar.svg");
    EXPECT_NEAR(jarPixels.x, full.x, 0.5f) << "its width, not fifty times it";
    EXPECT_NEAR(jarPixels.y, full.y, 0.5f) << "its height once filled";
    Seconds(0.1);
  }
  // Together with the three steps this makes 0.8 s, so the tweens have ended. The knife now stays
  // at half of 150, and the cherry's own scale was 1 throughout.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(cherry.transform().localScale.x, 1);
  EXPECT_NEAR(pixelsOf("art/knife.svg").x, full.x / 2, 0.5f) << "once shrunk, its own size";
  EXPECT_NEAR(pixelsOf("art/cream.svg").x, full.x, 0.5f);
}

}  // namespace
}  // namespace cakery
