#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/content/Describe.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace mk {

template <>
struct EnumNames<ImageType> {
  static std::vector<std::pair<std::string_view, ImageType>> Get() {
    return {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}};
  }
};

void Image::Describe(Fields<Image>& f) {
  f.Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      // Not "type": a component's "type" names the component itself in content files.
      .Field("imageType", &Image::type)
      .Field("border", &Image::border)
      .Field("preserveAspect", &Image::preserveAspect);
}

glm::vec2 Image::NativeSize() const { return sprite.empty() ? glm::vec2(0.f) : sprite.PixelSize(); }

void Image::SetNativeSize() {
  if (sprite.empty()) return;
  RectTransform& rt = rectTransform();
  rt.anchorMax = rt.anchorMin;
  rt.sizeDelta = NativeSize();
}

float Image::LayoutPreferredSize(Axis axis) { return NativeSize()[static_cast<int>(axis)]; }

void Image::AppendDrawCommands(const UiDrawContext& ctx) {
  UiDrawCommand proto;
  proto.kind = sprite.empty() ? UiDrawKind::Solid : UiDrawKind::Image;
  proto.sprite = sprite.empty() ? nullptr : &sprite;
  proto.color = DrawColor(ctx.groupAlpha);
  proto.source = this;
  if (proto.color.a <= 0.f) return;
  RectTransform& rt = rectTransform();
  Rect r = rt.rect();
  const glm::vec4 uv = sprite.empty() ? glm::vec4(0.f, 0.f, 1.f, 1.f) : sprite.UvRect();

  if (type == ImageType::Sliced && !sprite.empty()) {
    // Borders keep their size; when the rectangle is smaller than both
    // borders of an axis they shrink in proportion, as a squeezed button would.
    glm::vec2 px = NativeSize();
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    if (left + right > r.width && left + right > 0.f) {
      float k = r.width / (left + right);
      left *= k;
      right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.f) {
      float k = r.height / (bottom + top);
      bottom *= k;
      top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const float du = px.x > 0.f ? (uv.z - uv.x) / px.x : 0.f;
    const float dv = px.y > 0.f ? (uv.w - uv.y) / px.y : 0.f;
    // u left to right; v from the bottom edge (v1) up to the top edge (v0).
    const float us[4] = {uv.x, uv.x + border.x * du, uv.z - border.z * du, uv.z};
    const float vs[4] = {uv.w, uv.w - border.y * dv, uv.y + border.w * dv, uv.y};
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 3; ++ix) {
        Rect cell = Rect::FromMinMax({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]});
        if (cell.width <= 0.f || cell.height <= 0.f) continue;
        ctx.AddQuad(proto, cell, {us[ix], vs[iy + 1], us[ix + 1], vs[iy]});
      }
    return;
  }

  if (preserveAspect && !sprite.empty()) {
    glm::vec2 px = NativeSize();
    if (px.x > 0.f && px.y > 0.f && r.width > 0.f && r.height > 0.f) {
      const float spriteRatio = px.x / px.y, rectRatio = r.width / r.height;
      // The pivot says where the picture sits in the spare room.
      if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * rt.pivot.y;
        r.height = h;
      } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * rt.pivot.x;
        r.width = w;
      }
    }
  }
  ctx.AddQuad(proto, r, uv);
}

}  // namespace mk
