#include "engine/ui/UiBridge.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/UiPointerSink.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawCommand.h"
#include "engine/ui/UiPointer.h"

namespace mk {

namespace {

class Sink : public IUiPointerSink {
 public:
  bool PointerDown(glm::vec2 p) override { return UiPointer::PointerDown(p); }
  void PointerMove(glm::vec2 p) override { UiPointer::PointerMove(p); }
  void PointerUp(glm::vec2 p) override { UiPointer::PointerUp(p); }
  void Cancel() override { UiPointer::Cancel(); }
  bool IsOverUi(glm::vec2 p) override { return UiPointer::IsOverUi(p); }
};

// Textures made from label pictures, by picture id; those not drawn in a frame are dropped.
struct TextTexture {
  std::unique_ptr<Texture> texture;
  uint64_t frame = 0;
};

struct BridgeState {
  Sink sink;
  int passId = -1;
  bool installed = false;
  std::vector<UiDrawCommand> commands;
  std::unordered_map<uint64_t, TextTexture> textTextures;
  const Renderer* textOwner = nullptr;
  uint64_t frame = 0;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

// The size the whole picture is shown at, so an SVG is rasterised sharp.
glm::vec2 ShownPixels(const UiDrawCommand& c) {
  const float du = std::abs(c.uv[3].x - c.uv[0].x), dv = std::abs(c.uv[1].y - c.uv[0].y);
  const float w = glm::distance(c.corners[0], c.corners[3]), h = glm::distance(c.corners[0], c.corners[1]);
  return {du > 0.f ? w / du : w, dv > 0.f ? h / dv : h};
}

const Texture* TextureFor(Renderer& renderer, const UiDrawCommand& c) {
  BridgeState& s = State();
  switch (c.kind) {
    case UiDrawKind::Solid:
      return nullptr;
    case UiDrawKind::Image:
      return c.sprite ? renderer.textures().Get(c.sprite->path, ShownPixels(c)) : nullptr;
    case UiDrawKind::Text: {
      if (!c.textSurface) return nullptr;
      TextTexture& t = s.textTextures[c.textId];
      if (!t.texture) t.texture = renderer.CreateTexture(*c.textSurface);
      t.frame = s.frame;
      return t.texture.get();
    }
  }
  return nullptr;
}

void DrawUi(RenderContext& ctx) {
  BridgeState& s = State();
  Renderer& renderer = ctx.renderer;
  if (s.textOwner != &renderer) {
    s.textTextures.clear();  // made by another renderer
    s.textOwner = &renderer;
  }
  ++s.frame;
  s.commands.clear();
  Canvas::BuildAllDrawCommands(s.commands);
  static constexpr int kQuad[6] = {0, 1, 2, 2, 3, 0};
  for (const UiDrawCommand& c : s.commands) {
    const Texture* texture = TextureFor(renderer, c);
    if (c.kind != UiDrawKind::Solid && !texture) continue;
    const glm::u8vec4 color = ToColor32(c.color);
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {c.corners[i], color, c.uv[i]};
    if (c.clipped) {
      ScreenRect clip{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
      renderer.SetClipRect(&clip);
    }
    renderer.DrawGeometry(texture, quad, kQuad);
    if (c.clipped) renderer.SetClipRect(nullptr);
  }
  std::erase_if(s.textTextures, [&](const auto& entry) { return entry.second.frame != s.frame; });
}

}  // namespace

void InstallUiBridge() {
  BridgeState& s = State();
  if (s.installed) return;
  s.installed = true;
  s.passId = Renderer::AddScreenPass(DrawUi);
  Input::AddUiPointerSink(&s.sink);
}

void UninstallUiBridge() {
  BridgeState& s = State();
  if (!s.installed) return;
  s.installed = false;
  Renderer::RemoveScreenPass(s.passId);
  Input::RemoveUiPointerSink(&s.sink);
  s.passId = -1;
  s.textTextures.clear();
  s.textOwner = nullptr;
}

}  // namespace mk
