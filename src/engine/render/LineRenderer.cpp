/*
 * Stores a line's points and turns them into a screen-space polyline each time it is drawn. Draw
 * maps the points through the object's matrix when they are local, then through the view, and
 * hands them to the renderer, which builds the triangles.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"

namespace mk {

// A negative count empties the line. Shrinking keeps the capacity, so growing back within it
// allocates nothing.
void LineRenderer::SetPositionCount(int count) {
  size_t n = static_cast<size_t>(std::max(0, count));
  // Grow by doubling ourselves: resize alone may allocate exactly what is asked.
  if (n > positions_.capacity()) positions_.reserve(std::max(n, positions_.capacity() * 2));
  positions_.resize(n, glm::vec3(0.f));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
  if (index < 0 || index >= positionCount()) {
    if (!warnedRange_) {
      // Set before logging and not reset here, so a script writing past the end every frame does
      // not flood the log.
      warnedRange_ = true;
      log::Warn("[Render] LineRenderer on " + gameObject().Path() + ": position " + std::to_string(index) +
                " out of range (count " + std::to_string(positionCount()) + ")");
    }
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
  // The count follows the span, which must not view this line's own storage, as the one from
  // positions() does.
  positions_.assign(positions.begin(), positions.end());
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return {transform().position(), glm::vec3(0.f)};
  const glm::mat4 m = useWorldSpace ? glm::mat4(1.f) : transform().WorldMatrix();
  glm::vec3 lo(m * glm::vec4(positions_[0], 1.f)), hi = lo;
  for (const glm::vec3& p : positions_) {
    glm::vec3 w(m * glm::vec4(p, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

void LineRenderer::Draw(RenderContext& ctx) {
  // A single point makes no segment to draw.
  if (positions_.size() < 2 || color.a <= 0.f || width <= 0.f) return;
  const bool local = !useWorldSpace;
  const glm::mat4 m = local ? transform().WorldMatrix() : glm::mat4(1.f);
  screenPoints_.clear();
  for (const glm::vec3& p : positions_) screenPoints_.push_back(ctx.WorldToScreen(local ? glm::vec3(m * glm::vec4(p, 1.f)) : p));
  // Width scales with the view but not with the object's transform: 0.1 units at 96 pixels per
  // unit is 9.6 pixels.
  ctx.renderer.DrawPolyline(screenPoints_, width * ctx.pixelsPerUnit(), color);
}

void LineRenderer::Describe(Fields<LineRenderer>& f) {
  f.Inherit<Drawable>()
      .Field("positions", &LineRenderer::positions_)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace mk
