/*
 * Draws a string as a textured quad placed in the world. Draw works out how many screen pixels an
 * em covers, re-renders the texture if that size or another input has changed, then takes the
 * surface's corners through the object's matrix and the camera to the screen. Geometry is scaled
 * from the rounded pixel size back to object units, so the cached resolution does not alter the
 * size of the text.
 */
#include "engine/ui/TextMesh.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/FontChain.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/TextAnchorNames.h"

namespace mk {

namespace {
// A world label never needs more; it keeps a zoomed-in camera from asking for huge surfaces.
constexpr int kMaxPixelSize = 512;
}  // namespace

// The inputs of the last rendering, its texture and the measurements in pixels that placing the
// quad needs once the surface is gone. `chain` and `renderer` are kept for comparison and are not
// dereferenced.
struct TextMesh::Cache {
  std::string text;
  int pixelSize = 0;
  float lineSpacing = 0.f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  FontChain* chain = nullptr;
  const Renderer* renderer = nullptr;
  std::unique_ptr<Texture> texture;
  glm::vec2 surfaceSize{0.f};
  glm::vec2 boxOrigin{0.f};
  glm::vec2 boxSize{0.f};
};

// Defined here, where Cache is complete, because unique_ptr must see the whole type to delete it.
TextMesh::TextMesh() = default;
TextMesh::~TextMesh() = default;

void TextMesh::Describe(Fields<TextMesh>& f) {
  f.Inherit<Drawable>()
      .Field("text", &TextMesh::text)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("anchor", &TextMesh::anchor)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("color", &TextMesh::color);
}

void TextMesh::Draw(RenderContext& ctx) {
  if (text.empty() || color.a <= 0.f || characterSize <= 0.f) return;
  // The em height in screen pixels: size 0.5 at scale 2 with 100 pixels per unit gives 100. The
  // absolute value lets an object mirrored by a negative scale draw too.
  const float shown = characterSize * std::abs(transform().lossyScale().y) * ctx.pixelsPerUnit();
  if (!(shown >= 0.5f)) return;  // too small to read (or not a number)
  const int pixelSize = std::min(kMaxPixelSize, std::max(1, static_cast<int>(std::lround(shown))));

  FontChain& chain = Text::fontChain();
  const glm::vec2 a = AnchorFractions(anchor);
  if (!cache_) cache_ = std::make_unique<Cache>();
  Cache& c = *cache_;
  // A missing texture counts as stale, so a rendering that produced none is tried again on the
  // next draw. A change of renderer also rebuilds, since the texture was created by the earlier
  // one.
  if (!c.texture || !c.texture->handle() || c.renderer != &ctx.renderer || c.text != text ||
      c.pixelSize != pixelSize || c.lineSpacing != lineSpacing || c.anchor != anchor || c.chain != &chain) {
    TextSettings settings;
    settings.fontSize = pixelSize;
    // Lines break where the text itself does. Just the horizontal part of the anchor is set here,
    // to align the lines; its vertical part takes effect through anchorPixel below.
    settings.wrap = false;
    settings.horizontal = a.x == 0.f   ? HorizontalAlignment::Left
                          : a.x == 1.f ? HorizontalAlignment::Right
                                       : HorizontalAlignment::Center;
    settings.lineSpacing = lineSpacing;
    TextLayout layout = TextLayout::Build(chain, text, settings);
    // White glyphs: the draw colour tints them.
    RenderedText picture = TextRenderer::Render(chain, layout, glm::u8vec4(255));
    c.texture = picture.surface ? ctx.renderer.CreateTexture(*picture.surface) : nullptr;
    c.surfaceSize = picture.surface ? glm::vec2(picture.surface->w, picture.surface->h) : glm::vec2(0.f);
    c.boxOrigin = glm::vec2(picture.boxOrigin);
    c.boxSize = layout.boxSize;
    c.text = text;
    c.pixelSize = pixelSize;
    c.lineSpacing = lineSpacing;
    c.anchor = anchor;
    c.chain = &chain;
    c.renderer = &ctx.renderer;
    ++renderCount_;
  }
  if (!c.texture) return;

  // Surface pixels (y down) to the object's space: the anchor point of the
  // layout box lands on the object's origin.
  const float unitsPerPixel = characterSize / static_cast<float>(pixelSize);
  // With boxOrigin (4, 4), a box of 100 by 20 and MiddleCenter this is (54, 14), the pixel that
  // maps to local (0, 0).
  const glm::vec2 anchorPixel = c.boxOrigin + a * c.boxSize;
  auto local = [&](float sx, float sy) {
    return glm::vec4((sx - anchorPixel.x) * unitsPerPixel, -(sy - anchorPixel.y) * unitsPerPixel, 0.f, 1.f);
  };
  const glm::mat4 m = transform().WorldMatrix();
  const float w = c.surfaceSize.x, h = c.surfaceSize.y;
  const glm::u8vec4 tint = ToColor32(color);
  // Bottom left, bottom right, top right, top left, with v = 1 at the surface's bottom row. Each
  // corner is transformed by itself, so rotation and mirroring carry over.
  const Vertex quad[4] = {{ctx.WorldToScreen(glm::vec3(m * local(0, h))), tint, {0.f, 1.f}},
                          {ctx.WorldToScreen(glm::vec3(m * local(w, h))), tint, {1.f, 1.f}},
                          {ctx.WorldToScreen(glm::vec3(m * local(w, 0))), tint, {1.f, 0.f}},
                          {ctx.WorldToScreen(glm::vec3(m * local(0, 0))), tint, {0.f, 0.f}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  ctx.renderer.DrawGeometry(c.texture.get(), quad, kIndices);
}

}  // namespace mk
