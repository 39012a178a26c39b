/*
 * Tests a grid of cells laid over a sprite that a round brush erases or restores, from scripts or
 * from the player's pointer. Expected results come from geometry: the area of a disc or band
 * divided by the area of the sprite, with a tolerance of about one cell around the rim. A cell
 * holds 255 where the picture is whole and 0 where it is gone, with values between on a soft edge.
 * Pointer tests queue input and run frames, then read the cells, the running fraction and the
 * reports sent to subscribers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/mask/EraseMaskSurface.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A 4 x 4 cake top at the origin under a 128-cell mask: cells are 1/32 of a unit.
class EraseMaskSurfaceTest : public testing::EngineFixture {
 protected:
  EraseMaskSurfaceTest() {
    OpenEmptyScene();
    cake = &engine.CreateObject("Cake");
    sprite = &cake->AddComponent<SpriteRenderer>();
    sprite->size = {4, 4};
    mask = &cake->AddComponent<EraseMaskSurface>();
    mask->resolution = 128;
    mask->brushRadius = 0.5f;
    // Keeps each reported fraction, so the length of the list tells in how many frames the player
    // was drawing.
    mask->Subscribe([this](float fraction) { reports.push_back(fraction); });
    Frames(1);
  }

  Vec2 Screen(Vec3 world) { return engine.input().WorldToScreen(world); }
  void Press(Vec3 world) { engine.input().QueuePress(Screen(world)); }
  void Move(Vec3 world) { engine.input().QueueMove(Screen(world)); }
  void Release(Vec3 world) { engine.input().QueueRelease(Screen(world)); }
  // Counts cells that are exactly 0; a cell on the soft rim is left out however faint it is.
  int ErasedCells() const { return static_cast<int>(std::count(mask->Cells().begin(), mask->Cells().end(), 0)); }
  // How erased the cells are, a soft edge counting by its share.
  float CellsErased() const {
    double sum = 0;
    // A cell of 0 adds a whole cell, and one of 64 adds 191 / 255, about three quarters.
    for (uint8_t cell : mask->Cells()) sum += 255 - cell;
    return static_cast<float>(sum / (255.0 * static_cast<double>(mask->Cells().size())));
  }

  GameObject* cake = nullptr;
  SpriteRenderer* sprite = nullptr;
  EraseMaskSurface* mask = nullptr;
  std::vector<float> reports;
};

TEST_F(EraseMaskSurfaceTest, FillClearAndADiscOfKnownAreaGiveTheirFractions) {
  ASSERT_EQ(mask->Width(), 128);
  ASSERT_EQ(mask->Height(), 128);
  EXPECT_EQ(mask->ErasedFraction(), 0.0f);
  uint64_t revision = mask->Revision();
  mask->Fill();
  EXPECT_EQ(mask->ErasedFraction(), 1.0f);
  EXPECT_GT(mask->Revision(), revision);
  revision = mask->Revision();
  mask->Fill();
  EXPECT_EQ(mask->Revision(), revision) << "nothing changed, so the drawer need not upload";
  mask->Clear();
  EXPECT_EQ(mask->ErasedFraction(), 0.0f);
  EXPECT_EQ(ErasedCells(), 0);

  mask->StrokeAt({0.3f, -0.2f, 0});
  // The whole disc lies inside the 4 x 4 top, so its share is 0.785 / 16, about 0.049, and the
  // band allowed around it is about 0.006.
  float disc = kPi * 0.25f / 16;
  float cell = 4.0f / 128;
  float band = 2 * kPi * 0.5f * cell / 16;  // one cell's width around the rim
  EXPECT_NEAR(mask->ErasedFraction(), disc, band);
  EXPECT_FLOAT_EQ(CellsErased(), mask->ErasedFraction()) << "the running count matches the cells";
  // The fraction stands for about 804 of the 16384 cells, but part of that sum comes from rim
  // cells that are not yet 0.
  EXPECT_LT(ErasedCells(), std::lround(mask->ErasedFraction() * 128 * 128)) << "the rim is only partly erased";
  EXPECT_TRUE(reports.empty()) << "a script's stroke is not the player drawing";
}

struct SurfaceCase {
  const char* name;
  Vec2 size;
  float scale;
  float turn;  // degrees about z
  int resolution;
  // The grid expected: the longer side gets the full resolution and the shorter one its
  // proportion, so 6 x 3 at 96 gives 96 by 48.
  int width, height;
};

TEST(EraseMaskShapeTest, TheGridCoversTheSpriteWithSquareCellsAndADiscKeepsItsWorldArea) {
  const SurfaceCase cases[] = {
      {"square", {4, 4}, 1, 0, 128, 128, 128},
      {"wide", {6, 3}, 1, 0, 96, 96, 48},
      {"tall and scaled", {2, 5}, 2, 0, 100, 40, 100},
      {"turned", {4, 2}, 1.5f, 30, 64, 64, 32},
  };
  for (const SurfaceCase& c : cases) {
    GameObject top("Top");
    top.transform.localScale = {c.scale, c.scale, 1};
    top.transform.localEulerAngles = {0, 0, c.turn};
    top.AddComponent<SpriteRenderer>().size = c.size;
    auto& mask = top.AddComponent<EraseMaskSurface>();
    mask.resolution = c.resolution;
    mask.brushRadius = 0.6f;
    // No engine runs frames here, so the grid must be in place by the time Clear returns.
    mask.Clear();
    EXPECT_EQ(mask.Width(), c.width) << c.name;
    EXPECT_EQ(mask.Height(), c.height) << c.name;
    mask.StrokeAt({0, 0, 0});
    // The brush radius is in world units, so scale enlarges the sprite but not the disc. For the
    // tall case the area is 2 * 5 * 4 = 40 and a cell is 5 * 2 / 100 = 0.1, so the disc should
    // take 1.13 / 40, about 0.028.
    float area = c.size.x * c.size.y * c.scale * c.scale;
    float cell = std::max(c.size.x, c.size.y) * c.scale / c.resolution;
    EXPECT_NEAR(mask.ErasedFraction(), kPi * 0.36f / area, 2 * kPi * 0.6f * cell / area) << c.name;
  }
}

TEST(EraseMaskShapeTest, CellsRunRowByRowFromTheTopOverThePlacedSprite) {
  // Placed at (3, -1), doubled, pivot at the bottom left: the picture covers x 3..7, y -1..1 in 0.5 cells.
  GameObject top("Top");
  top.transform.localPosition = {3, -1, 0};
  top.transform.localScale = {2, 2, 1};
  auto& sprite = top.AddComponent<SpriteRenderer>();
  sprite.size = {2, 1};
  sprite.pivot = {0, 0};
  auto& mask = top.AddComponent<EraseMaskSurface>();
  mask.resolution = 8;
  mask.brushRadius = 0.1f;
  // The three strokes land on cell centres, and a radius of 0.1 stays within a 0.5 cell. The last
  // one, (4.75, 0.25), is 1.75 from the left and 0.75 from the top: column 3, row 1, index 1 * 8 +
  // 3 = 11.
  mask.StrokeAt({3.25f, 0.75f, 0});
  mask.StrokeAt({6.75f, -0.75f, 0});
  mask.StrokeAt({4.75f, 0.25f, 0});
  ASSERT_EQ(mask.Width(), 8);
  ASSERT_EQ(mask.Height(), 4);
  std::vector<int> erased;
  for (int i = 0; i < 32; ++i)
    if (mask.Cells()[i] == 0) erased.push_back(i);
  EXPECT_EQ(erased, (std::vector<int>{0, 11, 31})) << "top left, row 1 column 3, bottom right";
  mask.StrokeAt({9, 0, 0});
  EXPECT_EQ(mask.ErasedFraction(), 3 / 32.0f) << "a stroke off the picture erases nothing";
}

TEST_F(EraseMaskSurfaceTest, ThePointerStrokesAndReportsOnlyInFramesWhereThePlayerDraws) {
  // On the screen but off the cake, which ends at 2; the move down to y = -3 does not cross it
  // either.
  Press({5, 3, 0});
  Frames(1);
  Move({5, -3, 0});
  Frames(1);
  EXPECT_TRUE(reports.empty()) << "held down and dragged off the surface";
  Release({5, -3, 0});
  Frames(1);
  EXPECT_EQ(mask->ErasedFraction(), 0.0f);

  Press({-1.5f, 0, 0});
  Frames(1);
  EXPECT_EQ(reports.size(), 1u) << "a press on the surface draws";
  Move({1.5f, 0, 0});
  Frames(1);
  ASSERT_EQ(reports.size(), 2u) << "once per frame";
  EXPECT_EQ(reports.back(), mask->ErasedFraction());
  // A fast move in one frame leaves no gap: the whole middle row between the two points is erased.
  int row = 64, from = static_cast<int>((2 - 1.5f) * 32), to = static_cast<int>((2 + 1.5f) * 32);
  // Row 64 lies just under y = 0, and columns 16 to 111 cover x from -1.5 to 1.5.
  for (int col = from; col < to; ++col) ASSERT_EQ(mask->Cells()[row * 128 + col], 0) << "column " << col;
  // A band 1 wide and 3 long with round ends; the tolerance is one cell around its rim.
  EXPECT_NEAR(mask->ErasedFraction(), (3 * 1 + kPi * 0.25f) / 16, (6 + kPi) / 32 / 16);
  Frames(1);
  EXPECT_EQ(reports.size(), 3u) << "a finger resting on the surface is still drawing";

  // Lifted and put down elsewhere within one frame: a new stroke, not a line from the last point.
  Release({1.5f, 0, 0});
  // Queued with no frame after the release, so the surface meets both events in the same frame.
  Press({-1.5f, 1.5f, 0});
  Frames(1);
  EXPECT_EQ(reports.size(), 4u);
  // Column 16 starts at -2 + 16 / 32 = -1.5 and row 16 at 2 - 16 / 32 = 1.5, the point just
  // pressed.
  EXPECT_EQ(mask->Cells()[16 * 128 + 16], 0) << "under the new press";
  // The midpoint of (1.5, 0) and (-1.5, 1.5) is (0, 0.75), at the lower edge of row 39. A joining
  // line would erase it, while the earlier band along y = 0 is too low to reach it.
  EXPECT_EQ(mask->Cells()[39 * 128 + 64], 255) << "halfway between the two presses";

  Release({-1.5f, 1.5f, 0});
  // The release is handled in the first of these frames, so the count also shows that a release
  // sends no report of its own.
  Frames(5);
  EXPECT_EQ(reports.size(), 4u) << "no reports once released";

  mask->drawing = false;
  float before = mask->ErasedFraction();
  Press({1.5f, 1.5f, 0});
  Frames(3);
  EXPECT_EQ(reports.size(), 4u) << "a surface that is not drawing takes no strokes";
  EXPECT_EQ(mask->ErasedFraction(), before);
}

TEST_F(EraseMaskSurfaceTest, RestoreModePaintsThePictureBack) {
  // Starts with everything erased, so painting brings the fraction down from 1 to about 0.951.
  mask->Fill();
  mask->SetMode(EraseMaskSurface::Mode::Restore);
  Press({0, 0, 0});
  Frames(1);
  float disc = kPi * 0.25f / 16;
  EXPECT_NEAR(mask->ErasedFraction(), 1 - disc, 0.01f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], mask->ErasedFraction());
  EXPECT_EQ(mask->Cells()[64 * 128 + 64], 255);
  Release({0, 0, 0});
  // Lets the release be handled before the mode changes, so the strokes that follow come from the
  // script alone.
  Frames(1);
  mask->SetMode(EraseMaskSurface::Mode::Erase);
  mask->StrokeAt({0, 0, 0});
  // A rim cell that was partly restored is then only partly erased, so a little of the picture
  // stays. The tolerance is a ring 0.15 wide around the disc, about 0.029 of the surface.
  EXPECT_NEAR(mask->ErasedFraction(), 1.0f, 2 * kPi * 0.5f * 0.15f / 16) << "only the soft rim is left, faintly";
  EXPECT_FLOAT_EQ(CellsErased(), mask->ErasedFraction());
  // Without softness the brush leaves no partial cells, and radius 0.6 reaches past the faint rim
  // of the 0.5 disc. The exact comparison shows that the running count has not drifted through
  // partial changes.
  mask->brushSoftness = 0;
  mask->brushRadius = 0.6f;
  mask->StrokeAt({0, 0, 0});
  EXPECT_EQ(mask->ErasedFraction(), 1.0f) << "a hard brush over the whole soft disc gives back the full count";
}

TEST_F(EraseMaskSurfaceTest, AHandlerMayUnsubscribeItselfAndOthersWhileBeingCalled) {
  std::vector<char> calls;
  int later = 0;
  // Declared ahead of the handler, which captures it by reference: the id is known only once
  // Subscribe has returned, and the handler reads it later, when called.
  int first = 0;
  first = mask->Subscribe([&](float) {
    calls.push_back('A');
    mask->Unsubscribe(first);
    mask->Unsubscribe(later);
  });
  mask->Subscribe([&](float) { calls.push_back('B'); });
  later = mask->Subscribe([&](float) { calls.push_back('C'); });
  Press({0, 0, 0});
  Frames(1);
  EXPECT_EQ(calls, (std::vector<char>{'A', 'B'})) << "C left before its turn came";
  Frames(1);
  EXPECT_EQ(calls, (std::vector<char>{'A', 'B', 'B'}));
  EXPECT_EQ(reports.size(), 2u) << "the fixture's own subscriber is untouched";
}

// How strongly the brush reached the cell under a world point of the 4 x 4 fixture surface (255 erased fully).
int ErasedAt(const EraseMaskSurface& mask, Vec2 world) {
  // A point on the right or bottom border would give an index one past the end, so it is clamped
  // to the last cell. At 400 cells x = 0 gives column 200, and x = 2 gives 400, clamped to 399.
  int col = std::clamp(static_cast<int>((world.x + 2) / 4 * mask.Width()), 0, mask.Width() - 1);
  int row = std::clamp(static_cast<int>((2 - world.y) / 4 * mask.Height()), 0, mask.Height() - 1);
  return 255 - mask.Cells()[static_cast<size_t>(row) * mask.Width() + col];
}

TEST(EraseMaskBrushTest, AStampIsRoundAndItsEdgeFadesSmoothlyAcrossTheRadius) {
  // Cells of 1/100 unit; radius 0.5 with a soft edge from 0.425 to 0.575.
  GameObject top("Top");
  top.AddComponent<SpriteRenderer>().size = {4, 4};
  auto& mask = top.AddComponent<EraseMaskSurface>();
  mask.resolution = 400;
  mask.brushRadius = 0.5f;
  mask.brushSoftness = 0.3f;
  mask.Clear();
  mask.StrokeAt({0, 0, 0});
  struct Ring {
    float distance;
    int low, high;  // the erasing strength expected at that distance, 0 to 255
  };
  // Full strength is due before 0.425, none after 0.575, and about half at 0.5. The soft edge is
  // 15 cells wide, roughly 17 levels a cell on average, so the ranges inside it are generous.
  const Ring rings[] = {{0, 255, 255}, {0.4f, 255, 255}, {0.47f, 160, 245}, {0.5f, 100, 155},
                        {0.53f, 10, 95}, {0.6f, 0, 0}};
  for (const Ring& ring : rings) {
    for (int k = 0; k < 16; ++k) {
      // Sixteen steps of 22.5 degrees go once around the disc, so a stamp that was square or
      // stretched would leave its range in some direction.
      float a = k * kPi / 8;
      int at = ErasedAt(mask, {ring.distance * std::cos(a), ring.distance * std::sin(a)});
      EXPECT_GE(at, ring.low) << "distance " << ring.distance << ", direction " << k;
      EXPECT_LE(at, ring.high) << "distance " << ring.distance << ", direction " << k;
    }
  }
  // Walking out along a ray the strength only falls, through many steps rather than one.
  std::vector<int> ray;
  // (0.6, -0.8) has length 1, so d is the true distance from the centre, along a ray that follows
  // neither rows nor columns.
  for (float d = 0.4f; d < 0.6f; d += 0.01f) ray.push_back(ErasedAt(mask, {d * 0.6f, -d * 0.8f}));
  // Sorted when read backwards means that the strength never rises on the way out.
  EXPECT_TRUE(std::is_sorted(ray.rbegin(), ray.rend()));
  // std::unique drops equal neighbours only, so the values are sorted before the distinct ones are
  // counted.
  std::sort(ray.begin(), ray.end());
  EXPECT_GE(std::unique(ray.begin(), ray.end()) - ray.begin(), 10) << "a soft edge, not a hard one";
}

TEST_F(EraseMaskSurfaceTest, AFastSoftStrokeIsTheSameBandAllTheWayWithNoGapsOrBeads) {
  mask->resolution = 400;
  mask->brushSoftness = 0.3f;
  Frames(1);
  // Corner to corner of the surface in one frame: 3.6 units, seven brush widths.
  Press({-1.5f, 1.2f, 0});
  Frames(1);
  Move({1.5f, -0.8f, 0});
  Frames(1);
  Release({1.5f, -0.8f, 0});
  Frames(1);
  Vec2 from{-1.5f, 1.2f}, to{1.5f, -0.8f};
  // The stroke is (3, -2), of length sqrt(13), so this is its unit direction, and turning it a
  // quarter gives the direction across the band.
  Vec2 along = (to - from) * (1 / std::sqrt(13.0f));
  Vec2 across{-along.y, along.x};
  // The first two lie in the solid middle, the next three in the soft edge from 0.425 to 0.575,
  // and the last beyond it.
  const float offsets[] = {0, 0.3f, 0.45f, 0.5f, 0.55f, 0.62f};
  std::vector<int> first;
  for (float f = 0.1f; f <= 0.9f; f += 0.05f) {
    Vec2 centre = from + (to - from) * f;
    std::vector<int> profile;
    for (float o : offsets) profile.push_back(ErasedAt(*mask, centre + across * o));
    // The first cross-section is the reference for the rest: beads would show as an edge that
    // swells and shrinks along the stroke. The tolerance of 40 leaves room for probes that fall
    // differently within their cells.
    if (first.empty()) first = profile;
    EXPECT_EQ(profile[0], 255) << "no gap at " << f;
    for (size_t i = 0; i < profile.size(); ++i)
      EXPECT_NEAR(profile[i], first[i], 40) << "the edge at " << offsets[i] << " keeps its softness at " << f;
  }
  EXPECT_GT(first[3], 60) << "half strength on the radius";
  EXPECT_LT(first[3], 200);
  EXPECT_EQ(first[5], 0) << "nothing past the soft edge";
}

// Where the finger goes in a cream scene: back and forth over a 4.8 x 3.4 cream, top to bottom, the way the
// shipped strawberry cream scene's strokes cross its surface.
const std::vector<std::vector<Vec2>> kCreamStrokes = {
    {{2.1f, -1.3f}, {-2.5f, 1.35f}}, {{-2.5f, 1.35f}, {2.5f, 1.35f}}, {{2.5f, 1.35f}, {-2.5f, 0.45f}},
    {{-2.5f, 0.45f}, {2.5f, 0}},     {{2.5f, 0}, {-2.5f, -0.6f}},     {{-2.5f, -0.6f}, {2.5f, -1.3f}},
    {{2.5f, -1.3f}, {-2.5f, -1.4f}}};

// The erased fraction after each stroke of a finger dragging over a restored-to-nothing cream, as a cream scene
// prepares it.
class CreamCoverage : public testing::EngineFixture {
 protected:
  std::vector<float> PlayStrokes(int resolution, float softness) {
    // A fresh scene for each call, so two runs in one test do not share a cream.
    OpenEmptyScene();
    GameObject& cream = engine.CreateObject("Cream");
    cream.AddComponent<SpriteRenderer>().size = {4.8f, 3.4f};
    auto& mask = cream.AddComponent<EraseMaskSurface>();
    mask.resolution = resolution;
    mask.brushRadius = 0.55f;
    mask.brushSoftness = softness;
    // Filled means no cream is visible yet; in this mode strokes bring it in, so the returned
    // fractions fall as the cream gets covered.
    mask.SetMode(EraseMaskSurface::Mode::Restore);
    mask.Fill();
    std::vector<float> after;
    auto screen = [&](Vec2 w) { return engine.input().WorldToScreen({w.x, w.y, 0}); };
    for (const auto& stroke : kCreamStrokes) {
      engine.input().QueuePress(screen(stroke.front()));
      Frames(1);
      for (int i = 1; i <= 48; ++i) {  // 0.8 s of dragging
        // Each point is worked out from the stroke's start, not from the previous point, so
        // rounding does not add up and the last step lands on the end.
        engine.input().QueueMove(screen(stroke.front() + (stroke.back() - stroke.front()) * (i / 48.0f)));
        Frames(1);
      }
      engine.input().QueueRelease(screen(stroke.back()));
      Frames(1);
      after.push_back(mask.ErasedFraction());
    }
    return after;
  }
};

TEST_F(CreamCoverage, TheFineSoftBrushCoversWhatTheCoarseHardOneDidStrokeForStroke) {
  // Over 4.8 units, 160 cells are 0.03 wide and 512 are about 0.009, so the two runs differ in
  // both grid and edge.
  std::vector<float> hard = PlayStrokes(160, 0);
  std::vector<float> soft = PlayStrokes(512, 0.3f);
  ASSERT_EQ(hard.size(), soft.size());
  auto firstDone = [](const std::vector<float>& after) {
    // Index of the first stroke that leaves less than a fifth uncovered; if none does, it equals
    // the number of strokes, which the check against soft.size() below rules out.
    return std::find_if(after.begin(), after.end(), [](float f) { return f < 0.2f; }) - after.begin();
  };
  for (size_t i = 0; i < hard.size(); ++i) EXPECT_NEAR(soft[i], hard[i], 0.01f) << "after stroke " << i + 1;
  EXPECT_EQ(firstDone(soft), firstDone(hard)) << "the cream is done at the same stroke";
  EXPECT_LT(firstDone(soft), static_cast<long>(soft.size())) << "the strokes finish the cream";
  // Indexes start at 0, so the fourth stroke is the earliest that may finish the cream.
  EXPECT_GT(firstDone(soft), 2) << "and not before most of the cake was crossed";
}

}  // namespace
}  // namespace cakery
