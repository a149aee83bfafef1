#include "engine/render/SpriteField.h"

namespace mk {

namespace {
// The picture must lie inside the content roots; a missing one draws as a
// placeholder, so it is a warning, not a failed load.
void CheckPicture(Sprite& sprite, LoadContext& ctx) {
  if (sprite.path.empty()) return;
  if (!ctx.ContentFile(sprite.path, "picture", true)) sprite.path.clear();
}
}  // namespace

void FieldCodec<Sprite>::Load(const Json& v, Sprite& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = Sprite{};
    return;
  }
  if (v.is_string()) {
    out = Sprite{};
    out.path = v.get<std::string>();
    CheckPicture(out, ctx);
    return;
  }
  if (!v.is_object()) {
    ctx.Error(std::string("expected a picture path or a sprite object, got ") + JsonTypeName(v));
    return;
  }
  static const std::vector<FieldInfo> fields = [] {
    struct Declare {
      static void Describe(Fields<Sprite>& f) {
        f.Field("path", &Sprite::path)
            .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
            .Field("pivot", &Sprite::pivot)
            .Field("rect", &Sprite::rect);
      }
    };
    Fields<Sprite> f;
    Declare::Describe(f);
    return f.list();
  }();
  out = Sprite{};
  LoadRecord(fields, &out, v, ctx);
  {
    detail::FieldScope scope(ctx, ".path");
    CheckPicture(out, ctx);
  }
  if (out.pixelsPerUnit <= 0.f) {
    ctx.Error("pixelsPerUnit must be greater than 0");
    out.pixelsPerUnit = 100.f;
  }
}

}  // namespace mk
