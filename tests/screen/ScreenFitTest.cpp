/*
 * Checks how the shape of the screen decides camera size, object scales and canvas matching, and
 * how the chosen cake line decides a scene's pictures. Rounding and tablet detection are plain
 * functions tested with tables of numbers. The other tests set a screen size or cake line, build a
 * small scene by hand and run a few frames. The component under test is added to an inactive
 * object, wired up and only then activated, so that it starts with its fields filled in.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "flow/LevelMenager.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/SpriteRenderer.h"
#include "screen/BgHandler.h"
#include "screen/MultiRez.h"
#include "screen/MultiRezMiniGame.h"
#include "screen/ScreenAspect.h"
#include "screen/TabletDetector.h"
#include "support/EngineFixture.h"

namespace cakery::testing {
namespace {

TEST(ScreenAspect, RoundsWidthOverHeightToTwoDecimalsWithTiesToEven) {
  struct Case {
    int w, h;
    float aspect;
  };
  // The three tie cases are exact in binary as well, so no float error tips them. Rounding halves
  // upwards would give 1.13 and 1.63 where 1.12 and 1.62 are expected.
  for (const Case& c : std::vector<Case>{{1920, 1080, 1.78f}, {2048, 1536, 1.33f}, {1280, 800, 1.6f},
                                         {2160, 1080, 2.0f}, {2340, 1080, 2.17f}, {2400, 1080, 2.22f},
                                         // 1.125, 1.375 and 1.625 are exact halves of a hundredth: they go to the even one.
                                         {1125, 1000, 1.12f}, {1375, 1000, 1.38f}, {1625, 1000, 1.62f},
                                         {720, 1280, 0.56f}}) {
    EXPECT_FLOAT_EQ(ScreenAspect::Of(c.w, c.h), c.aspect) << c.w << "x" << c.h;
  }
}

TEST(TabletDetector, TabletsAreOverSixAndAHalfInchesAndLessThanTwiceAsLongAsWide) {
  struct Case {
    int w, h, dpi;
    bool tablet;
  };
  // The size is the diagonal in inches: 2048 x 1536 has a diagonal of 2560 pixels, and 2560 / 264
  // is 9.7. Both limits are strict: a diagonal of 650 pixels at 100 dpi is exactly 6.5 and fails,
  // at 99 dpi it is 6.57 and passes. A height of 0 must give false, although the diagonal alone
  // would be long enough.
  for (const Case& c : std::vector<Case>{
           {2048, 1536, 264, true},   // 9.7 inches, 4:3
           {1280, 800, 160, true},    // 9.4 inches, 16:10
           {1920, 1080, 440, false},  // a 5-inch phone
           {1300, 650, 100, false},   // 14.5 inches but exactly twice as long as wide
           {1299, 650, 100, true},    // the same, a pixel short of twice
           {1300, 0, 100, false},
           // 6.5 inches across exactly is still a phone: 520 x 390 at 100 dpi is 5.2 x 3.9 inches.
           {520, 390, 100, false},
           {520, 390, 99, true},
       }) {
    EXPECT_EQ(TabletDetector::IsTablet(c.w, c.h, c.dpi), c.tablet) << c.w << "x" << c.h << " at " << c.dpi;
  }
}

// A scene with a camera and a screen fitter with every optional object, on a screen of the given size.
class ScreenFit : public EngineFixture {
 protected:
  // Changes only the device's numbers. Call it before building a fitter, or run a frame afterwards
  // so that an existing fitter notices.
  void Screen(int w, int h) {
    engine.device.screenWidth = w;
    engine.device.screenHeight = h;
  }
  MultiRez& BuildFitter(bool withOptionals, bool notStretch = false) {
    // Tests call this in a loop, so each call starts from an empty scene and points camera at the
    // new one.
    OpenEmptyScene();
    GameObject& cam = Object("Main Camera", {0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    GameObject& root = Object("Fitter");
    // Activating the object before its fields are set would let the enabling rules run without the
    // optional objects.
    root.SetActive(false);
    MultiRez& fit = root.AddComponent<MultiRez>();
    fit.notstreach = notStretch;
    if (withOptionals) {
      fit.canvasObjScale = &Object("Canvas").AddComponent<Canvas>();
      fit.canvasObj1 = &Object("Canvas1").AddComponent<Canvas>();
      fit.Video_Popup = &Object("Video");
      fit.Loading_Gameobject = &Object("Loading");
      // The starting height of 1.5 makes a move visible: bands that adjust this object put it at
      // 0.
      fit.sharescreen = &Object("Share", {0, 1.5f, 0});
    }
    root.SetActive(true);
    // The scene-start rules run after the enabling and can override it, so frames must pass before
    // results are read.
    Frames(2);
    return fit;
  }
  // Not owned. It is null until a build function has made the scene.
  Camera* camera = nullptr;
};

// In the two scale fields 0 can mean untouched because no band really scales to 0.
struct Band {
  int w, h;
  float cameraSize;
  float shareScale;    // 0: sharescreen untouched
  float loadingScale;  // 0: loading visuals untouched
  float canvas1Match;  // the wide canvas's match factor
};

TEST_F(ScreenFit, EachAspectBandGetsItsCameraSizeAndAdjustments) {
  const float untouched = 0;
  // The exact edges are listed because the band changes there: 1.5 still gets 4.2 while 1.6 gets
  // 4.0. Wider does not always mean smaller, as 1.85 gives 3.5 and 1.9 returns to 3.6. 2340x1080
  // rounds to 2.17 and so stays just below the band that starts at 2.18.
  for (const Band& b : std::vector<Band>{
           {900, 1600, 4.7f, untouched, untouched, 0.5f},   // portrait
           {1200, 1000, 4.7f, untouched, untouched, 0.5f},  // 1.2
           {2048, 1536, 4.7f, 0.6f, 0.65f, 0.5f},           // 4:3: the enabling's loading scale stays
           {1400, 1000, 4.2f, untouched, untouched, 0.5f},
           {1500, 1000, 4.2f, untouched, untouched, 0.5f},  // exactly 1.5
           {1280, 800, 4.0f, untouched, untouched, 0.5f},   // exactly 1.6
           {1650, 1000, 3.8f, untouched, 0.83f, 0.5f},
           {1700, 1000, 3.6f, 1.0f, 0.9f, 0.5f},  // exactly 1.7
           {1920, 1080, 3.6f, 1.0f, 0.9f, 0.5f},
           {1850, 1000, 3.5f, untouched, untouched, 0.5f},
           {1900, 1000, 3.6f, 0.6f, untouched, 1.0f},  // exactly 1.9
           {2160, 1080, 3.6f, 0.92f, untouched, 1.0f},
           {2340, 1080, 3.6f, 0.92f, untouched, 1.0f},
           {2180, 1000, 3.6f, 0.6f, untouched, 1.0f},  // exactly 2.18
           {2400, 1080, 3.6f, 0.6f, untouched, 1.0f},
       }) {
    SCOPED_TRACE(std::to_string(b.w) + "x" + std::to_string(b.h));
    Screen(b.w, b.h);
    MultiRez& fit = BuildFitter(true);
    EXPECT_FLOAT_EQ(camera->orthographicSize, b.cameraSize);
    // An untouched object keeps the scale of 1 it was created with, so the marker 0 is turned into
    // 1 before comparing.
    const float share = b.shareScale == untouched ? 1 : b.shareScale;
    EXPECT_FLOAT_EQ(fit.sharescreen->transform.localScale.y, share);
    EXPECT_NEAR(fit.sharescreen->transform.localPosition.y, b.shareScale == untouched ? 1.5f : 0, 1e-4);
    EXPECT_FLOAT_EQ(fit.Loading_Gameobject->transform.localScale.x, b.loadingScale == untouched ? 1 : b.loadingScale);
    EXPECT_FLOAT_EQ(fit.canvasObj1->matchWidthOrHeight, b.canvas1Match);
    EXPECT_TRUE(engine.device.keepAwake) << "the screen never dims while the game runs";
  }
}

TEST_F(ScreenFit, APortraitHeldDeviceMovesTheCameraToThePlayArea) {
  Screen(1080, 1920);
  BuildFitter(false);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.7f);
  const Vec3 at = camera->gameObject().transform.position();
  // The camera was created at x 0, so 0.65 shows the shift, while its depth has to stay as it was.
  EXPECT_FLOAT_EQ(at.x, 0.65f);
  EXPECT_FLOAT_EQ(at.z, -10);
}

TEST_F(ScreenFit, AFourThreeTabletEndsAtFourPointSevenAndARenablingGivesFourPointEight) {
  Screen(2048, 1536);
  MultiRez& fit = BuildFitter(true);
  EXPECT_FLOAT_EQ(fit.aspect, 1.33f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.7f) << "the scene-start rule runs after the enabling";
  EXPECT_FLOAT_EQ(fit.canvasObjScale->matchWidthOrHeight, 0.5f);
  EXPECT_FLOAT_EQ(fit.Video_Popup->transform.localScale.z, 0.88f);

  // Switching the object off and on repeats the enabling rules alone, which exposes the value that
  // the scene-start rule had replaced.
  fit.gameObject().SetActive(false);
  fit.gameObject().SetActive(true);
  Frames(2);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.8f) << "the scene-start rules do not run again";
}

TEST_F(ScreenFit, AWindowResizedToAnotherShapeIsFittedAgain) {
  Screen(1920, 1080);
  BuildFitter(true);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.6f);
  // One fitter is kept for all sizes; it has to notice the new size within a single frame, without
  // being enabled again.
  for (auto [w, h, size] : {std::tuple{1024, 768, 4.7f}, {1280, 800, 4.0f}, {2400, 1080, 3.6f}}) {
    Screen(w, h);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, size) << w << "x" << h;
  }
  // Full screen with the pause panel up: the scene behind it is fitted at once, not when the game goes on.
  engine.pause.Set(GamePause::Reason::PausePanel, true);
  // Lets a frame pass under the pause first, so the resize comes while the game is already
  // standing still. The size was 3.6 before, so the 4.0 below can only come from a new fitting.
  Frames(1);
  Screen(1280, 800);
  Frames(1);
  EXPECT_TRUE(engine.pause.Paused());
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
}

TEST_F(ScreenFit, WideScreensThatMustNotStretchOnlyGetTheCameraSize) {
  Screen(2400, 1080);
  // The same screen without this flag gets a share scale of 0.6 and a match factor of 1; here both
  // must keep their starting values.
  MultiRez& fit = BuildFitter(true, true);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.6f);
  EXPECT_FLOAT_EQ(fit.sharescreen->transform.localScale.x, 1);
  EXPECT_FLOAT_EQ(fit.canvasObj1->matchWidthOrHeight, 0.5f);
}

TEST_F(ScreenFit, AFitterWithNoOptionalObjectsStillSizesTheCamera) {
  // These four shapes fall in bands that adjust optional objects, so each one meets the unset
  // pointers.
  for (auto [w, h] : {std::pair{2048, 1536}, {1650, 1000}, {1920, 1080}, {2160, 1080}}) {
    Screen(w, h);
    BuildFitter(false);
    EXPECT_FLOAT_EQ(camera->orthographicSize, MultiRez::CameraSizeFor(ScreenAspect::Of(w, h)));
  }
}

// Reuses the screen size and camera of ScreenFit but builds the mini-game fitter instead.
class MiniGameFit : public ScreenFit {
 protected:
  MultiRezMiniGame& Build() {
    OpenEmptyScene();
    camera = &Object("Main Camera", {0, 0, -10}).AddComponent<Camera>();
    GameObject& root = Object("Fitter");
    root.SetActive(false);
    MultiRezMiniGame& fit = root.AddComponent<MultiRezMiniGame>();
    fit.canvasObjScale = &Object("Canvas").AddComponent<Canvas>();
    fit.BgParent = &Object("Bg");
    fit.charcter = &Object("Character");
    // Starts away from 1 so that the change to full size on a 4:3 screen can be seen.
    fit.charcter->transform.localScale = {0.8f, 0.8f, 0.8f};
    fit.giftpack = &Object("Gift", {1, 1, 0});
    fit.cakepack = &Object("Cake", {2, 2, 0});
    root.SetActive(true);
    Frames(2);
    return fit;
  }
};

TEST_F(MiniGameFit, EachBandGetsItsCameraSizeAndTheFourThreeAndWideAdjustments) {
  struct Case {
    int w, h;
    float cameraSize;
    // Only x and y are compared with the scene.
    Vec3 background;
    // Switches four expectations at once: the canvas match, the character's scale, the cake's x
    // and the gift's y. 1200x1000 has the same camera size as 2048x1536 but gets none of them.
    bool fourThree;
  };
  for (const Case& c : std::vector<Case>{{1200, 1000, 4.7f, {1, 1, 1}, false},
                                         {2048, 1536, 4.7f, {1, 1, 1}, true},
                                         {1500, 1000, 4.2f, {1, 1, 1}, false},
                                         {1280, 800, 4.0f, {1, 1, 1}, false},
                                         {1650, 1000, 3.8f, {1.01f, 1.05f, 1.07f}, false},
                                         {1920, 1080, 3.6f, {1, 1, 1}, false},
                                         {1850, 1000, 3.5f, {1, 1, 1}, false},
                                         {2400, 1080, 3.6f, {1.1f, 1.07f, 1.07f}, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen(c.w, c.h);
    MultiRezMiniGame& fit = Build();
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.cameraSize);
    EXPECT_FLOAT_EQ(fit.BgParent->transform.localScale.x, c.background.x);
    EXPECT_FLOAT_EQ(fit.BgParent->transform.localScale.y, c.background.y);
    EXPECT_FLOAT_EQ(fit.canvasObjScale->matchWidthOrHeight, c.fourThree ? 1.0f : 0.5f);
    EXPECT_FLOAT_EQ(fit.charcter->transform.localScale.x, c.fourThree ? 1.0f : 0.8f);
    EXPECT_FLOAT_EQ(fit.cakepack->transform.position().x, c.fourThree ? 4.3f : 2.0f);
    EXPECT_FLOAT_EQ(fit.giftpack->transform.position().y, c.fourThree ? -1.3f : 1.0f);
    EXPECT_FALSE(engine.device.keepAwake) << "only the main fitter keeps the screen awake";
  }
}

class Backgrounds : public EngineFixture {
 protected:
  // The scene name is static and would carry over into later tests, so it is cleared even when a
  // check has failed.
  void TearDown() override { LevelMenager::AfterBakeScene.clear(); }
};

TEST_F(Backgrounds, TheCaramelAndDollLinesDressTheSceneAndEveryOtherKeepsItsOwnPictures) {
  struct Case {
    const char* afterBake;
    const char* table;
    const char* background;
  };
  // The name must match exactly: the lower-case spelling in the last row counts as another line,
  // and so does an empty name.
  for (const Case& c : std::vector<Case>{{"3.CaramelCreamCake", "caramel_table", "caramel_bg"},
                                         {"2.DollCakeCream", "doll_table", "doll_bg"},
                                         {"3.StrawberryCream", "own_table", "own_bg"},
                                         {"", "own_table", "own_bg"},
                                         {"2.dollcakecream", "own_table", "own_bg"}}) {
    SCOPED_TRACE(c.afterBake);
    LevelMenager::AfterBakeScene = c.afterBake;
    OpenEmptyScene();
    std::vector<SpriteRenderer*> tables, bgs;
    // Two of each show that the whole list is dressed, not just its first entry.
    for (int i = 0; i < 2; ++i) {
      tables.push_back(&Object("Table").AddComponent<SpriteRenderer>());
      tables.back()->image = "own_table";
      bgs.push_back(&Object("Bg").AddComponent<SpriteRenderer>());
      bgs.back()->image = "own_bg";
    }
    GameObject& root = Object("Handler");
    root.SetActive(false);
    BgHandler& handler = root.AddComponent<BgHandler>();
    for (SpriteRenderer* s : tables) handler.Tables.emplace_back(s);
    for (SpriteRenderer* s : bgs) handler.Bgs.emplace_back(s);
    handler.Caramel_tableSp = "caramel_table";
    handler.Caramel_bgSp = "caramel_bg";
    handler.Doll_tableSp = "doll_table";
    handler.Doll_bgSp = "doll_bg";
    // The cake line and the pictures are all in place by now, since the handler chooses once it
    // becomes active.
    root.SetActive(true);
    Frames(1);
    for (SpriteRenderer* s : tables) EXPECT_EQ(s->image, c.table);
    for (SpriteRenderer* s : bgs) EXPECT_EQ(s->image, c.background);
  }
}

}  // namespace
}  // namespace cakery::testing
