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

}  // namespace mk
