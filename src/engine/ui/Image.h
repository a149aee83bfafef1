#pragma once
// A picture (or a plain colour when it has no sprite) filling its layout
// rectangle.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace mk {

enum class ImageType {
  Simple = 0,  // the picture stretched over the rectangle
  Sliced = 1,  // nine-slice: corners kept at their size, edges and centre stretched
};

class Image : public Graphic, public ILayoutElement {
 public:
  Sprite sprite;  // empty: a solid rectangle of `color`
  ImageType type = ImageType::Simple;
  // Sliced: the fixed borders in sprite pixels, left, bottom, right, top.
  glm::vec4 border{0.f};
  // Simple: fit the picture inside the rectangle with its own aspect ratio.
  bool preserveAspect = false;

  // The sprite's size in pixels (0 x 0 without one); one pixel is one canvas unit.
  glm::vec2 NativeSize() const;
  // Makes the rectangle the sprite's size (the size delta, for anchors that
  // do not stretch). Nothing happens without a sprite.
  void SetNativeSize();

  void AppendDrawCommands(const UiDrawContext& ctx) override;
  float LayoutMinSize(Axis) override { return 0.f; }
  float LayoutPreferredSize(Axis axis) override;

  static void Describe(Fields<Image>& f);
};

}  // namespace mk
