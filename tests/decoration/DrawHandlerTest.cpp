#include <gtest/gtest.h>

#include <vector>

#include "decoration/CreamTestSupport.h"
#include "decoration/DrawHandler.h"
#include "platform/core/SpriteRenderer.h"

namespace cakery {
namespace {

// A 10 x 1 cream strip under a 10-cell mask: each cell is a tenth of the surface, so the reports fall in exact
// tenths as the finger paints along it one cell a frame.
class CreamStrip : public testing::CreamFixture {
 protected:
  CreamStrip() {
    GameObject& strip = Object("Cream");
    strip.AddComponent<SpriteRenderer>().size = {10, 1};
    mask = &strip.AddComponent<EraseMaskSurface>();
    mask->resolution = 10;
    mask->brushRadius = 0.4f;
    mask->Subscribe([this](float fraction) { reports.push_back(fraction); });
    handler = &Object("DrawHandler").AddComponent<DrawHandler>();
    handler->_EraseMask = mask;
    handler->EraseMask_Erase = mask;
    handler->CreamSound = &Sound("cream");
    handler->OnDone.AddListener([this] { ++done; });
  }
  static Vec3 CellCentre(int i) { return {-4.5f + static_cast<float>(i), 0, 0}; }
  // Paints cells from..to one a frame, the finger staying down.
  void PaintAlong(int from, int to) {
    for (int i = from; i <= to; ++i) MoveTo(CellCentre(i));
  }

  EraseMaskSurface* mask = nullptr;
  DrawHandler* handler = nullptr;
  std::vector<float> reports;
  int done = 0;
};

TEST_F(CreamStrip, ThePreparationEmptiesTheSurfaceInRestoreModeAFrameAfterStart) {
  Frames(1);
  EXPECT_EQ(mask->GetMode(), EraseMaskSurface::Mode::Restore);
  EXPECT_EQ(mask->ErasedFraction(), 0.0f) << "not emptied in the same frame";
  EXPECT_FALSE(handler->Prepared());
  Frames(1);
  EXPECT_EQ(mask->ErasedFraction(), 1.0f) << "no cream shows";
  EXPECT_TRUE(handler->Prepared());
  EXPECT_FALSE(handler->CreamSound->IsPlaying());
}

TEST_F(CreamStrip, AReportOfExactlyAFifthLeavesTheCreamOpenAndTheFirstBelowItCompletesItOnce) {
  Frames(2);
  PressAt(CellCentre(0));
  PaintAlong(1, 7);
  ASSERT_EQ(reports.size(), 8u);
  ASSERT_EQ(reports.back(), 0.2f) << "the boundary report itself";
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(handler->Done());
  EXPECT_EQ(mask->ErasedFraction(), 0.2f) << "two cells still bare";

  MoveTo(CellCentre(8));
  ASSERT_EQ(reports.size(), 9u);
  EXPECT_NEAR(reports.back(), 0.1f, 1e-6f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(mask->ErasedFraction(), 0.0f) << "the rest filled in at once";
  EXPECT_FALSE(handler->CreamSound->IsPlaying()) << "completion stops the spreading sound";

  // Later strokes still reach the surface but no longer the handler.
  MoveTo(CellCentre(9));
  ReleaseAt(CellCentre(9));
  PressAt(CellCentre(3));
  PaintAlong(4, 6);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(handler->CreamSound->IsPlaying());
  EXPECT_EQ(mask->ErasedFraction(), 0.0f);
}

TEST_F(CreamStrip, TheSpreadingSoundStartsWithTheFirstReportAndOutlastsTheFinger) {
  Frames(2);
  EXPECT_FALSE(handler->CreamSound->IsPlaying());
  PressAt(CellCentre(2));
  EXPECT_TRUE(handler->CreamSound->IsPlaying());
  ReleaseAt(CellCentre(2));
  Seconds(1);
  EXPECT_TRUE(handler->CreamSound->IsPlaying()) << "lifting the finger does not stop it";
  EXPECT_EQ(done, 0);
}

TEST_F(CreamStrip, AFingerDownBeforeTheSurfaceIsEmptiedDoesNotCountAsACompleteCream) {
  // Held from the very first frame: the surface still shows everything and reports it as all painted.
  engine.input().QueuePress(Screen(CellCentre(5)));
  Frames(1);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), 0.0f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(handler->CreamSound->IsPlaying());
  Frames(1);
  EXPECT_TRUE(handler->Prepared());
  Frames(1);
  EXPECT_NEAR(mask->ErasedFraction(), 0.9f, 1e-6f) << "the resting finger paints its own cell only";
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(handler->CreamSound->IsPlaying());
}

TEST_F(CreamStrip, WithoutCallbacksTheCreamStillCompletes) {
  handler->OnDone.RemoveAllListeners();
  Frames(2);
  PressAt(CellCentre(0));
  PaintAlong(1, 8);
  EXPECT_TRUE(handler->Done());
  EXPECT_EQ(mask->ErasedFraction(), 0.0f);
}

}  // namespace
}  // namespace cakery
