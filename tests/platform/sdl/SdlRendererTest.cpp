/*
 * Draws small scenes with the software renderer and checks single pixels of the result. Most tests
 * build sprites or UI elements in the engine's scene, let SceneDrawer turn that scene into a
 * frame, draw it offscreen and read the screenshot back as an image. Others watch counters of the
 * picture and mask caches, or ask DrawChanged whether a frame was needed at all. The last group
 * runs the whole program as a separate process and examines the PNG it leaves behind.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/mask/EraseMaskSurface.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/MaskedTextures.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TestArt.h"
#include "platform/sdl/TextCache.h"
#include "support/EngineFixture.h"
#include "support/MemoryPackage.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

// These equal the fills #e63950 and #8fd8c3 that the test pictures are written with.
constexpr Color kStrawberry{230 / 255.0f, 57 / 255.0f, 80 / 255.0f, 1};
constexpr Color kMint{143 / 255.0f, 216 / 255.0f, 195 / 255.0f, 1};
const Color kBackground = Camera().background;

using testing::Tile;
using testing::Write;

// Each channel may be off by up to three steps of 255, which absorbs rounding in blending: 230
// matches 232 but not 226. Alpha is not compared.
bool Near(Color a, Color b) {
  constexpr float kTolerance = 3 / 255.0f;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

std::string Show(Color c) {
  return "(" + std::to_string(std::lround(c.r * 255)) + ", " + std::to_string(std::lround(c.g * 255)) + ", " +
         std::to_string(std::lround(c.b * 255)) + ")";
}

// A 640 x 360 screen (50 pixels a world unit) drawn by the software renderer from a temporary assets folder.
class SdlRendererTest : public testing::EngineFixture {
 protected:
  // The camera over the whole screen; the banner's strip has its own tests.
  SdlRendererTest() : assets(testing::FreshTempDir("render-assets")) {
    // Without the strip the game has all 360 rows, so the world's origin falls on pixel (320,
    // 180), from which the positions in these tests are worked out.
    engine.device.bannerStripDp = 0;
    Write(assets / "art/red.svg", Tile("#e63950"));
    std::filesystem::create_directories(assets / "fonts");
    Write(assets / "art/mint.svg", Tile("#8fd8c3"));
    // The rectangle fills this picture to its corners, so it is one opaque colour throughout; the
    // rounded tiles have see-through corners.
    Write(
        assets / "art/flat.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#e63950"/></svg>)");
    // The device's size must equal that of the offscreen renderer below, or the scene would be
    // laid out for another screen than the one drawn.
    engine.device.screenWidth = 640;
    engine.device.screenHeight = 360;
    OpenEmptyScene();
    // A text cache looks for its fonts when it is made, so they are copied before the renderer
    // exists.
    for (const char* font : {TextCache::kRegularFont, TextCache::kBoldFont})
      std::filesystem::copy_file(std::filesystem::path(CAKERY_BINARY).parent_path() / "assets-generated" / font,
                                 assets / font, std::filesystem::copy_options::overwrite_existing);
    renderer = SdlRenderer::Offscreen(640, 360, assets.string());
  }

  SpriteRenderer& Sprite(const std::string& image, Vec3 at, int order = 0) {
    SpriteRenderer& s = engine.scene().CreateObject(image).AddComponent<SpriteRenderer>();
    s.image = image;
    s.sortingOrder = order;
    s.transform().localPosition = at;
    return s;
  }
  // Anchors and pivot sit at the bottom left corner, so x and y are the distance from there to the
  // element's own bottom left corner. Three canvas units make one pixel on this screen: (60, 60,
  // 900, 300) covers columns 20 to 320 and rows 240 to 340, counted from the top. Each call makes
  // a canvas of its own.
  GameObject& UiElement(float x, float y, float w, float h) {
    GameObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& o = canvas.AddChild("Element");
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
  }
  // Draws the scene, writes the screenshot and reads it back.
  RgbaImage Shot() {
    renderer->Draw(drawer.Build());
    std::string file = (assets / "shot.png").string();
    EXPECT_TRUE(renderer->Screenshot(file));
    auto image = RgbaImage::Load(file);
    EXPECT_TRUE(image.has_value());
    // A screenshot that cannot be read has already failed the test above; the empty image only
    // lets the function return.
    return image.value_or(RgbaImage{});
  }
  std::filesystem::path assets;
  std::unique_ptr<SdlRenderer> renderer;
  // Keeps working on the fixture's engine, which as a base class member is built before this one
  // and destroyed after it.
  SceneDrawer drawer{engine};
};

TEST_F(SdlRendererTest, ASpriteShowsWhereTheCameraPutsIt) {
  Sprite("art/red.svg", {2, 1, 0});
  RgbaImage shot = Shot();
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 360);
  // World (2, 1) is 100 pixels right of and 50 above the centre (320, 180); the tile is 50 pixels a side.
  EXPECT_PRED2(Near, shot.At(420, 130), kStrawberry) << Show(shot.At(420, 130));
  EXPECT_PRED2(Near, shot.At(405, 115), kStrawberry) << "inside the outline";
  // The tile covers columns 395 to 445 and rows 105 to 155. The first four points lie 15 pixels
  // beyond its right, left, top and bottom edge, so a tile that is too large or shifted is caught
  // on any side.
  for (auto [x, y] : {std::pair{460, 130}, {380, 130}, {420, 90}, {420, 170}, {320, 180}, {10, 10}})
    EXPECT_PRED2(Near, shot.At(x, y), kBackground) << x << "," << y << " " << Show(shot.At(x, y));
}

TEST_F(SdlRendererTest, EverySpriteOfARowSharingOnePictureShows) {
  // A row of strawberries: neighbours with one picture go to SDL together and none may go missing.
  // Turned each its own way, as falling pieces are.
  for (int i = 0; i < 8; ++i)
    Sprite("art/red.svg", {-5.25f + 1.5f * static_cast<float>(i), 0, 0}).transform().localEulerAngles = {
        0, 0, 25.0f * static_cast<float>(i)};
  RgbaImage shot = Shot();
  for (int i = 0; i < 8; ++i) {
    // Sprites stand 75 pixels apart, from x 58 on. The diagonal of a 50 pixel tile is about 71, so
    // however they are turned no neighbour can cover for a missing one.
    int x = 320 + static_cast<int>((-5.25f + 1.5f * static_cast<float>(i)) * 50);
    EXPECT_PRED2(Near, shot.At(x, 180), kStrawberry) << "sprite " << i << " at x " << x << " " << Show(shot.At(x, 180));
  }
}

TEST_F(SdlRendererTest, AHigherSortingOrderDrawsOnTop) {
  struct Case {
    const char* why;
    int redOrder, mintOrder;
    Color onTop;
  };
  const Case cases[] = {
      {"red higher", 2, 1, kStrawberry},
      {"mint higher though declared first and red later", 0, 1, kMint},
      {"equal: the later in the hierarchy", 3, 3, kMint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Every case starts from an empty scene; otherwise the tiles of the case before would still be
    // drawn.
    OpenEmptyScene();
    Sprite("art/red.svg", {0, 0, 0}, c.redOrder);
    // The mint tile stands 20 pixels to the right: red covers 295 to 345 and mint 315 to 365. Of
    // the columns checked, 330 lies in the overlap, 300 only in red and 360 only in mint.
    Sprite("art/mint.svg", {0.4f, 0, 0}, c.mintOrder);
    RgbaImage shot = Shot();
    EXPECT_PRED2(Near, shot.At(330, 180), c.onTop) << Show(shot.At(330, 180));
    EXPECT_PRED2(Near, shot.At(300, 180), kStrawberry) << "red alone on the left";
    EXPECT_PRED2(Near, shot.At(360, 180), kMint) << "mint alone on the right";
  }
}

TEST_F(SdlRendererTest, AUiImageFilledHalfwayAcrossCoversTheLeftHalfOfItsRect) {
  // 600 x 300 canvas units are 200 x 100 pixels at the bottom left corner (20, 240).
  UIImage& image = UiElement(60, 60, 600, 300).AddComponent<UIImage>();
  image.image = "art/flat.svg";
  image.fillAmount = 0.5f;
  RgbaImage shot = Shot();
  // The rect runs from column 20 to 220, so half of it ends at 120. The samples at 115 and 125 sit
  // five pixels to either side of that line.
  for (int x : {25, 60, 115}) EXPECT_PRED2(Near, shot.At(x, 290), kStrawberry) << x;
  for (int x : {125, 160, 215}) EXPECT_PRED2(Near, shot.At(x, 290), kBackground) << x;
  EXPECT_PRED2(Near, shot.At(60, 230), kBackground) << "above the rect";
}

TEST_F(SdlRendererTest, AZeroScaleSpriteDrawsNothingAtAll) {
  Sprite("art/red.svg", {0, 0, 0}).transform().localScale = {0, 0, 0};
  RgbaImage shot = Shot();
  // The whole frame is counted, since a stray pixel could land anywhere and not just where the
  // sprite stands.
  int drawn = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) drawn += !Near(shot.At(x, y), kBackground);
  EXPECT_EQ(drawn, 0);
}

TEST_F(SdlRendererTest, AMissingImageWarnsOnceAndDrawsASoftPlaceholder) {
  Sprite("art/nowhere.svg", {0, 0, 0});
  Sprite("art/missing.png", {3, 0, 0});
  // Taken before the first of two drawn frames: a warning for each frame would give four, not two.
  int before = Log::WarningCount();
  Shot();
  RgbaImage shot = Shot();
  EXPECT_EQ(Log::WarningCount() - before, 2) << "one warning for each missing picture, not one a frame";
  EXPECT_NE(Log::LastLine().find("missing.png"), std::string::npos) << Log::LastLine();
  Color centre = shot.At(320, 180);
  EXPECT_FALSE(Near(centre, kBackground)) << "something shows where the picture should be";
  // The placeholder has to differ both from the background and from this pink at full strength,
  // which means that some of what lies behind shows through.
  EXPECT_FALSE(Near(centre, {1, 0.62f, 0.75f, 1})) << "but faintly: " << Show(centre);
}

TEST_F(SdlRendererTest, AnEraseMaskHidesThePictureAndIsUploadedOnlyWhenItChanges) {
  SpriteRenderer& cake = Sprite("art/red.svg", {0, 0, 0});
  cake.transform().localScale = {2, 2, 1};
  EraseMaskSurface& mask = cake.gameObject().AddComponent<EraseMaskSurface>();
  mask.resolution = 16;
  mask.drawing = false;
  Frames(1);
  EXPECT_PRED2(Near, Shot().At(320, 180), kStrawberry) << "a fresh mask shows everything";
  // Read after the first shot, so whatever that one had to upload is not counted against the two
  // idle frames that follow.
  int uploads = renderer->masks().Uploads();
  Shot();
  Shot();
  EXPECT_EQ(renderer->masks().Uploads(), uploads) << "nothing changed, nothing uploaded";
  mask.Fill();
  EXPECT_PRED2(Near, Shot().At(320, 180), kBackground) << "all erased";
  // One change costs exactly one upload. The count is checked before Clear, which changes the mask
  // again.
  EXPECT_EQ(renderer->masks().Uploads(), uploads + 1);
  mask.Clear();
  EXPECT_PRED2(Near, Shot().At(320, 180), kStrawberry) << "painted back";
}

// An idle screen is not drawn again: only a change of what shows, of the pictures behind it, or lost window
// pixels draw a frame.
TEST_F(SdlRendererTest, OnlyAFrameThatChangedIsDrawnAgain) {
  SpriteRenderer& cake = Sprite("art/red.svg", {0, 0, 0});
  EraseMaskSurface& mask = cake.gameObject().AddComponent<EraseMaskSurface>();
  mask.resolution = 16;
  mask.drawing = false;
  Frames(1);
  // Each change below is followed by two calls: the first must draw and the second must not. The
  // second shows that drawing used the change up and that building the same frame again does not
  // count as a new one.
  EXPECT_TRUE(renderer->DrawChanged(drawer.Build())) << "the first frame";
  EXPECT_FALSE(renderer->DrawChanged(drawer.Build())) << "nothing moved";
  // Half a unit is 25 pixels, which is why the last check of this test looks at column 345.
  cake.transform().localPosition.x = 0.5f;
  EXPECT_TRUE(renderer->DrawChanged(drawer.Build())) << "the cake moved";
  EXPECT_FALSE(renderer->DrawChanged(drawer.Build()));
  // Position, picture and colour stay as they were, so the change has to be noticed through the
  // mask's contents.
  mask.Fill();
  EXPECT_TRUE(renderer->DrawChanged(drawer.Build())) << "the cream mask changed under the same picture";
  EXPECT_FALSE(renderer->DrawChanged(drawer.Build()));
  renderer->RequestRedraw();
  EXPECT_TRUE(renderer->DrawChanged(drawer.Build())) << "the window's pixels were lost";
  EXPECT_FALSE(renderer->DrawChanged(drawer.Build()));
  // No sprite shows the mint picture. The finished picture alone asks for a redraw, whether or not
  // the frame uses it.
  renderer->images().Prewarm({{"art/mint.svg", {50, 50}}});
  renderer->images().FinishPrewarm();
  EXPECT_TRUE(renderer->DrawChanged(drawer.Build())) << "a picture finished behind the frame";
  EXPECT_PRED2(Near, Shot().At(345, 180), kBackground) << "the last frame drawn is the one shown: all erased";
}

// A scene opens whole: while a picture it shows is still being made, the last frame stays on the screen.
TEST_F(SdlRendererTest, ANewSceneShowsOnceItsPicturesAreReady) {
  // Draws no longer wait until a picture is made, so an unfinished one can be met here; with
  // waiting on, the held frame could not be seen.
  renderer->images().SetDrawsWait(false);
  // Reads what the renderer holds now without drawing, unlike Shot, which would draw the new scene
  // and spoil the check of the old frame.
  auto shown = [&] {
    const std::string file = (assets / "shown.png").string();
    EXPECT_TRUE(renderer->Screenshot(file));
    return RgbaImage::Load(file).value_or(RgbaImage{});
  };
  SpriteRenderer& cake = Sprite("art/red.svg", {0, 0, 0});
  Frames(1);
  renderer->HoldForPictures();
  EXPECT_TRUE(renderer->DrawChanged(drawer.Build())) << "nothing on the screen yet: the first frame is not held";
  // The first frame was let through before its picture was certain to be ready. Waiting here makes
  // the next draw show the red tile, which is the frame that must later stay.
  renderer->images().FinishPrewarm();
  ASSERT_TRUE(renderer->DrawChanged(drawer.Build()));
  ASSERT_PRED2(Near, shown().At(320, 180), kStrawberry);

  cake.gameObject().SetActive(false);
  Sprite("art/mint.svg", {2, 0, 0});
  // The hold is asked for after the scene has changed and before its first frame is offered to the
  // renderer.
  renderer->HoldForPictures();
  EXPECT_FALSE(renderer->DrawChanged(drawer.Build())) << "the mint picture is not made yet";
  EXPECT_PRED2(Near, shown().At(320, 180), kStrawberry) << "the last frame stays";
  bool drew = false;
  // Stops short of kHeldFrames, so a frame that draws in here does so within the time a scene may
  // be held.
  for (int frame = 1; frame < SdlRenderer::kHeldFrames && !drew; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for the worker to make it
    // Taken just before the draw. If the number moved during the call that drew, that same frame
    // would also have paid for making the texture.
    const uint64_t before = renderer->images().Generation();
    drew = renderer->DrawChanged(drawer.Build());
    if (drew) {
      EXPECT_EQ(renderer->images().Generation(), before) << "its texture was made in a frame of its own";
    }
  }
  ASSERT_TRUE(drew);
  const RgbaImage opened = shown();
  // Two units to the right is 100 pixels: the mint tile shows at 420, and the hidden red one is
  // gone from 320.
  EXPECT_PRED2(Near, opened.At(420, 180), kMint);
  EXPECT_PRED2(Near, opened.At(320, 180), kBackground);
}

// Without a graphics chip the window is drawn by SDL's software renderer straight into its own pixels, and each
// change redraws only its part: what the window holds is always what drawing the whole frame gives.
TEST_F(SdlRendererTest, ChangesDrawnIntoTheWindowLeaveItAsAWholeFrameWould) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("changes", 0, 0, 640, 360, 0);
  ASSERT_TRUE(window) << SDL_GetError();
  auto drawn = SdlRenderer::ForWindow(window, assets.string());
  ASSERT_TRUE(drawn);
  // This renderer waits for its pictures, so no step below is compared while a picture is still
  // missing.
  drawn->images().SetDrawsWait(true);
  ASSERT_TRUE(drawn->IsSoftware()) << "the dummy display has no graphics chip";
  // Presents the window, then has the fixture's offscreen renderer draw the same scene as a whole
  // frame and counts the pixels that differ. The scene must not change between the window's last
  // DrawChanged and this call.
  auto pixelsDiffering = [&](const char* step) {
    drawn->Present();
    // The window's own pixel format is up to SDL. Converted to RGBA32, the bytes of a pixel lie in
    // the order red, green, blue, alpha on any machine.
    SDL_Surface* shown = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window), SDL_PIXELFORMAT_RGBA32, 0);
    const RgbaImage whole = Shot();
    int differing = 0;
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 640; ++x) {
        // Rows are found through the pitch, in bytes, because a surface's rows may be longer than
        // its visible pixels.
        const auto* p = static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch + x * 4;
        const Color c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        differing += !Near(c, whole.At(x, y));
      }
    SDL_FreeSurface(shown);
    return ::testing::Message() << step << ": " << differing << " pixels differ";
  };
  auto expectSame = [&](const char* step) {
    auto message = pixelsDiffering(step);
    // The colon and the space belong to the pattern: looking for "0 pixels" alone would also
    // accept "10 pixels differ".
    EXPECT_NE(message.GetString().find(": 0 pixels"), std::string::npos) << message;
  };
  SpriteRenderer& cake = Sprite("art/red.svg", {0, 0, 0});
  SpriteRenderer& mint = Sprite("art/mint.svg", {3, 1, 0}, 1);
  Frames(1);
  ASSERT_TRUE(drawn->DrawChanged(drawer.Build()));
  expectSame("the first frame");
  cake.transform().localPosition.x = 0.4f;
  ASSERT_TRUE(drawn->DrawChanged(drawer.Build()));
  expectSame("the cake moved");
  // Nothing is presented between this change and the next, so the areas touched by both draws have
  // to reach the window together; keeping only the second would leave the mint tile's old place at
  // (3, 1) on the screen.
  mint.transform().localPosition = {0.2f, 0.1f, 0};
  ASSERT_TRUE(drawn->DrawChanged(drawer.Build()));
  cake.transform().localScale = {1.5f, 1.5f, 1};
  ASSERT_TRUE(drawn->DrawChanged(drawer.Build()));
  expectSame("two changes in one present: the mint over the cake, then the cake grown");
  mint.gameObject().SetActive(false);
  ASSERT_TRUE(drawn->DrawChanged(drawer.Build()));
  expectSame("the mint gone from over the cake's edge: the cake is drawn whole, no seam where the mint was");
  // The renderer draws into the window's pixels, so it must be gone before the window is
  // destroyed.
  drawn.reset();
  SDL_DestroyWindow(window);
}

// A picture of one colour all over is kept as a few pixels and stretched: it draws as the whole picture would.
TEST_F(SdlRendererTest, APictureOfOneColourIsKeptAsAFewPixelsAndDrawsTheSame) {
  SpriteRenderer& flat = Sprite("art/flat.svg", {0, 0, 0});
  flat.transform().localScale = {6, 4, 1};
  const RgbaImage shot = Shot();
  // Scaled by 6 and 4 the tile is 300 x 200 pixels, columns 170 to 470 and rows 80 to 280. Two of
  // the points lie two to four pixels inside opposite corners, where badly stretched edges would
  // show first.
  for (auto [x, y] : {std::pair{320, 180}, {172, 83}, {467, 276}})
    EXPECT_PRED2(Near, shot.At(x, y), kStrawberry) << x << ", " << y;
  EXPECT_PRED2(Near, shot.At(160, 180), kBackground) << "beside it";
  // Sixteen pixels of four bytes each, though the picture covers 60000 pixels on the screen.
  EXPECT_EQ(renderer->images().Bytes(), 4u * 4u * 4u);
  SDL_Surface* pixels = renderer->images().Pixels("art/flat.svg", {300, 300});
  ASSERT_TRUE(pixels) << "asked for as pixels (to mask), it has them all";
  EXPECT_EQ(pixels->w, ImageCache::Bucket(300));
}

// A picture with no see-through pixel is drawn without blending, and blends again when it fades.
TEST_F(SdlRendererTest, AnOpaquePictureCoversWhatIsBehindItAndAFadedOneLetsItThrough) {
  Sprite("art/mint.svg", {0, 0, 0});
  SpriteRenderer& flat = Sprite("art/flat.svg", {0, 0, 0}, 1);
  EXPECT_PRED2(Near, Shot().At(320, 180), kStrawberry) << "the opaque picture on top";
  ImageCache& images = renderer->images();
  // The cache remembers for each texture whether it is opaque, and the faded sprite below keeps
  // using this same texture. Opacity of the picture alone therefore cannot decide about blending;
  // the sprite's alpha counts too.
  EXPECT_TRUE(images.IsOpaque(images.Texture("art/flat.svg", {50, 50})));
  EXPECT_FALSE(images.IsOpaque(images.Texture("art/mint.svg", {50, 50}))) << "the tile's corners are see-through";
  flat.color.a = 0.5f;
  // Strawberry at half strength over mint gives about (187, 137, 138). Drawn without blending, the
  // pixel would stay (230, 57, 80).
  const Color half{(kStrawberry.r + kMint.r) / 2, (kStrawberry.g + kMint.g) / 2, (kStrawberry.b + kMint.b) / 2, 1};
  EXPECT_PRED2(Near, Shot().At(320, 180), half) << "faded, it blends again: " << Show(Shot().At(320, 180));
}

// A picture drawn at its own size, upright, lands on the screen pixel for pixel wherever it stands between
// pixels: a stripe one pixel wide stays one pixel wide, with its own colour, faded or not.
TEST_F(SdlRendererTest, APictureDrawnAtItsOwnSizeKeepsEveryPixel) {
  constexpr int kSide = 50;  // one world unit
  SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(stripes);
  // Red differs by 87 steps between the two colours, so a stripe smeared into its neighbour by
  // scaling or by a shift of part of a pixel falls far outside the tolerance of three.
  auto stripe = [](int x) { return x % 2 == 0 ? kStrawberry : kMint; };
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const Color c = stripe(x);
      // The width can serve as the row length here: 50 pixels of four bytes make rows of 200 bytes
      // with no padding.
      static_cast<uint32_t*>(stripes->pixels)[y * kSide + x] =
          SDL_MapRGBA(stripes->format, static_cast<Uint8>(std::lround(c.r * 255)),
                      static_cast<Uint8>(std::lround(c.g * 255)), static_cast<Uint8>(std::lround(c.b * 255)), 255);
    }
  // PNG loses nothing, so the stripes come back from the file with exactly these colours.
  ASSERT_EQ(IMG_SavePNG(stripes, (assets / "art/stripes.png").string().c_str()), 0);
  SDL_FreeSurface(stripes);

  // The centre at (320.65, 179.15): the top left corner rounds to (296, 154).
  SpriteRenderer& sprite = Sprite("art/stripes.png", {0.013f, 0.017f, 0});
  const RgbaImage shot = Shot();
  // These are the first, a middle and the last row of the picture, 154 + 49 = 203. Every column is
  // compared, since a single doubled or dropped stripe would shift the ones after it.
  for (int y : {154, 180, 203})
    for (int x = 296; x < 296 + kSide; ++x)
      ASSERT_PRED2(Near, shot.At(x, y), stripe(x - 296)) << x << ", " << y << ": " << Show(shot.At(x, y));
  EXPECT_PRED2(Near, shot.At(295, 180), kBackground) << "nothing left of it";
  EXPECT_PRED2(Near, shot.At(346, 180), kBackground) << "nor right of it";

  sprite.color.a = 0.5f;
  const RgbaImage faded = Shot();
  for (int x = 296; x < 296 + kSide; ++x) {
    const Color c = stripe(x - 296);
    // Each stripe is mixed with the background only. A share of the neighbouring stripe in the
    // result would mean that the faded sprite was drawn between pixels.
    const Color half{(c.r + kBackground.r) / 2, (c.g + kBackground.g) / 2, (c.b + kBackground.b) / 2, 1};
    ASSERT_PRED2(Near, faded.At(x, 180), half) << x << ": " << Show(faded.At(x, 180));
  }
}

// A phone keeps the pictures inside the app's package: they are read through the same reader as files on disk.
TEST_F(SdlRendererTest, APictureInsideTheAppPackageIsDrawnAsOneOnDisk) {
  // Nothing is written to this path on disk, so the picture can come only from the package. The
  // returned object is held until the test ends, past both draws.
  auto package = testing::MemoryPackage::InstallFor({{(assets / "art/packaged.svg").string(), Tile("#8fd8c3")}});
  Sprite("art/packaged.svg", {0, 0, 0});
  EXPECT_PRED2(Near, Shot().At(320, 180), kMint) << Show(Shot().At(320, 180));
}

TEST_F(SdlRendererTest, TextDrawsInItsBox) {
  GameObject& label = UiElement(60, 60, 900, 300);
  UIText& text = label.AddComponent<UIText>();
  text.text = "Bake!";
  text.fontSize = 200;
  RgbaImage shot = Shot();
  // Counts the pixels in a block that are not background, so the test does not depend on the exact
  // shape of the letters.
  auto inked = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += !Near(shot.At(x, y), kBackground);
    return n;
  };
  // The block is the label's box, 300 x 100 pixels. 300 inked ones are a hundredth of it, enough
  // to rule out an empty label.
  EXPECT_GT(inked(20, 320, 240, 340), 300) << "the label's glyphs";
  EXPECT_EQ(inked(0, 640, 0, 200), 0) << "nothing outside its box";
}

// Labels use the build's cut-down DejaVu from assets-generated/fonts beside the assets, never the system's.
TEST_F(SdlRendererTest, LabelsUseTheBuildsFontBesideTheAssets) {
  EXPECT_EQ(renderer->text().RegularFontFile(), assets / TextCache::kRegularFont);

  // This tree has no fonts folder inside assets, only the regular font in assets-generated next to
  // it, which forces the search beyond the assets folder.
  const std::filesystem::path tree = testing::FreshTempDir("render-tree");
  const std::filesystem::path shipped = tree / "assets-generated" / TextCache::kRegularFont;
  std::filesystem::create_directories(shipped.parent_path());
  std::filesystem::copy_file(
      std::filesystem::path(CAKERY_BINARY).parent_path() / "assets-generated" / TextCache::kRegularFont, shipped);
  std::filesystem::create_directories(tree / "assets");
  // Replaces the fixture's renderer while scene and drawer stay, so Shot below draws with the
  // fonts of the new tree.
  renderer = SdlRenderer::Offscreen(640, 360, (tree / "assets").string());
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->text().RegularFontFile(), shipped);
  EXPECT_EQ(renderer->text().BoldFontFile(), std::filesystem::path()) << "a font the tree lacks";
  UIText& text = UiElement(60, 60, 900, 300).AddComponent<UIText>();
  text.text = "Bake!";
  text.fontSize = 200;
  RgbaImage shot = Shot();
  int inked = 0;
  for (int y = 240; y < 340; ++y)
    for (int x = 20; x < 320; ++x) inked += !Near(shot.At(x, y), kBackground);
  EXPECT_GT(inked, 300) << "the cut-down font draws the label";
  std::filesystem::remove_all(tree);
}

TEST_F(SdlRendererTest, SizesInOneBucketShareARasterisationUntilTheScreenChanges) {
  ImageCache& images = renderer->images();
  // The larger side decides: 100 and 120 both fall in the 128 bucket, and a 20 pixel drawing can
  // shrink that texture. 200 is more than 128 pixels can serve, so a second rasterisation follows.
  images.Texture("art/red.svg", {100, 100});
  images.Texture("art/red.svg", {120, 90});
  images.Texture("art/red.svg", {20, 20});
  EXPECT_EQ(images.Rasterised(), 1) << "a smaller or nearby size keeps the texture";
  images.Texture("art/red.svg", {200, 200});
  EXPECT_EQ(images.Rasterised(), 2) << "a larger bucket rasterises again";
  // The larger texture made for 200 would have served 100 as well; the third rasterisation shows
  // that a resize drops what was kept.
  images.ScreenResized();
  images.Texture("art/red.svg", {100, 100});
  EXPECT_EQ(images.Rasterised(), 3);
  // The pairs sit on the edges of the steps: 16 stays at 16 but 17 moves up to 24, and 129 goes
  // past 128 to 192. Nothing is smaller than 16, and 5000 is held at 2048, so a huge sprite is
  // stretched from there.
  const std::pair<float, int> buckets[] = {{0, 16},    {16, 16},   {17, 24},    {100, 128},
                                           {129, 192}, {700, 768}, {5000, 2048}};
  for (auto [pixels, bucket] : buckets) EXPECT_EQ(ImageCache::Bucket(pixels), bucket) << pixels;
}

TEST_F(SdlRendererTest, PrewarmingRasterisesTheScenesPicturesBeforeTheyAreDrawn) {
  for (int i = 0; i < 6; ++i) {
    // The six files have the same contents but different paths, and the counts below show that
    // each path is rasterised for itself.
    Write(assets / ("art/p" + std::to_string(i) + ".svg"), Tile("#ffe27a"));
    Sprite("art/p" + std::to_string(i) + ".svg", {static_cast<float>(i) - 3, 0, 0});
  }
  // A seventh sprite, hidden and sharing p0's picture, must not add a rasterisation.
  Sprite("art/p0.svg", {0, 2, 0}).gameObject().SetActive(false);
  renderer->images().Prewarm(SceneDrawer::ImagesIn(engine.scene().root(), engine.device));
  // Waits for the pictures to be done, so the counts that follow are final.
  renderer->images().FinishPrewarm();
  EXPECT_EQ(renderer->images().Rasterised(), 6);
  EXPECT_EQ(renderer->images().Size(), 6u);
  Shot();
  // An unchanged count also means that the sizes asked for in advance were large enough for the
  // sizes really drawn.
  EXPECT_EQ(renderer->images().Rasterised(), 6) << "drawing found every picture ready";
}

// The whole program: headless with the software renderer, and in a window on SDL's dummy video driver.
class ScreenshotRunTest : public ::testing::Test {
 protected:
  ScreenshotRunTest() : assets(testing::FreshTempDir("shot-assets")) {
    Write(assets / "art/red.svg", Tile("#e63950"));
    std::filesystem::create_directories(assets / "fonts");
    Write(assets / "scenes/Shot.json", R"({ "version": 1, "objects": [
      { "name": "Main Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
      { "name": "Tile", "position": [2, 1, 0], "components": [ { "type": "Sprite", "image": "art/red.svg" } ] } ] })");
  }
  // Every run gets a data folder of its own, so nothing saved by one run reaches the next, and
  // ends by itself after a quarter of a second. The arguments of the test are appended after the
  // common ones.
  testing::ProgramResult Run(std::vector<std::string> more) {
    std::vector<std::string> args{
        "--data-dir", testing::FreshTempDir("shot-data"), "--assets", assets.string(), "--scene", "Shot", "--max-time",
        "0.25"};
    args.insert(args.end(), more.begin(), more.end());
    return testing::RunCakery(args);
  }
  std::filesystem::path assets;
};

TEST_F(ScreenshotRunTest, AHeadlessRunWritesItsLastFrameAtTheScreenSize) {
  std::string file = (assets / "headless.png").string();
  auto run = Run({"--headless", "--screen", "640x360", "--screenshot", file});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto shot = RgbaImage::Load(file);
  ASSERT_TRUE(shot) << run.err;
  EXPECT_EQ(shot->width, 640);
  EXPECT_EQ(shot->height, 360);
  // The game draws above the banner's strip: 360 - 90 (50 dp at 320 dpi, at most a quarter) = 270 pixels for
  // 7.2 units, so the tile at (2, 1) is centred 75 pixels right of and 37.5 above the middle of that part.
  EXPECT_PRED2(Near, shot->At(395, 98), kStrawberry);
  // Row 135 is the middle of the 270 rows left to the game, where the scene is empty. Row 330
  // below lies inside the strip, which takes rows 270 to 359.
  EXPECT_PRED2(Near, shot->At(320, 135), kBackground);
  EXPECT_FALSE(Near(shot->At(320, 330), kBackground)) << "the strip is the banner's, not the game's";
}

TEST_F(ScreenshotRunTest, AWindowRunDrawsFramesAndWritesTheLastOnExit) {
  std::string file = (assets / "window.png").string();
  // Without --headless the program opens a window. The trace goes to standard output, where the
  // next check looks for the exit event.
  auto run = Run({"--screenshot", file, "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(R"("ev":"exit","code":0)"), std::string::npos) << run.out;
  auto shot = RgbaImage::Load(file);
  ASSERT_TRUE(shot) << run.err;
  ASSERT_EQ(shot->width, 1280) << "the window's default size";
  ASSERT_EQ(shot->height, 720);
  // 100 pixels a unit: world (2, 1) is at (840, 260).
  EXPECT_PRED2(Near, shot->At(840, 260), kStrawberry) << Show(shot->At(840, 260));
  // The tile is 100 pixels wide here and ends at column 790, so the middle of the window must show
  // only background.
  EXPECT_PRED2(Near, shot->At(640, 360), kBackground);
}

// A typed --screen is the window's size, the 1920x1080 that headless runs assume too.
TEST_F(ScreenshotRunTest, AWindowOpensAtTheTypedScreenSize) {
  std::string file = (assets / "window-full-hd.png").string();
  auto run = Run({"--screen", "1920x1080", "--screenshot", file});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto shot = RgbaImage::Load(file);
  ASSERT_TRUE(shot) << run.err;
  // The picture's size stands for the window's. Both differ from the default 1280 x 720, so an
  // ignored argument would fail here.
  EXPECT_EQ(shot->width, 1920);
  EXPECT_EQ(shot->height, 1080);
}

}  // namespace
}  // namespace cakery
