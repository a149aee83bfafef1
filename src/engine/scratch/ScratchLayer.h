#pragma once
// A mask layer over a surface sprite that a brush erases or restores at a
// world point. It reports the erased fraction of the surface exactly (see
// ScratchMask) and draws the surface seen through the mask, uploading only
// the part of the mask that changed.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/scratch/ScratchMask.h"

namespace mk {

class Texture;

class ScratchLayer : public Drawable {
 public:
  ScratchLayer();
  ~ScratchLayer() override;

  Sprite sprite;  // the surface
  glm::vec4 color{1.f};
  float brushRadius = 0.3f;               // world units
  float maskPixelsPerUnit = 0;            // 0: the sprite's own resolution
  ScratchMode mode = ScratchMode::Erase;  // as configured in content
  bool inputEnabled = false;              // the player's pointer rubs the layer directly (unless the UI took the press)

  void SetMode(ScratchMode m);
  ScratchMode currentMode() const;
  // The brush covers `world` this frame; joined to the previous rub of this
  // or the last frame so a fast move leaves no gap.
  bool Rub(glm::vec3 world);
  void Fill();   // surface fully erased
  void Clear();  // surface fully shown
  void SetInputEnabled(bool on) { inputEnabled = on; }
  // The reading the level engine uses: exactly 0 after Fill/Clear until a rub changes the mask.
  float erasedFraction() const;
  float trueErasedFraction() const;
  const ScratchMask* mask() const { return mask_.get(); }

  void Draw(RenderContext& ctx) override;
  static void Describe(Fields<ScratchLayer>& f);

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool EnsureMask();
  void Upload(const MaskRect& area);

  std::unique_ptr<ScratchMask> mask_;
  std::unique_ptr<MaskMapping> mapping_;
  std::vector<uint8_t> surface_;  // RGBA at mask resolution
  std::vector<uint8_t> shown_;    // what is uploaded: surface with alpha cut by the mask
  std::unique_ptr<Texture> texture_;
  bool textureStale_ = true;
};

void RegisterScratchTypes();

}  // namespace mk
