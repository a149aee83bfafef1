/*
 * Turns an element's local rectangle into a screen quad and cuts it to the current mask. Unmasked
 * quads pass straight through, axis-aligned ones are trimmed together with their texture
 * coordinates, and the rest carry the mask along for a scissor.
 */
#include "engine/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/detail/UiMath.h"

namespace mk {

namespace {
bool NearlyZero(float v) { return std::abs(v) < 1e-6f; }
}  // namespace

void UiDrawContext::AddQuad(const UiDrawCommand& proto, const Rect& local, glm::vec4 uvRect) const {
  if (!out || proto.color.a <= 0.f || local.width == 0.f || local.height == 0.f) return;
  const float u0 = uvRect.x, v0 = uvRect.y, u1 = uvRect.z, v1 = uvRect.w;
  UiDrawCommand cmd = proto;
  const glm::vec2 localCorners[4] = {{local.xMin(), local.yMin()},
                                     {local.xMin(), local.yMax()},
                                     {local.xMax(), local.yMax()},
                                     {local.xMax(), local.yMin()}};
  for (int i = 0; i < 4; ++i) cmd.corners[i] = detail::TransformPoint2D(toScreen, localCorners[i]);
  // uvRect holds left, top, right, bottom, so the bottom corners take v1.
  cmd.uv = {glm::vec2(u0, v1), glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1)};
  if (!hasClip) {
    out->push_back(cmd);
    return;
  }
  // The off-diagonal terms vanish without rotation or skew. A quarter turn does not pass this test
  // and takes the scissor path.
  const bool axisAligned = NearlyZero(toScreen[0].y) && NearlyZero(toScreen[1].x);
  if (!axisAligned) {
    // Cutting a rotated quad would need a polygon; leave it to a scissor.
    if (!clip.Overlaps(detail::ScreenBounds(toScreen, local))) return;
    cmd.clipped = true;
    cmd.clip = clip;
    out->push_back(cmd);
    return;
  }
  // Screen x runs from the left corners to the right ones (reversed when mirrored), y likewise.
  const float x0 = cmd.corners[0].x, x1 = cmd.corners[3].x, y0 = cmd.corners[0].y, y1 = cmd.corners[1].y;
  const float cx0 = std::max(std::min(x0, x1), clip.xMin()), cx1 = std::min(std::max(x0, x1), clip.xMax());
  const float cy0 = std::max(std::min(y0, y1), clip.yMin()), cy1 = std::min(std::max(y0, y1), clip.yMax());
  // A quad squeezed to no width or height also leaves here, so the divisions below have a non-zero
  // divisor.
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // Fractions of the quad that survive, along its own axes.
  float sA = (cx0 - x0) / (x1 - x0), sB = (cx1 - x0) / (x1 - x0);
  float tA = (cy0 - y0) / (y1 - y0), tB = (cy1 - y0) / (y1 - y0);
  // Sorting handles mirrored quads: with x0 = 100, x1 = 0 and a clip from 25 to 100, sA is 0.75
  // and sB is 0, so the part from 0 to 0.75 is kept.
  const float s0 = std::min(sA, sB), s1 = std::max(sA, sB), t0 = std::min(tA, tB), t1 = std::max(tA, tB);
  auto at = [&](float s, float t, int i) {
    cmd.corners[i] = {x0 + s * (x1 - x0), y0 + t * (y1 - y0)};
    cmd.uv[i] = {u0 + s * (u1 - u0), v1 + t * (v0 - v1)};
  };
  at(s0, t0, 0);
  at(s0, t1, 1);
  at(s1, t1, 2);
  at(s1, t0, 3);
  out->push_back(cmd);
}

}  // namespace mk
