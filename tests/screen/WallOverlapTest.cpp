/*
 * Plays kitchen scenes with scripted touches and fails when a prop covers something painted on the
 * wall or a progress bar, or when a button or bar covers the wall's paintings. Pictures are
 * compared by their opaque pixels: each is painted through its screen quad into a coarse grid, and
 * two grids are intersected. The wall's pieces are cut out of the backdrop's SVG, written as small
 * files and loaded like other pictures. The test loop sends the touches, and while a named moment
 * holds it walks the scene and reports overlaps. The fixture keeps the painted wall and the
 * reports already made.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "flow/LevelMenager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/CameraView.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/SdlRenderer.h"
#include "screen/BgHandler.h"
#include "support/GameRun.h"
#include "support/TestScreens.h"

// A namespace of its own: the unity build puts this file beside the other screen tests.
namespace cakery::testing::wall_overlap {
namespace {

// The build tree's assets, with the generated font beside them.
const std::string kAssets = (std::filesystem::path(CAKERY_BINARY).parent_path() / "assets").string();
// What the kitchen walls have painted on them, each a group of that id in the backdrop's SVG.
const char* const kWallPieces[] = {"clock", "shelf", "window"};
constexpr int kCell = 4;          // screen pixels a side of one coverage cell
constexpr int kOverlapCells = 6;  // fewer cells in common are antialiased edges that only touch
constexpr int kReactionFrames = 18;  // a player takes a moment to see that something waits for a touch

using Quad = std::array<Vec2, 4>;  // top-left, top-right, bottom-right, bottom-left, in screen pixels

// The cells of the screen where a picture is opaque.
class Coverage {
 public:
  // The extra column and row take the remainder of the division: 1082 pixels make 271 columns, the
  // last one partly used. Grids are compared by index, so both must be built for the same screen
  // size.
  Coverage(int width, int height) : cols_(width / kCell + 1), rows_(height / kCell + 1), cells_(cols_ * rows_) {}

  // Goes backwards from the screen to the picture: for each cell in the quad's bounding box it
  // finds which point of the picture shows there. Rotated and skewed quads work too, as that point
  // follows from the first corner and the two edges leaving it.
  void Paint(const Quad& q, const SDL_Surface& picture, bool flipX = false) {
    const Vec2 eu = q[1] - q[0], ev = q[3] - q[0];
    const float det = eu.x * ev.y - eu.y * ev.x;
    // The determinant is the quad's signed area in pixels. Below one pixel there is nothing to
    // see, and the division further down could be by zero.
    if (std::abs(det) < 1) return;
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const Vec2& c : q) minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minY = std::min(minY, c.y),
                            maxY = std::max(maxY, c.y);
    // Clipping to the grid drops what hangs off the screen, so the cell index stays within the
    // vector.
    const int c0 = std::max(0, static_cast<int>(minX) / kCell), c1 = std::min(cols_ - 1, static_cast<int>(maxX) / kCell);
    const int r0 = std::max(0, static_cast<int>(minY) / kCell), r1 = std::min(rows_ - 1, static_cast<int>(maxY) / kCell);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        // The cell's centre is solved as q[0] + u * eu + v * ev. With q[0] at (100, 100), eu (200,
        // 0) and ev (0, 100), the cell in column 50 and row 30 has its centre at (202, 122), which
        // gives u = 0.51 and v = 0.22.
        const Vec2 d = Vec2{(c + 0.5f) * kCell, (r + 0.5f) * kCell} - q[0];
        float u = (d.x * ev.y - d.y * ev.x) / det, v = (eu.x * d.y - eu.y * d.x) / det;
        if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
        if (flipX) u = 1 - u;
        if (Alpha(picture, u, v) < 128) continue;
        cells_[r * cols_ + c] = 1;
        left_ = std::min(left_, c), right_ = std::max(right_, c), top_ = std::min(top_, r), bottom_ = std::max(bottom_, r);
      }
  }
  // Only where both painted anything: the screen is large and most pictures are small.
  int Overlap(const Coverage& other) const {
    // A grid with nothing painted keeps its left bound at the largest int and its right at -1, so
    // the ranges are empty and the result is 0.
    const int c0 = std::max(left_, other.left_), c1 = std::min(right_, other.right_);
    const int r0 = std::max(top_, other.top_), r1 = std::min(bottom_, other.bottom_);
    int n = 0;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) n += cells_[r * cols_ + c] & other.cells_[r * cols_ + c];
    return n;
  }

 private:
  static int Alpha(const SDL_Surface& s, float u, float v) {
    // Clamped because a flipped u can be exactly 1, which would index one pixel past the row.
    const int x = std::clamp(static_cast<int>(u * s.w), 0, s.w - 1), y = std::clamp(static_cast<int>(v * s.h), 0, s.h - 1);
    return static_cast<const uint8_t*>(s.pixels)[y * s.pitch + x * 4 + 3];  // RGBA32: alpha is the fourth byte
  }

  int cols_, rows_;
  std::vector<uint8_t> cells_;
  int left_ = std::numeric_limits<int>::max(), right_ = -1, top_ = std::numeric_limits<int>::max(), bottom_ = -1;
};

// The group <g id="ID"> of a backdrop's SVG alone on the backdrop's canvas, or "" when the backdrop has none.
std::string WallPieceSvg(const std::string& svg, const std::string& id) {
  const size_t start = svg.find("<g id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  size_t at = start, end = std::string::npos;
  // Groups nest, so the end is found by counting: for a group with one inside it depth goes 1, 2,
  // 1, 0, and the closing tag that brings it to 0 ends the piece. When no opening tag is left,
  // open is npos and so compares as later than the closing tag. A text that runs out of closing
  // tags gives an empty result.
  for (int depth = 0; end == std::string::npos;) {
    const size_t open = svg.find("<g", at), close = svg.find("</g>", at);
    if (close == std::string::npos) return "";
    if (open < close) {
      ++depth, at = open + 2;
    } else if (--depth == 0) {
      end = close + 4;
    } else {
      at = close + 4;
    }
  }
  // The backdrop's own svg tag keeps the canvas, so the piece stays at its place and can be
  // painted through the backdrop's quad. The definitions come along for the gradients and the like
  // that the group may refer to.
  const size_t svgTag = svg.find("<svg");
  std::string out = svg.substr(svgTag, svg.find('>', svgTag) + 1 - svgTag);
  if (size_t defs = svg.find("<defs>"); defs != std::string::npos)
    out += svg.substr(defs, svg.find("</defs>") + 7 - defs);
  return out + svg.substr(start, end - start) + "</svg>\n";
}

// A file that cannot be opened gives an empty string, which then shows up as a missing group in
// WallPieces.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parents count as well, so the parts of a hint are hints too whatever their own names are.
bool IsHint(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->name.find("Hint") != std::string::npos || p->name.find("Indi") != std::string::npos) return true;
  return false;
}
// A progress bar and everything on it (its fill, its icon).
bool OnABar(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->name.size() >= 3 && p->name.ends_with("Bar")) return true;
  return false;
}
bool UnderAdPanel(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->name.find("AdPanel") != std::string::npos) return true;
  return false;
}

// What the player is asked to do, or is doing, while the props must keep off the wall and the bars.
struct Moment {
  const char* what;
  std::function<bool(Engine&)> holds;
};
// One touch of the player's: once ready for a moment, a press on the target held for the seconds (a tap: none); a
// touch whose skip holds is passed over.
struct Touch {
  std::function<bool(Engine&)> ready;
  std::string target;
  double seconds = 0;
  std::function<bool(Engine&)> skip = [](Engine&) { return false; };
};

bool Shown(Engine& e, const char* path) {
  GameObject* o = e.Find(path);
  return o && o->activeInHierarchy();
}
// An active object with all its colliders switched off is shown but does not count as touchable;
// one enabled collider is enough.
bool Touchable(Engine& e, const char* path) {
  GameObject* o = e.Find(path);
  if (!o || !o->activeInHierarchy()) return false;
  for (Collider2D* c : o->GetComponents<Collider2D>())
    if (c->enabled()) return true;
  return false;
}
bool Sounding(Engine& e, const char* path) {
  GameObject* o = e.Find(path);
  Ref<SoundSource> sound = o ? o->GetComponent<SoundSource>() : Ref<SoundSource>();
  return sound && sound->IsPlaying();
}
// The function keeps the pointer, not a copy of the text, so the path must outlive it; string
// literals do.
std::function<bool(Engine&)> IsShown(const char* path) {
  return [path](Engine& e) { return Shown(e, path); };
}
std::function<bool(Engine&)> IsTouchable(const char* path) {
  return [path](Engine& e) { return Touchable(e, path); };
}
std::function<bool(Engine&)> IsSounding(const char* path) {
  return [path](Engine& e) { return Sounding(e, path); };
}

struct Play {
  std::string name;
  std::string scene;
  std::string afterBake;  // the cake line, as the level catalogue leaves it: "" for the strawberry cake
  std::vector<Touch> touches;
  std::vector<Moment> moments;
};

// The same word picks the button and ends the path of the object that is held. Anything but Wisk
// gets the mixer's button.
std::vector<Touch> BatterTouches(const std::string& tool) {
  const std::string button = "Canvas/ToolButtons/" + std::string(tool == "Wisk" ? "WiskBtn" : "MixerBtn");
  const std::string held = "MakeProcess/WhiskStep/" + tool;
  auto whiskHint = IsShown("MakeProcess/WhiskStep/Indi");
  // Touches run strictly in order. The egg is tapped twice, so it is listed twice. The second hold
  // on the sieve and on the tool is a top-up, passed over when the next step already shows because
  // the first hold was enough.
  return {
      {IsShown("MakeProcess/EggStep/Egg/EggIndi"), "MakeProcess/EggStep/Egg"},
      {IsShown("MakeProcess/EggStep/Egg/EggIndi"), "MakeProcess/EggStep/Egg"},
      {IsTouchable("MakeProcess/SugarStep/SugarBox"), "MakeProcess/SugarStep/SugarBox"},
      {IsShown("MakeProcess/FlourStep/Indi"), "MakeProcess/FlourStep/Stainer", 2.5},
      {IsShown("MakeProcess/FlourStep/Indi"), "MakeProcess/FlourStep/Stainer", 2.5, IsShown("Canvas/ToolButtons")},
      {IsShown("Canvas/ToolButtons"), button},
      {whiskHint, held, 5.5},
      {whiskHint, held, 2, IsShown("PourStep")},
      {IsTouchable("Bowl"), "Bowl"},
  };
}

// Shared by the four batter plays, so the whisking moment accepts the sound of either tool.
const std::vector<Moment> kBatterMoments = {
    {"the egg waits for a tap", IsShown("MakeProcess/EggStep/Egg/EggIndi")},
    {"the sugar box waits for its tap", IsTouchable("MakeProcess/SugarStep/SugarBox")},
    {"the sugar pours", IsSounding("Sounds/SugarPour")},
    {"the sieve waits", IsShown("MakeProcess/FlourStep/Indi")},
    {"the flour is sieved", IsSounding("Sounds/Sieve")},
    {"a tool is picked", IsShown("Canvas/ToolButtons")},
    {"the tool waits", IsShown("MakeProcess/WhiskStep/Indi")},
    {"the batter is whisked", [](Engine& e) { return Sounding(e, "Sounds/Whisk") || Sounding(e, "Sounds/Mixer"); }},
    {"the bowl waits to pour", IsTouchable("Bowl")},
    {"the batter pours", IsShown("PourStep/Mold/Stream")},
};

std::vector<Play> AllPlays() {
  return {
      {"StrawberryCut",
       "1.StrawberryCut",
       "",
       std::vector<Touch>(4, Touch{IsShown("Knife/Hint"), "Knife"}),
       {{"the knife waits", IsShown("Knife/Hint")}, {"the knife cuts and flings the pieces", [](Engine& e) {
                                                   // This moment needs the knife in view with no
                                                   // collider enabled; the bound on x leaves out the
                                                   // time when it is further right.
                                                   return Shown(e, "Knife") && !Touchable(e, "Knife") &&
                                                          e.Find("Knife")->transform.position().x < 2.5f;
                                                 }}}},
      {"StrawberryBlend",
       "2.StrawberryBlend",
       "",
       {{IsShown("HandIndi"), "RainArea", 4.5},
        {IsShown("HandIndi"), "RainArea", 2, IsShown("Blender/Jar/Cap")},
        {IsTouchable("Blender/Base/Button"), "Blender/Base/Button"}},
       {{"strawberries rain into the jar",
         [](Engine& e) { return Shown(e, "Canvas/Bar") && !e.Find("Strawberries")->children().empty(); }},
        {"the cream pours", IsSounding("Sounds/Cream")},
        {"the lid is on", IsTouchable("Blender/Base/Button")},
        {"the blender blends", IsSounding("Sounds/Blender")}}},
      {"BatterWithMixer", "BatterMake", "", BatterTouches("Mixer"), kBatterMoments},
      {"BatterWithWhisk", "BatterMake", "", BatterTouches("Wisk"), kBatterMoments},
      {"CaramelBatter", "BatterMake", BgHandler::kCaramelAfterBake, BatterTouches("Wisk"), kBatterMoments},
      {"DollBatter", "BatterMake", BgHandler::kDollAfterBake, BatterTouches("Mixer"), kBatterMoments},
  };
}

struct Case {
  Play play;
  TestScreen screen;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.play.name << " on " << c.screen.Name(); }

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Play& play : AllPlays())
    for (const TestScreen& screen : kTestScreens) cases.push_back({play, screen});
  return cases;
}

class WallOverlap : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    GameRun::Setup setup = GameRun::StartingAt(c.play.scene);
    setup.screenWidth = c.screen.width;
    setup.screenHeight = c.screen.height;
    setup.dpi = c.screen.dpi;
    setup.keys = {{"PrivacyPolicy", 1}, {"Levels", 1}, {"VisibleLevels", 6}};
    game_ = std::make_unique<GameRun>(setup);
    // A static that outlives a case, so each case sets it, to the empty string as well, before the
    // scene is run.
    LevelMenager::AfterBakeScene = c.play.afterBake;
    // The process id keeps test processes that run at the same time from writing to or removing
    // each other's pieces.
    pieceDir_ = std::filesystem::temp_directory_path() / ("cakery-wall-" + std::to_string(::getpid()));
    std::filesystem::create_directories(pieceDir_);
    renderer_ = SdlRenderer::Offscreen(c.screen.width, c.screen.height, kAssets);
    ASSERT_TRUE(renderer_);
  }
  void TearDown() override {
    renderer_.reset();
    game_.reset();
    std::filesystem::remove_all(pieceDir_);
  }

  Engine& engine() { return game_->engine(); }
  int Width() const { return GetParam().screen.width; }
  int Height() const { return GetParam().screen.height; }

  // Asks for at least 64 pixels each way, so a small picture still has detail to sample. Paint
  // works with fractions of the picture, so its size need not match the quad.
  SDL_Surface* Picture(const std::string& path, Vec2 pixels) {
    return renderer_->images().Pixels(path, {std::max(pixels.x, 64.0f), std::max(pixels.y, 64.0f)});
  }
  Quad SpriteQuad(const SpriteRenderer& s, const CameraView& view) {
    // Edges in local units measured from the pivot: a width of 2 with pivot 0.25 runs from -0.5 to
    // 1.5. The larger y is the upper edge, which is why t goes with the top corners.
    const float l = -s.pivot.x * s.size.x, r = (1 - s.pivot.x) * s.size.x;
    const float b = -s.pivot.y * s.size.y, t = (1 - s.pivot.y) * s.size.y;
    const Transform& at = s.gameObject().transform;
    auto corner = [&](float x, float y) { return view.WorldToScreen(at.TransformPoint({x, y, 0})); };
    return {corner(l, t), corner(r, t), corner(r, b), corner(l, b)};
  }
  static Quad RectQuad(Rect r) { return {Vec2{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}; }
  static Vec2 Size(const Quad& q) { return {(q[1] - q[0]).Length(), (q[3] - q[0]).Length()}; }

  // Each piece painted on the wall, where the backdrop shows it on this screen now.
  std::map<std::string, Coverage>& WallPieces() {
    GameObject* backdrop = engine().Find("Backdrop");
    if (!backdrop) backdrop = engine().Find("Background");
    EXPECT_NE(backdrop, nullptr) << "the scene has no backdrop";
    Ref<SpriteRenderer> sprite = backdrop ? backdrop->GetComponent<SpriteRenderer>() : Ref<SpriteRenderer>();
    const std::string image = sprite ? sprite->image : "";
    // Painted once per backdrop image and kept for the rest of the case; a scene that swaps its
    // backdrop image gets a new entry. Without an image the entry stays empty and nothing is
    // compared with the wall.
    auto [cached, fresh] = pieces_.try_emplace(image);
    if (!fresh || image.empty()) return cached->second;
    Quad quad{};
    bool found = false;
    for (const DrawItem& item : SceneDrawer(engine()).Build().items)
      if (item.image == image && item.vertices.size() == 4) {
        for (int i = 0; i < 4; ++i) quad[i] = item.vertices[i].position;
        found = true;
      }
    EXPECT_TRUE(found) << image << " is not drawn";
    const std::string svg = ReadFile(kAssets + "/" + image);
    for (const char* id : kWallPieces) {
      const std::string piece = WallPieceSvg(svg, id);
      EXPECT_FALSE(piece.empty()) << image << " has no group <g id=\"" << id << "\">";
      if (piece.empty()) continue;
      const std::string file = (pieceDir_ / (std::filesystem::path(image).stem().string() + "-" + id + ".svg")).string();
      // The stream is a temporary, flushed and closed at the end of this statement, so the file is
      // complete before the picture is loaded from it.
      std::ofstream(file) << piece;
      SDL_Surface* picture = Picture(file, Size(quad));
      EXPECT_NE(picture, nullptr) << file;
      if (!picture) continue;
      Coverage& cover = cached->second.try_emplace(id, Width(), Height()).first->second;
      cover.Paint(quad, *picture);
    }
    return cached->second;
  }

  // At this moment: no prop on a piece of the wall or on a progress bar, and no button or bar on the wall.
  void Check(const std::string& moment) {
    const CameraView view = CameraView::Of(engine().input().MainCamera(), engine().device);
    std::map<std::string, Coverage>& wall = WallPieces();
    Coverage bars(Width(), Height());
    std::vector<std::pair<std::string, Coverage>> props, buttons;
    engine().scene().root().Walk([&](GameObject& o) {
      if (!o.activeInHierarchy() || IsHint(o) || UnderAdPanel(o)) return;
      // Objects on a canvas are placed by screen rectangle and end here as buttons; only the
      // others go on to be props.
      if (Ref<RectTransform> rect = o.GetComponent<RectTransform>(); rect && rect->RootCanvas()) {
        Ref<UIImage> image = o.GetComponent<UIImage>();
        if (!image || !image->enabled() || image->image.empty() || image->color.a <= 0) return;
        const Quad quad = RectQuad(rect->ScreenRect(engine().device));
        SDL_Surface* picture = Picture(image->image, Size(quad));
        if (!picture) return;
        // A bar goes into both collections, to be kept clear of props and to be checked against
        // the wall itself.
        if (OnABar(o)) bars.Paint(quad, *picture);
        buttons.emplace_back(o.Path() + " (" + image->image + ")", Coverage(Width(), Height()));
        buttons.back().second.Paint(quad, *picture);
        return;
      }
      for (SpriteRenderer* sprite : o.GetComponents<SpriteRenderer>()) {
        // A sprite flagged coversView is not treated as a prop, and one at 5 percent opacity or
        // less is taken as gone.
        if (!sprite->enabled() || sprite->coversView || sprite->image.empty() || sprite->color.a <= 0.05f) continue;
        const Quad quad = SpriteQuad(*sprite, view);
        SDL_Surface* picture = Picture(sprite->image, Size(quad));
        if (!picture) continue;
        props.emplace_back(o.Path() + " (" + sprite->image + ")", Coverage(Width(), Height()));
        props.back().second.Paint(quad, *picture, sprite->flipX);
      }
    });
    for (const auto& [name, cover] : props) {
      for (const auto& [piece, painted] : wall) Report(moment, name, "the " + piece, cover.Overlap(painted));
      Report(moment, name, "the progress bar", cover.Overlap(bars));
    }
    for (const auto& [name, cover] : buttons)
      for (const auto& [piece, painted] : wall) Report(moment, name, "the " + piece, cover.Overlap(painted));
  }
  void Report(const std::string& moment, const std::string& prop, const std::string& piece, int cells) {
    // The size is tested before the insert, so a slight touch does not use up the single report
    // for this moment, prop and piece.
    if (cells < kOverlapCells || !reported_.insert(moment + prop + piece).second) return;
    ADD_FAILURE() << "while " << moment << ", " << prop << " covers " << piece << " (" << cells * kCell * kCell
                  << " pixels)";
  }

  std::unique_ptr<GameRun> game_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::filesystem::path pieceDir_;
  std::map<std::string, std::map<std::string, Coverage>> pieces_;
  std::set<std::string> reported_;
};

// The scene is played through on each screen; at every moment when the player is asked to act or is acting, what
// stands, pours or is held keeps off the clock, the shelf and the window painted on the wall and off the progress
// bar, and the bars and buttons keep off the wall's pieces.
TEST_P(WallOverlap, PropsKeepOffTheWallAndTheBars) {
  const Play& play = GetParam().play;
  ASSERT_TRUE(game_->RunUntilScene(play.scene, 5));
  Input& input = engine().input();
  size_t next = 0;
  int releaseIn = 0, readyFor = 0;
  Vec2 pressedAt;
  std::set<std::string> seen;
  const double until = engine().time.time + 90;
  for (int frame = 0; engine().sceneName() == play.scene && engine().time.time < until; ++frame) {
    // A touch counts as done at its release: next moves on then, and nothing is skipped or pressed
    // while one is held.
    if (releaseIn > 0 && --releaseIn == 0) input.QueueRelease(pressedAt), ++next;
    while (releaseIn == 0 && next < play.touches.size() && play.touches[next].skip(engine())) ++next;
    // Readiness must hold without a break: one frame in which the touch is not ready starts the
    // count over. With 18 reaction frames the press comes on the 19th ready frame.
    readyFor = releaseIn == 0 && next < play.touches.size() && play.touches[next].ready(engine()) ? readyFor + 1 : 0;
    if (readyFor > kReactionFrames) {
      readyFor = 0;
      pressedAt = input.TargetPoint(game_->Find(play.touches[next].target));
      input.QueuePress(pressedAt);
      // A tap has 0 seconds and is still held for two frames; a longer hold lasts its seconds
      // divided by the frame step.
      releaseIn = std::max(2, static_cast<int>(play.touches[next].seconds / GameRun::kDt));
    }
    if (frame % 3 == 0)
      for (const Moment& m : play.moments)
        if (m.holds(engine())) {
          seen.insert(m.what);
          Check(m.what);
        }
    game_->Frames(1);
  }
  // The script must be used up, the scene must have moved on and each moment must have been seen,
  // or a case that checked nothing would pass.
  EXPECT_EQ(next, play.touches.size()) << "the touches stopped at " << next;
  EXPECT_NE(engine().sceneName(), play.scene) << "the scene was not finished";
  for (const Moment& m : play.moments) EXPECT_TRUE(seen.count(m.what)) << "never seen: " << m.what;
}

INSTANTIATE_TEST_SUITE_P(KitchenScenes, WallOverlap, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return info.param.play.name + "_" + info.param.screen.Name();
});

}  // namespace
}  // namespace cakery::testing::wall_overlap
