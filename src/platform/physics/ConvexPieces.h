#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace cakery {

// Box2D takes convex polygons of at most this many corners.
constexpr size_t kMaxPieceCorners = 8;

// Splits an outline (either winding, convex or not, no self-crossings) into counter-clockwise convex pieces of at
// most kMaxPieceCorners corners that Box2D accepts; slivers and crumbs too small to simulate are left out.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> outline);

}  // namespace cakery
