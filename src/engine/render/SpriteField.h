#pragma once
// How content files write a sprite field: a path ("sprites/face.png") or an
// object {"path", "pixelsPerUnit", "pivot", "rect"}. Include only from .cpp
// files that declare fields (it pulls in the JSON library).
#include "engine/content/Describe.h"
#include "engine/render/Sprite.h"

namespace mk {

template <>
struct FieldCodec<Sprite> {
  static void Load(const Json& v, Sprite& out, LoadContext& ctx);
  static void Copy(const Sprite& a, Sprite& b, const CloneMap&) { b = a; }
};

}  // namespace mk
