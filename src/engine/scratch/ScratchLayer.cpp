/*
 * Shows a sprite through a mask that a brush changes. EnsureMask loads the picture and builds the
 * mask on first need, and whatever changes or draws the layer goes through it. Update turns a held
 * mouse button into Rub calls, which only flip mask bits; the next Draw collects the changed
 * rectangle, refreshes its alpha in shown_ and sends it to the texture.
 */
#include "engine/scratch/ScratchLayer.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/ImageCompare.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteField.h"
#include "engine/render/Texture.h"

namespace mk {

// Stands ahead of Describe because a specialisation must be declared before its first use.
template <>
struct EnumNames<ScratchMode> {
  static std::vector<std::pair<std::string_view, ScratchMode>> Get() {
    return {{"Erase", ScratchMode::Erase}, {"Restore", ScratchMode::Restore}};
  }
};

// Defined here, where Texture is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ScratchLayer::ScratchLayer() = default;
ScratchLayer::~ScratchLayer() = default;

void ScratchLayer::Describe(Fields<ScratchLayer>& f) {
  f.Inherit<Drawable>()
      .Field("sprite", &ScratchLayer::sprite)
      .Field("color", &ScratchLayer::color)
      .Field("brushRadius", &ScratchLayer::brushRadius)
      .Field("maskPixelsPerUnit", &ScratchLayer::maskPixelsPerUnit)
      .Field("mode", &ScratchLayer::mode)
      .Field("inputEnabled", &ScratchLayer::inputEnabled);
}

void ScratchLayer::Awake() { EnsureMask(); }

// A non-null mask_ means that mapping_, surface_ and shown_ are filled too, as it is set after the
// last early return. From then on changes to sprite, maskPixelsPerUnit or mode are not picked up
// here. After a failure the next call tries again.
bool ScratchLayer::EnsureMask() {
  if (mask_) return true;
  if (sprite.empty()) return false;
  Paths::ContentFile file = Paths::ResolveContent(sprite.path);
  if (!file) {
    log::Error("[Scratch] " + gameObject().Path() + ": surface picture " + sprite.path + " " + file.error);
    return false;
  }
  RgbaImage image = LoadImageFile(file.path);
  if (!image) {
    log::Error("[Scratch] " + gameObject().Path() + ": cannot read surface picture " + sprite.path);
    return false;
  }
  glm::vec2 world = glm::vec2(image.width, image.height) / sprite.pixelsPerUnit;
  float ppu = maskPixelsPerUnit > 0 ? maskPixelsPerUnit : sprite.pixelsPerUnit;
  // With a centred pivot, 256 pixels at 100 per unit span -1.28 to 1.28.
  glm::vec2 lo = -sprite.pivot * world;
  mapping_ = std::make_unique<MaskMapping>(MaskMapping{lo, lo + world, ppu});
  const int w = mapping_->MaskSize().x, h = mapping_->MaskSize().y;
  // The surface resampled (nearest) to the mask's resolution, top row first.
  surface_.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  std::vector<uint8_t> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = std::min(image.width - 1, x * image.width / w);
      int sy = std::min(image.height - 1, y * image.height / h);
      glm::u8vec4 p = image.pixels[static_cast<size_t>(sy * image.width + sx)];
      size_t i = static_cast<size_t>(y * w + x);
      std::copy(&p.x, &p.x + 4, surface_.begin() + static_cast<std::ptrdiff_t>(i * 4));
      alpha[i] = p.a;
    }
  // The mask turns the alpha into bits of its own while it is constructed, so the local vector may
  // go afterwards.
  mask_ = std::make_unique<ScratchMask>(AlphaView{alpha.data(), w, h, 1, w}, mode);
  shown_ = surface_;
  textureStale_ = true;
  return true;
}

// Leaves the `mode` field alone; currentMode() then reports the mask's mode. The change also ends
// the stroke, so the next rub is not joined to the last.
void ScratchLayer::SetMode(ScratchMode m) {
  if (EnsureMask()) mask_->SetMode(m);
}

ScratchMode ScratchLayer::currentMode() const { return mask_ ? mask_->Mode() : mode; }

