/*
 * Plays each listed scene on each test screen and fails when a press or a hint lands outside the
 * game's area, which ends where the banner's strip begins. Scenes and screens are paired into
 * cases; the bot plays a case frame by frame while hints are sampled live, and the presses are
 * read back from the trace once play is over. The time a hint was first seen outside is carried
 * from one sample to the next. A second suite opens the pause panel with the escape key on the
 * same screens and measures its buttons.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/input/Input.h"
#include "platform/render/CameraView.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/GameRun.h"
#include "support/TestScreens.h"

namespace cakery::testing {
namespace {

using Screen = TestScreen;

// A name here is the scene to start in, the value compared with the engine's current scene and the
// stem of the screenshot file, so it must match the scene's own name exactly.
const char* const kScenes[] = {"Splash", "Mainmenu", "Selection", "LoadingScene", "1.StrawberryCut",
                               "2.StrawberryBlend", "3.StrawberryCream", "4.CreamDecor", "BatterMake", "OvenBake",
                               "1.CaramelMaking", "2.CaramelCone", "3.CaramelCreamCake", "4.CaramelDecor",
                               "1.Dollpondant", "2.DollCakeCream", "3.BlueDollDressShape", "4.PinkDollDecor",
                               "5.YellowDollDecor", "6.BlueDollDecor", "5.Yellow2DollDecor"};

struct Case {
  std::string scene;
  Screen screen;
};

// The full product, with the screens varying fastest: 21 scenes on two screens would make 42
// cases.
std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const char* scene : kScenes)
    for (const Screen& screen : kTestScreens) cases.push_back({scene, screen});
  return cases;
}

// Looks at the object's own name only, so a child of a hint counts only if its name matches too.
bool IsHint(const GameObject& o) {
  return o.name.find("Hint") != std::string::npos || o.name.find("Indi") != std::string::npos;
}

// Where a visible hint stands on the screen, if it shows at all.
std::optional<Vec2> HintPoint(const GameObject& hint, const Engine& engine, const CameraView& view) {
  // A rect transform is decisive: a canvas hint without a visible image or a root canvas gives no
  // point and is not tried as a sprite.
  if (Ref<RectTransform> rect = hint.GetComponent<RectTransform>()) {
    Ref<UIImage> image = hint.GetComponent<UIImage>();
    if (!image || image->color.a <= 0 || !rect->RootCanvas()) return std::nullopt;
    return rect->ScreenRect(engine.device).Center();
  }
  Ref<SpriteRenderer> sprite = hint.GetComponent<SpriteRenderer>();
  if (!sprite || !sprite->enabled() || sprite->color.a <= 0) return std::nullopt;
  const Vec3 scale = hint.transform.lossyScale();
  if (std::abs(scale.x) < 0.05f || std::abs(scale.y) < 0.05f) return std::nullopt;  // popping in or gone
  return view.WorldToScreen(hint.transform.position());
}

class ScreenLayout : public ::testing::TestWithParam<Case> {
 protected:
  bool InGameArea(Vec2 p, const Device& d) const {
    return p.x >= 0 && p.x <= d.screenWidth && p.y >= 0 && p.y <= d.GameHeight();
  }
  // A hint may ride in with its button or tray; one that stays outside the game's area for a second is misplaced.
  void CheckHints(Engine& engine, const CameraView& view) {
    std::map<const GameObject*, double> stillOutside;
    engine.scene().root().Walk([&](GameObject& o) {
      // A name already reported is left out, so a misplaced hint fails the case once and not at
      // each later sample.
      if (!IsHint(o) || !o.activeInHierarchy() || misplaced_.count(o.name)) return;
      std::optional<Vec2> at = HintPoint(o, engine, view);
      if (!at || InGameArea(*at, engine.device)) return;
      // The first time outside is kept across samples. A hint first seen outside at 12.0 s and
      // still there at 13.0 s is a full second out and fails; at 12.9 s it is still let pass.
      const double since = outsideSince_.count(&o) ? outsideSince_[&o] : engine.time.time;
      stillOutside[&o] = since;
      if (engine.time.time - since < 1.0) return;
      misplaced_.insert(o.name);
      ADD_FAILURE() << "the hint " << o.name << " shows at (" << at->x << ", " << at->y << "), outside the game's "
                    << engine.device.screenWidth << " x " << engine.device.GameHeight() << " pixels above the banner";
    });
    // Replacing the whole map drops the hints that came back inside, went hidden or were
    // destroyed, so their second starts afresh.
    outsideSince_ = std::move(stillOutside);
  }
  // A picture of the scene half a second in, then as it waits for its first touch, for the layout sheets
  // (CAKERY_LAYOUT_SHOTS).
  void Screenshot(Engine& engine, const std::string& scene, const Screen& screen) {
    const char* folder = std::getenv("CAKERY_LAYOUT_SHOTS");
    if (!folder) return;
    SceneDrawer drawer(engine, nullptr, nullptr);
    DrawList frame = drawer.Build();
    auto renderer = SdlRenderer::Offscreen(frame.width, frame.height,
                                             (std::filesystem::path(CAKERY_BINARY).parent_path() / "assets").string());
    ASSERT_TRUE(renderer);
    renderer->Draw(frame);
    std::filesystem::create_directories(std::filesystem::path(folder) / screen.Name());
    // The path depends only on screen and scene, so both shots of a case go to the same file.
    renderer->Screenshot((std::filesystem::path(folder) / screen.Name() / (scene + ".png")).string());
  }

  std::set<std::string> misplaced_;
  std::map<const GameObject*, double> outsideSince_;
};

// The bot plays the scene on each screen; every press it makes (the touches a player must make) and every hint
// that shows must land inside the screen and above the banner's strip.
TEST_P(ScreenLayout, EveryTouchAndHintLiesOnTheScreenAboveTheBanner) {
  const Case& c = GetParam();
  GameRun::Setup setup = GameRun::StartingAt(c.scene);
  setup.autoplay = true;
  setup.screenWidth = c.screen.width;
  setup.screenHeight = c.screen.height;
  setup.dpi = c.screen.dpi;
  setup.keys = {{"PrivacyPolicy", 1}, {"Levels", 1}, {"VisibleLevels", 6}};
  GameRun game(setup);
  Engine& engine = game.engine();
  ASSERT_TRUE(game.RunUntilScene(c.scene, 5));
  CameraView view = CameraView::Of(engine.input().MainCamera(), engine.device);
  const double until = engine.time.time + 150;
  const size_t pressesBefore = game.Events("press").size();
  bool waitingShot = true;
  for (int frame = 0; engine.sceneName() == c.scene && engine.time.time < until; ++frame) {
    // Refreshed before the frame runs. When that frame leaves the scene the loop ends first, so
    // the view kept for the presses below still belongs to this scene.
    view = CameraView::Of(engine.input().MainCamera(), engine.device);
    if (frame % 10 == 0) CheckHints(engine, view);
    if (frame == 30) Screenshot(engine, c.scene, c.screen);
    game.Frames(1);
    if (waitingShot && frame % 30 == 0 && game.Events("press").size() > pressesBefore &&
        engine.sceneName() == c.scene) {
      Screenshot(engine, c.scene, c.screen);
      waitingShot = false;
    }
  }

  int presses = 0;
  bool inScene = false;
  for (const std::string& line : game.TraceLines()) {
    // With exceptions turned off, a broken line parses to a discarded value, which is not an
    // object and is skipped.
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object()) continue;
    // Each scene event sets the flag anew, so presses made before entering the scene or after
    // leaving it are not judged.
    if (event.value("ev", "") == "scene") inScene = event.value("name", "") == c.scene;
    if (!inScene || event.value("ev", "") != "press") continue;
    ++presses;
    const Vec2 at = view.WorldToScreen({event.value("x", 0.0f), event.value("y", 0.0f), 0});
    EXPECT_TRUE(InGameArea(at, engine.device))
        << "the press on " << event.value("path", "?") << " lands at (" << at.x << ", " << at.y << ")";
  }
  // Without this a bot that never pressed would pass; the splash and loading scenes are let off.
  if (c.scene != "Splash" && c.scene != "LoadingScene") {
    EXPECT_GT(presses, 0) << "the bot found nothing to touch";
  }
}

// The back key's panel and its question, in a mini-game and in the menu: every button whole on the screen above the
// banner, at least 48 dp each way, apart from the others, and reached by a press at its centre.
class PausePanelLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(PausePanelLayout, ItsButtonsFitEveryScreenAboveTheBanner) {
  const Screen& screen = GetParam();
  struct Step {
    const char* scene;
    std::vector<std::string> tap;  // before the buttons are looked at
    std::vector<std::string> buttons;
  };
  // The home button on the panel leads to the question, so the second step needs one tap first,
  // while in the menu the escape key brings the question at once.
  const Step steps[] = {
      {"1.StrawberryCut", {}, {"PausePanel/Panel/Card/Resume", "PausePanel/Panel/Card/Home"}},
      {"1.StrawberryCut", {"PausePanel/Panel/Card/Home"}, {"PausePanel/Question/Card/Yes", "PausePanel/Question/Card/No"}},
      {"Mainmenu", {}, {"PausePanel/Question/Card/Yes", "PausePanel/Question/Card/No"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.scene) + " " + step.buttons[0]);
    GameRun::Setup setup = GameRun::StartingAt(step.scene);
    setup.screenWidth = screen.width;
    setup.screenHeight = screen.height;
    setup.dpi = screen.dpi;
    setup.keys = {{"PrivacyPolicy", 1}, {"Levels", 1}, {"VisibleLevels", 2}};
    GameRun game(setup);
    Engine& engine = game.engine();
    ASSERT_TRUE(game.RunUntilScene(step.scene, 5));
    engine.input().QueueKey(Input::kEscapeKey);
    game.Frames(2);
    for (const std::string& path : step.tap) game.Tap(path);
    // A dp is one pixel at 160 dpi, so on a 320 dpi screen 48 dp asks for 96 pixels.
    const float minPixels = 48.0f * static_cast<float>(screen.dpi) / 160.0f;
    std::vector<Rect> taken;
    for (const std::string& path : step.buttons) {
      GameObject& button = game.Find(path);
      ASSERT_TRUE(button.activeInHierarchy()) << path;
      const Rect r = button.GetComponent<RectTransform>()->ScreenRect(engine.device);
      EXPECT_GE(r.x, 0) << path;
      EXPECT_GE(r.y, 0) << path;
      EXPECT_LE(r.x + r.w, engine.device.screenWidth) << path;
      EXPECT_LE(r.y + r.h, engine.device.GameHeight()) << path << " reaches into the banner's strip";
      EXPECT_GE(std::min(r.w, r.h), minPixels) << path << " is too small to touch";
      // Two rectangles are apart when one ends before the other begins on either axis; sharing an
      // edge is allowed.
      for (const Rect& other : taken)
        EXPECT_TRUE(r.x >= other.x + other.w || other.x >= r.x + r.w || r.y >= other.y + other.h ||
                    other.y >= r.y + r.h)
            << path << " overlaps another button";
      taken.push_back(r);
      EXPECT_TRUE(engine.input().CanTakeInput(button)) << path << " is covered";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedScreens, PausePanelLayout, ::testing::ValuesIn(kTestScreens),
                         [](const auto& info) { return info.param.Name(); });

// Test names may hold only letters, digits and underscores, so the dot in 1.StrawberryCut turns
// into an underscore.
INSTANTIATE_TEST_SUITE_P(ShippedScenes, ScreenLayout, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  std::string name = info.param.scene + "_" + info.param.screen.Name();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
}  // namespace cakery::testing
