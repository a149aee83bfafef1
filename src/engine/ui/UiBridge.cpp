/*
 * Draws the canvases through a screen pass of the renderer and forwards pointer input to
 * UiPointer. InstallUiBridge registers both with the current engine; on each pass DrawUi collects
 * the quads from Canvas, finds a texture for each and draws them in order. Label textures are kept
 * here by picture id while they go on being drawn. BridgeState holds all this for one engine and
 * unregisters it on destruction.
 */
#include "engine/ui/UiBridge.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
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
#include "engine/Log.h"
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
  // The value of BridgeState::frame when this texture was last used.
  uint64_t frame = 0;
};

// One engine's bridge: made by InstallUiBridge, gone with the engine.
struct BridgeState : EngineModule {
  explicit BridgeState(Engine& e) : engine(e) {}
  // The screen pass holds a reference to this object, so it must be removed before the object
  // goes.
  ~BridgeState() override { Uninstall(); }
  void Uninstall();

  Engine& engine;
  Sink sink;
  int passId = -1;
  UiHookId sinkId = 0;
  bool installed = false;
  std::vector<UiDrawCommand> commands;
  std::unordered_map<uint64_t, TextTexture> textTextures;
  uint64_t textOwner = 0;  // serial of the renderer that made them
  uint64_t frame = 0;
};

// The size the whole picture is shown at, so an SVG is rasterised sharp.
glm::vec2 ShownPixels(const UiDrawCommand& c) {
  // Corners 0 to 3 run along the bottom edge and 0 to 1 up the left one, and distances hold for
  // rotated quads too. A quad 50 pixels wide showing u from 0.25 to 0.75 means a whole picture 100
  // wide. A zero span falls back to the quad's own size.
  const float du = std::abs(c.uv[3].x - c.uv[0].x), dv = std::abs(c.uv[1].y - c.uv[0].y);
  const float w = glm::distance(c.corners[0], c.corners[3]), h = glm::distance(c.corners[0], c.corners[1]);
  return {du > 0.f ? w / du : w, dv > 0.f ? h / dv : h};
}

// Null is the normal answer for Solid; for the other kinds it means there is nothing to draw, and
// DrawUi skips the quad.
const Texture* TextureFor(BridgeState& s, Renderer& renderer, const UiDrawCommand& c) {
  switch (c.kind) {
    case UiDrawKind::Solid:
      return nullptr;
    case UiDrawKind::Image:
      return c.sprite ? renderer.textures().Get(c.sprite->path, ShownPixels(c)) : nullptr;
    case UiDrawKind::Text: {
      if (!c.textSurface) return nullptr;
      TextTexture& t = s.textTextures[c.textId];
      if (!t.texture) t.texture = renderer.CreateTexture(*c.textSurface);
      // Marks the entry as used, which keeps it through the clean-up at the end of DrawUi.
      t.frame = s.frame;
      return t.texture.get();
    }
  }
  return nullptr;
}

void DrawUi(BridgeState& s, RenderContext& ctx) {
  Renderer& renderer = ctx.renderer;
  if (s.textOwner != renderer.serial()) {
    s.textTextures.clear();  // made by another renderer
    s.textOwner = renderer.serial();
  }
  // Has to advance before the quads are drawn, so that the stamps of this pass differ from older
  // ones.
  ++s.frame;
  s.commands.clear();
  // The commands point into sprites and label surfaces that hold until the next build, so they are
  // used up within this pass.
  Canvas::BuildAllDrawCommands(s.engine, s.commands);
  static constexpr int kQuad[6] = {0, 1, 2, 2, 3, 0};
  for (const UiDrawCommand& c : s.commands) {
    const Texture* texture = TextureFor(s, renderer, c);
    if (c.kind != UiDrawKind::Solid && !texture) continue;
    const glm::u8vec4 color = ToColor32(c.color);
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {c.corners[i], color, c.uv[i]};
    if (c.clipped) {
      ScreenRect clip{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
      renderer.SetClipRect(&clip);
    }
    renderer.DrawGeometry(texture, quad, kQuad);
    // The clip rectangle stays set in the renderer, and would cut the following quads as well.
    if (c.clipped) renderer.SetClipRect(nullptr);
  }
  // A label hidden for one frame loses its texture; when it returns, TextureFor makes another from
  // the surface.
  std::erase_if(s.textTextures, [&](const auto& entry) { return entry.second.frame != s.frame; });
}

void BridgeState::Uninstall() {
  // Makes a second call harmless, as when the destructor follows an explicit uninstall.
  if (!installed) return;
  installed = false;
  Renderer::RemoveScreenPass(engine, passId);
  Input::RemoveUiPointerSink(engine, sinkId);
  passId = -1;
  sinkId = 0;
  textTextures.clear();
  textOwner = 0;
}

}  // namespace

void InstallUiBridge() {
  Engine* engine = Engine::Current();
  if (!engine) {
    log::Error("[UI] no engine is running; the UI bridge is not installed");
    return;
  }
  BridgeState& s = engine->Module<BridgeState>();
  if (s.installed) return;
  s.installed = true;
  s.passId = Renderer::AddScreenPass(*engine, [&s](RenderContext& ctx) { DrawUi(s, ctx); });
  s.sinkId = Input::AddUiPointerSink(*engine, s.sink);
}

void UninstallUiBridge() {
  if (BridgeState* s = Engine::FindCurrentModule<BridgeState>()) s->Uninstall();
}

}  // namespace mk
