/*
 * Turns a sprite into a textured quad. LocalCorners places the four corners around the pivot, and
 * both bounds and Draw take them through the object's world matrix. Draw then projects them to the
 * screen, asks the texture cache for a picture fit for that size and hands two triangles to the
 * renderer.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteField.h"
#include "engine/render/TextureCache.h"

namespace mk {

void SpriteRenderer::LocalCorners(glm::vec2 out[4]) const {
  glm::vec2 size = sprite.WorldSize();
  // The pivot lands on the object's origin: a 2 x 1 sprite with pivot (0.5, 0) runs from (-1, 0)
  // to (1, 1).
  glm::vec2 lo = -sprite.pivot * size;
  glm::vec2 hi = lo + size;
  out[0] = {lo.x, lo.y};
  out[1] = {hi.x, lo.y};
  out[2] = {hi.x, hi.y};
  out[3] = {lo.x, hi.y};
}

Bounds SpriteRenderer::bounds() const {
  const glm::mat4 m = transform().WorldMatrix();
  const glm::vec3 origin(m[3]);
  if (sprite.empty()) return {origin, glm::vec3(0.f)};
  glm::vec2 corners[4];
  LocalCorners(corners);
  // Starts from a real corner, not zero, so the box does not stretch to the world origin. Rotation
  // can make any corner the extreme one, so all four are tested.
  glm::vec3 lo(m * glm::vec4(corners[0], 0.f, 1.f)), hi = lo;
  for (int i = 1; i < 4; ++i) {
    glm::vec3 p(m * glm::vec4(corners[i], 0.f, 1.f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (sprite.empty() || color.a <= 0.f) return;
  const glm::mat4 m = transform().WorldMatrix();
  glm::vec2 local[4];
  LocalCorners(local);
  glm::vec2 screen[4];
  for (int i = 0; i < 4; ++i) screen[i] = ctx.WorldToScreen(glm::vec3(m * glm::vec4(local[i], 0.f, 1.f)));

  // The raster an SVG needs: the whole picture at the scale its drawn part is shown.
  TextureCache& cache = ctx.renderer.textures();
  const glm::vec2 whole(cache.Size(sprite.path));
  const glm::vec2 part = sprite.rect ? glm::vec2(sprite.rect->z, sprite.rect->w) : whole;
  // Lengths of the bottom and right edges, so a rotated sprite asks for the same raster as an
  // upright one.
  const glm::vec2 shown(glm::distance(screen[0], screen[1]), glm::distance(screen[1], screen[2]));
  // A 32-pixel part of a 128-pixel picture shown 64 wide asks for the whole at 256. A rect with a
  // zero side would divide by zero, so it skips the scaling.
  const Picture picture = cache.Resolve(sprite.path, part.x > 0.f && part.y > 0.f ? shown * whole / part : shown);
  if (!picture.texture) return;

  // A missing picture shows the whole placeholder whatever part was asked for.
  glm::vec4 uv(0.f, 0.f, 1.f, 1.f);
  if (sprite.rect && !picture.missing)
    uv = glm::vec4(sprite.rect->x, sprite.rect->y, sprite.rect->x + sprite.rect->z, sprite.rect->y + sprite.rect->w) /
         glm::vec4(whole, whole);
  float u0 = uv.x, u1 = uv.z, vTop = uv.y, vBottom = uv.w;
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const glm::u8vec4 c = ToColor32(color);
  // v grows downwards in the picture, so the bottom corners take vBottom. Flips have swapped only
  // texture coordinates, which leaves the corners where bounds reports them.
  const Vertex quad[4] = {{screen[0], c, {u0, vBottom}},
                          {screen[1], c, {u1, vBottom}},
                          {screen[2], c, {u1, vTop}},
                          {screen[3], c, {u0, vTop}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  ctx.renderer.DrawGeometry(picture.texture, quad, kIndices);
}

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
  f.Inherit<Drawable>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace mk
