#pragma once
// Cutting triangles to a rectangle. SDL's software renderer maps a picture
// wrongly onto triangles that reach far past the screen (a background larger
// than the view came out cut along diagonals), so geometry is cut to the
// output before it is handed over.
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawTypes.h"

namespace mk {

// True when every vertex lies within [lo, hi].
bool AllInside(std::span<const Vertex> vertices, glm::vec2 lo, glm::vec2 hi);

// Appends to `out`, as a plain triangle list, the parts of the triangles
// (`indices` into `vertices`, or consecutive vertices when empty) that lie
// within [lo, hi]; colours and texture coordinates are interpolated along
// the cut edges. Triangles wholly outside leave nothing.
void ClipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, glm::vec2 lo, glm::vec2 hi,
                   std::vector<Vertex>& out);

// SDL's software triangle filler multiplies the texel position of a
// triangle's last corner by eight times the triangle's pixel area in 32-bit
// integers; past 2^31 the texel it reads wraps outside the picture and the
// draw crashes (a big picture shown over a big triangle). This bound on
// texel position times area stays a factor four below that.
inline constexpr double kSoftwareTexelAreaLimit = 1 << 26;

// True when some textured triangle would reach that bound on a picture of
// `textureSize` pixels (texture coordinates 0..1 across it).
bool ExceedsSoftwareTexelArea(std::span<const Vertex> vertices, std::span<const int> indices, glm::vec2 textureSize);

// Appends the triangles to `out` as a plain list that stays under the bound:
// a triangle over it is turned so that the corner nearest the picture's
// origin comes last (the same triangle, drawn the same), and where that is
// not enough it is halved across its longest edge until it is. Triangles
// under the bound are passed on as they are.
void FitSoftwareTexelArea(std::span<const Vertex> vertices, std::span<const int> indices, glm::vec2 textureSize,
                          std::vector<Vertex>& out);

}  // namespace mk
