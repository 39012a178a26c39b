#include "platform/mask/EraseMaskSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/input/Input.h"

namespace cakery {

namespace {
constexpr uint8_t kShown = 255;
constexpr uint8_t kErased = 0;
// Keeps a mistyped resolution from asking for gigabytes.
constexpr int kMaxResolution = 2048;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = Dot(ab, ab);
  float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vec2 d = p - (a + ab * t);
  return Dot(d, d);
}
}  // namespace

// Where the cells lie as the orthographic camera sees them: the world x, y of cell (0, 0)'s centre and the
// step to the next column and row, so foreshortened and scaled sprites map exactly as they are drawn.
struct EraseMaskSurface::Placement {
  Vec2 origin, colStep, rowStep;
  float det = 0;

  Vec2 CellCentre(int col, int row) const { return origin + colStep * float(col) + rowStep * float(row); }
  // Grid coordinates of a world point: cell (c, r) has its centre at (c, r).
  Vec2 ToGrid(Vec2 world) const {
    Vec2 d = world - origin;
    return {(d.x * rowStep.y - d.y * rowStep.x) / det, (colStep.x * d.y - colStep.y * d.x) / det};
  }
};

void EraseMaskSurface::Fill() {
  EnsureCells();
  const int64_t all = static_cast<int64_t>(cells_.size()) * kShown;
  if (erasedAmount_ == all) return;
  std::fill(cells_.begin(), cells_.end(), kErased);
  erasedAmount_ = all;
  ++revision_;
}

void EraseMaskSurface::Clear() {
  EnsureCells();
  if (erasedAmount_ == 0) return;
  std::fill(cells_.begin(), cells_.end(), kShown);
  erasedAmount_ = 0;
  ++revision_;
}

void EraseMaskSurface::StrokeAt(Vec3 world) { StrokeSegment(world, world); }

float EraseMaskSurface::ErasedFraction() const {
  if (cells_.empty()) return 0.0f;
  return static_cast<float>(static_cast<double>(erasedAmount_) / (static_cast<double>(cells_.size()) * kShown));
}

int EraseMaskSurface::Subscribe(ProgressHandler handler) {
  int id = nextSubscription_++;
  subscribers_.emplace_back(id, std::move(handler));
  return id;
}

void EraseMaskSurface::Unsubscribe(int subscription) {
  std::erase_if(subscribers_, [subscription](const auto& s) { return s.first == subscription; });
}

void EraseMaskSurface::Animate(double) {
  EnsureCells();
  Engine* running = engine();
  if (!drawing || !running || !running->input().PointerHeld()) {
    hasLastPoint_ = false;
    return;
  }
  Input& input = running->input();
  Vec3 now = input.PointerWorld();
  // A fresh press starts a new stroke rather than joining the last one.
  Vec3 from = hasLastPoint_ && !input.PointerDown() ? lastPoint_ : now;
  lastPoint_ = now;
  hasLastPoint_ = true;
  if (StrokeSegment(from, now) > 0) Notify();
}

void EraseMaskSurface::OnEnabledChanged(bool) { hasLastPoint_ = false; }

void EraseMaskSurface::EnsureCells() {
  auto sprite = gameObject().GetComponent<SpriteRenderer>();
  int width = 0, height = 0;
  if (sprite && sprite->size.x > 0 && sprite->size.y > 0 && resolution > 0) {
    float cell = std::max(sprite->size.x, sprite->size.y) / static_cast<float>(std::min(resolution, kMaxResolution));
    width = std::max(1, static_cast<int>(std::lround(sprite->size.x / cell)));
    height = std::max(1, static_cast<int>(std::lround(sprite->size.y / cell)));
  }
  if (width == width_ && height == height_) return;
  // A new grid starts with the whole picture shown.
  width_ = width;
  height_ = height;
  cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kShown);
  erasedAmount_ = 0;
  ++revision_;
}

