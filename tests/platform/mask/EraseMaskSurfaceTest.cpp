/*
 * Checks that a brush takes cells out of a sprite's mask and puts them back, and that the erased
 * share agrees with geometry. Cells hold 0 where erased and 255 where the picture stands. Strokes
 * arrive by two routes: direct StrokeAt calls, and pointer events queued in screen coordinates
 * that take effect when a frame runs. Only the pointer route reports to subscribers, so those
 * tests queue events, step frames and then read both the cells and the collected fractions.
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
  // The subscriber only appends, so the length of reports counts the notifications. The brush
  // radius of 0.5 spans 16 cells.
  EraseMaskSurfaceTest() {
    OpenEmptyScene();
    cake = &engine.CreateObject("Cake");
    sprite = &cake->AddComponent<SpriteRenderer>();
    sprite->size = {4, 4};
    mask = &cake->AddComponent<EraseMaskSurface>();
    mask->resolution = 128;
    mask->brushRadius = 0.5f;
    mask->Subscribe([this](float fraction) { reports.push_back(fraction); });
    Frames(1);
  }

  Vec2 Screen(Vec3 world) { return engine.input().WorldToScreen(world); }
  void Press(Vec3 world) { engine.input().QueuePress(Screen(world)); }
  void Move(Vec3 world) { engine.input().QueueMove(Screen(world)); }
  void Release(Vec3 world) { engine.input().QueueRelease(Screen(world)); }
  int ErasedCells() const { return static_cast<int>(std::count(mask->Cells().begin(), mask->Cells().end(), 0)); }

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
  // pi * 0.5^2 over the sprite's area of 16 gives about 0.049. The rim band allows about 0.006
  // either way, since a cell is erased whole or not at all.
  float disc = kPi * 0.25f / 16;
  float cell = 4.0f / 128;
  float band = 2 * kPi * 0.5f * cell / 16;  // one cell's width around the rim
  EXPECT_NEAR(mask->ErasedFraction(), disc, band);
  EXPECT_EQ(ErasedCells(), static_cast<int>(std::lround(mask->ErasedFraction() * 128 * 128)))
      << "the running count matches the cells";
  EXPECT_TRUE(reports.empty()) << "a script's stroke is not the player drawing";
}

struct SurfaceCase {
  const char* name;
  Vec2 size;
  float scale;
  float turn;  // degrees about z
  // Cells along the longer side; the shorter side follows from the sprite's proportions, so 6 x 3
  // at 96 gives 96 x 48.
  int resolution;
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
    // The object belongs to no engine and no frame runs, so the direct calls alone must set up the
    // grid.
    GameObject top("Top");
    top.transform.localScale = {c.scale, c.scale, 1};
    top.transform.localEulerAngles = {0, 0, c.turn};
    top.AddComponent<SpriteRenderer>().size = c.size;
    auto& mask = top.AddComponent<EraseMaskSurface>();
    mask.resolution = c.resolution;
    mask.brushRadius = 0.6f;
    mask.Clear();
    EXPECT_EQ(mask.Width(), c.width) << c.name;
    EXPECT_EQ(mask.Height(), c.height) << c.name;
    mask.StrokeAt({0, 0, 0});
    float area = c.size.x * c.size.y * c.scale * c.scale;
    // The longer side after scaling sets the cell's world width: 2 x 5 doubled at 100 gives 10 /
    // 100 = 0.1. The turn is left out because rotation changes neither area nor cell size.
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
  // Each point is a cell's centre and the 0.1 brush falls short of the cell's edge 0.25 away, so
  // each stroke takes one cell. For (4.75, 0.25), column (4.75 - 3) / 0.5 = 3.5 and row (1 - 0.25)
  // / 0.5 = 1.5 truncate to 3 and 1, giving index 1 * 8 + 3 = 11.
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
  // At x = 5 the brush reaches in only to 4.5, well outside the sprite's edge at 2, so neither the
  // press nor the drag touches it.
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
  for (int col = from; col < to; ++col) ASSERT_EQ(mask->Cells()[row * 128 + col], 0) << "column " << col;
  // A band 1 wide and 3 long with round ends; the tolerance is one cell around its rim.
  EXPECT_NEAR(mask->ErasedFraction(), (3 * 1 + kPi * 0.25f) / 16, (6 + kPi) / 32 / 16);
  Frames(1);
  EXPECT_EQ(reports.size(), 3u) << "a finger resting on the surface is still drawing";

  // Lifted and put down elsewhere within one frame: a new stroke, not a line from the last point.
  Release({1.5f, 0, 0});
  Press({-1.5f, 1.5f, 0});
  Frames(1);
  EXPECT_EQ(reports.size(), 4u);
  EXPECT_EQ(mask->Cells()[16 * 128 + 16], 0) << "under the new press";
  // The midpoint is (0, 0.75). This cell lies just above it, clear of the first band, which ends
  // at y = 0.5, but within reach of a brush dragged between the presses.
  EXPECT_EQ(mask->Cells()[39 * 128 + 64], 255) << "halfway between the two presses";

  Release({-1.5f, 1.5f, 0});
  Frames(5);
  EXPECT_EQ(reports.size(), 4u) << "no reports once released";

  mask->drawing = false;
  float before = mask->ErasedFraction();
  // This spot has not been erased yet, so a stroke here would change the fraction.
  Press({1.5f, 1.5f, 0});
  Frames(3);
  EXPECT_EQ(reports.size(), 4u) << "a surface that is not drawing takes no strokes";
  EXPECT_EQ(mask->ErasedFraction(), before);
}

TEST_F(EraseMaskSurfaceTest, RestoreModePaintsThePictureBack) {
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
  Frames(1);
  mask->SetMode(EraseMaskSurface::Mode::Erase);
  mask->StrokeAt({0, 0, 0});
  EXPECT_EQ(mask->ErasedFraction(), 1.0f) << "erasing the same disc again gives back the full count";
}

TEST_F(EraseMaskSurfaceTest, AHandlerMayUnsubscribeItselfAndOthersWhileBeingCalled) {
  std::vector<char> calls;
  // Declared ahead of the handlers, which capture them by reference: an id is known only once
  // Subscribe has returned, yet A needs both when it runs.
  int later = 0;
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
  // The pointer is still down, so this frame reports again without a new event.
  Frames(1);
  EXPECT_EQ(calls, (std::vector<char>{'A', 'B', 'B'}));
  EXPECT_EQ(reports.size(), 2u) << "the fixture's own subscriber is untouched";
}

}  // namespace
}  // namespace cakery