bool ScratchLayer::Rub(glm::vec3 world) {
  if (!EnsureMask()) return false;
  const glm::mat4 toWorld = transform().WorldMatrix();
  const glm::mat4 toLocal = glm::inverse(toWorld);
  glm::vec2 p = mapping_->WorldToMask(toLocal, glm::vec2(world));
  // The point needs the inverse matrix, the length the forward one: radius 0.3 on a layer scaled
  // by 2, at 100 mask pixels per unit, gives 15 pixels.
  float r = mapping_->WorldLengthToMask(toWorld, brushRadius);
  return mask_->Rub(p, r, Time::frameCount());
}

// Afterwards erasedFraction() reads 0 while trueErasedFraction() reads 1, provided the surface has
// pixels that count.
void ScratchLayer::Fill() {
  if (EnsureMask()) mask_->Fill();
}

void ScratchLayer::Clear() {
  if (EnsureMask()) mask_->Clear();
}

float ScratchLayer::erasedFraction() const { return mask_ ? mask_->ErasedFraction() : 0.f; }
float ScratchLayer::trueErasedFraction() const { return mask_ ? mask_->TrueErasedFraction() : 0.f; }

void ScratchLayer::Update() {
  // A press the UI took (a button over the face, the slider dragged across it) is not a rub.
  if (!inputEnabled || !Input::GetMouseButton(0) || Input::IsPressOnUi()) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Rub(cam->ScreenToWorldPoint(Input::mousePosition()));
}

void ScratchLayer::Upload(const MaskRect& area) {
  // Straight from the mask's bits: an erased pixel is transparent, any other
  // keeps the surface's own alpha.
  const int w = mask_->Width();
  for (int y = area.y; y < area.y + area.height; ++y) {
    const uint64_t* erased = mask_->ErasedRow(y);
    for (int x = area.x; x < area.x + area.width; ++x) {
      size_t i = static_cast<size_t>(y * w + x);
      // Each word holds 64 pixels: x = 70 is bit 6 of word 1.
      shown_[i * 4 + 3] = (erased[x >> 6] >> (x & 63)) & 1u ? 0 : surface_[i * 4 + 3];
    }
  }
  PixelRect rect{area.x, area.y, area.width, area.height};
  // The pointer starts at the area's first pixel, but the pitch is that of a full mask row,
  // because shown_ holds the whole picture.
  texture_->Update(shown_.data() + (static_cast<size_t>(area.y * w + area.x) * 4), w * 4, &rect);
}

void ScratchLayer::Draw(RenderContext& ctx) {
  if (!EnsureMask() || color.a <= 0.f) return;
  const int w = mask_->Width(), h = mask_->Height();
  if (!texture_) {
    texture_ = ctx.renderer.CreateStreamingTexture(w, h);
    if (!texture_) return;
    textureStale_ = true;
  }
  // Taken only once a texture exists, so earlier changes are not lost, and taken even when
  // everything is stale, so the same area is not uploaded again next frame.
  MaskRect dirty = mask_->TakeDirtyRect();
  if (textureStale_) {
    dirty = {0, 0, w, h};
    textureStale_ = false;
  }
  if (!dirty.Empty()) Upload(dirty);

  const glm::mat4 m = transform().WorldMatrix();
  const glm::vec2 lo = mapping_->boundsMin, hi = mapping_->boundsMax;
  glm::vec2 corner[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  glm::vec2 s[4];
  for (int i = 0; i < 4; ++i) s[i] = ctx.WorldToScreen(glm::vec3(m * glm::vec4(corner[i], 0.f, 1.f)));
  const glm::u8vec4 c = ToColor32(color);
  // v is 0 at the upper corners because the pixel rows are stored top first while local y points
  // up.
  const Vertex quad[4] = {{s[0], c, {0, 1}}, {s[1], c, {1, 1}}, {s[2], c, {1, 0}}, {s[3], c, {0, 0}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  ctx.renderer.DrawGeometry(texture_.get(), quad, kIndices);
}

void RegisterScratchTypes() { RegisterComponent<ScratchLayer>("ScratchLayer"); }

}  // namespace mk