bool EraseMaskSurface::PlaceOnWorld(Placement& placement) const {
  auto sprite = gameObject().GetComponent<SpriteRenderer>();
  if (!sprite || cells_.empty()) return false;
  float cellW = sprite->size.x / static_cast<float>(width_);
  float cellH = sprite->size.y / static_cast<float>(height_);
  float left = -sprite->pivot.x * sprite->size.x;
  float top = (1 - sprite->pivot.y) * sprite->size.y;
  Mat4 toWorld = transform().LocalToWorld();
  placement.origin = toWorld.TransformPoint({left + cellW / 2, top - cellH / 2, 0}).xy();
  placement.colStep = toWorld.TransformVector({cellW, 0, 0}).xy();
  placement.rowStep = toWorld.TransformVector({0, -cellH, 0}).xy();
  placement.det = placement.colStep.x * placement.rowStep.y - placement.colStep.y * placement.rowStep.x;
  // Edge-on or scaled to nothing: there is no surface to draw on.
  return std::abs(placement.det) > 1e-12f;
}

int EraseMaskSurface::BrushStrength(float distanceSquared) const {
  const float soft = std::clamp(brushSoftness, 0.0f, 1.0f) * brushRadius;
  const float outer = brushRadius + soft / 2;
  if (distanceSquared > outer * outer) return 0;
  if (soft <= 0) return kShown;
  const float inner = brushRadius - soft / 2;
  if (distanceSquared <= inner * inner) return kShown;
  // A smooth step across the edge: half strength on the radius itself, so the painted area stays the disc's.
  const float t = (outer - std::sqrt(distanceSquared)) / soft;
  return static_cast<int>(std::lround(kShown * t * t * (3 - 2 * t)));
}

int EraseMaskSurface::StrokeSegment(Vec3 from, Vec3 to) {
  EnsureCells();
  Placement place;
  if (brushRadius <= 0 || !PlaceOnWorld(place)) return 0;
  const float reach = brushRadius * (1 + std::clamp(brushSoftness, 0.0f, 1.0f) / 2);
  Vec2 a = from.xy(), b = to.xy();
  // The grid rectangle holding the stroke's world box bounds the cells worth testing.
  Vec2 lo{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach};
  Vec2 hi{std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach};
  Vec2 corners[4] = {place.ToGrid(lo), place.ToGrid(hi), place.ToGrid({lo.x, hi.y}), place.ToGrid({hi.x, lo.y})};
  float minC = corners[0].x, maxC = corners[0].x, minR = corners[0].y, maxR = corners[0].y;
  for (const Vec2& c : corners) {
    minC = std::min(minC, c.x), maxC = std::max(maxC, c.x);
    minR = std::min(minR, c.y), maxR = std::max(maxR, c.y);
  }
  int c0 = std::max(0, static_cast<int>(std::ceil(minC))),
      c1 = std::min(width_ - 1, static_cast<int>(std::floor(maxC)));
  int r0 = std::max(0, static_cast<int>(std::ceil(minR))),
      r1 = std::min(height_ - 1, static_cast<int>(std::floor(maxR)));
  const bool erasing = mode_ == Mode::Erase;
  int reached = 0;
  int64_t change = 0;  // how much more erased the surface is
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) {
      int strength = BrushStrength(SegmentDistanceSquared(place.CellCentre(col, row), a, b));
      if (strength == 0) continue;
      ++reached;
      uint8_t& cell = cells_[static_cast<size_t>(row) * width_ + col];
      // The brush only ever takes a cell further its own way: a soft edge never undoes a full stroke.
      int now = erasing ? std::min<int>(cell, kShown - strength) : std::max<int>(cell, strength);
      if (now == cell) continue;
      change += cell - now;
      cell = static_cast<uint8_t>(now);
    }
  }
  if (change == 0) return reached;
  erasedAmount_ += change;
  ++revision_;
  return reached;
}

void EraseMaskSurface::Notify() {
  // Handlers may unsubscribe themselves or others: walk a copy, skipping any that left meanwhile.
  auto snapshot = subscribers_;
  float fraction = ErasedFraction();
  for (const auto& [id, handler] : snapshot) {
    bool stillThere =
        std::any_of(subscribers_.begin(), subscribers_.end(), [key = id](const auto& s) { return s.first == key; });
    if (stillThere && handler) handler(fraction);
  }
}

}  // namespace cakery
