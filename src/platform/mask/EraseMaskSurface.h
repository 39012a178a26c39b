#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

// A mask over the sprite on the same object: strokes of the pointer erase the picture or paint it back.
class EraseMaskSurface : public Component {
 public:
  enum class Mode { Erase, Restore };
  using ProgressHandler = std::function<void(float erasedFraction)>;

  int resolution = 128;       // mask cells along the sprite's longer side
  float brushRadius = 0.4f;   // world units
  float brushSoftness = 0.3f; // share of the radius over which the brush's edge fades out, centred on the radius
  bool drawing = true;      // takes strokes from the pointer

  void SetMode(Mode mode) { mode_ = mode; }
  Mode GetMode() const { return mode_; }
  // The whole surface erased at once: erased fraction 1.
  void Fill();
  // The whole surface shown at once: erased fraction 0.
  void Clear();
  // Erases or restores (as the mode says) a round, soft-edged disc at a world point.
  void StrokeAt(Vec3 world);
  float ErasedFraction() const;

  // Subscribers get the erased fraction in every frame in which the player draws on the surface.
  int Subscribe(ProgressHandler handler);
  void Unsubscribe(int subscription);

  // Mask cells, row by row from the top: 255 shows the picture, 0 is erased, values between are the brush's soft
  // edge; for drawing.
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Cells() const { return cells_; }
  // Changes whenever the cells change, so a drawer knows when to upload them again.
  uint64_t Revision() const { return revision_; }

  void Animate(double deltaTime) override;

 private:
  struct Placement;
  void OnEnabledChanged(bool nowActive) override;
  void EnsureCells();
  // Drags the brush along the segment (every point of it, so no gaps): a cell whose centre lies well inside
  // brushRadius of the segment is erased or restored outright, one on the soft edge partly; returns the cells reached.
  int StrokeSegment(Vec3 from, Vec3 to);
  // The brush's strength, 0 to 255, at a squared distance from the stroke.
  int BrushStrength(float distanceSquared) const;
  bool PlaceOnWorld(Placement& placement) const;
  void Notify();
  Mode mode_ = Mode::Erase;
  bool hasLastPoint_ = false;  // the pointer's point last frame, so a fast move strokes the whole way
  Vec3 lastPoint_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> cells_;
  int64_t erasedAmount_ = 0;  // the sum over cells of how far each is erased, 0 to 255
  uint64_t revision_ = 0;
  int nextSubscription_ = 1;
  std::vector<std::pair<int, ProgressHandler>> subscribers_;
};

}  // namespace cakery
