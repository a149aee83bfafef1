#pragma once
// Content files name a clip by its path under content/:
//   "clip": "Resources/Sounds/Button.wav"   (null: no clip)
// Include only from .cpp files (it pulls in the JSON library).
#include "engine/audio/AudioClip.h"
#include "engine/content/Describe.h"

namespace mk {

template <>
struct FieldCodec<AudioClipRef> {
  static void Load(const Json& v, AudioClipRef& out, LoadContext& ctx);
  static void Copy(const AudioClipRef& a, AudioClipRef& b, const CloneMap&) { b = a; }
};

}  // namespace mk
