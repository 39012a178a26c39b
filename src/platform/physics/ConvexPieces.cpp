#include "platform/physics/ConvexPieces.h"

#include <algorithm>
#include <cmath>

namespace cakery {

namespace {
// Box2D merges corners closer than a quarter of a centimetre; keep every corner well apart from its neighbours.
constexpr float kWeld = 0.005f;
constexpr float kMinArea = 1e-5f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vec2>& p) {
  float twice = 0;
  for (size_t i = 0; i < p.size(); ++i) twice += Cross(p[i], p[(i + 1) % p.size()]);
  return twice * 0.5f;
}

void Weld(std::vector<Vec2>& p) {
  std::vector<Vec2> out;
  for (Vec2 v : p)
    if (out.empty() || (v - out.back()).Length() >= kWeld) out.push_back(v);
  while (out.size() > 1 && (out.front() - out.back()).Length() < kWeld) out.pop_back();
  p = std::move(out);
}

// Corners on a straight line (or spikes folding back on it) add nothing but trouble for the hull.
void DropStraightCorners(std::vector<Vec2>& p) {
  for (bool changed = true; changed && p.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (std::abs(Cross(b - a, c - b)) <= 1e-5f * (b - a).Length() * (c - b).Length()) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
}

bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if (Cross(b - a, c - b) <= 0) return false;
  }
  return true;
}

// A convex outline with too many corners becomes a fan of pieces sharing its first corner.
std::vector<std::vector<Vec2>> FanChunks(const std::vector<Vec2>& p) {
  std::vector<std::vector<Vec2>> out;
  for (size_t start = 1; start + 1 < p.size();) {
    size_t end = std::min(start + kMaxPieceCorners - 2, p.size() - 1);
    std::vector<Vec2> piece{p[0]};
    piece.insert(piece.end(), p.begin() + static_cast<long>(start), p.begin() + static_cast<long>(end) + 1);
    out.push_back(std::move(piece));
    start = end;
  }
  return out;
}

bool InTriangle(Vec2 v, Vec2 a, Vec2 b, Vec2 c) {
  if (v == a || v == b || v == c) return false;
  return Cross(b - a, v - a) >= 0 && Cross(c - b, v - b) >= 0 && Cross(a - c, v - c) >= 0;
}

bool IsEar(const std::vector<Vec2>& p, size_t i) {
  size_t n = p.size();
  Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
  if (Cross(b - a, c - b) <= 0) return false;
  for (Vec2 v : p)
    if (InTriangle(v, a, b, c)) return false;
  return true;
}

// Ear clipping: a concave outline becomes triangles.
std::vector<std::vector<Vec2>> Triangles(std::vector<Vec2> p) {
  std::vector<std::vector<Vec2>> out;
  while (p.size() > 3) {
    size_t ear = 0;
    while (ear < p.size() && !IsEar(p, ear)) ++ear;
    if (ear == p.size()) break;  // a self-crossing outline: keep what came off cleanly
    size_t n = p.size();
    out.push_back({p[(ear + n - 1) % n], p[ear], p[(ear + 1) % n]});
    p.erase(p.begin() + static_cast<long>(ear));
  }
  if (p.size() == 3 && SignedArea(p) > 0) out.push_back(p);
  return out;
}

bool Simulable(const std::vector<Vec2>& piece) {
  if (piece.size() < 3 || SignedArea(piece) < kMinArea) return false;
  for (size_t i = 0; i < piece.size(); ++i)
    for (size_t j = i + 1; j < piece.size(); ++j)
      if ((piece[i] - piece[j]).Length() < kWeld) return false;
  return true;
}
}  // namespace

std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> outline) {
  Weld(outline);
  if (outline.size() < 3) return {};
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  DropStraightCorners(outline);
  if (outline.size() < 3) return {};
  std::vector<std::vector<Vec2>> pieces = IsConvex(outline) ? FanChunks(outline) : Triangles(outline);
  std::erase_if(pieces, [](const std::vector<Vec2>& piece) { return !Simulable(piece); });
  return pieces;
}

}  // namespace cakery
