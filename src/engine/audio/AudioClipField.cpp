/*
 * Turns a JSON value into a clip reference, reporting problems to the load context. A value of the
 * wrong type or an unresolvable path leaves the field untouched; a failed load sets it to null.
 */
#include "engine/audio/AudioClipField.h"

#include "engine/Paths.h"

namespace mk {

void FieldCodec<AudioClipRef>::Load(const Json& v, AudioClipRef& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string()) {
    ctx.Error(std::string("expected the path of an audio clip, got ") + JsonTypeName(v));
    return;
  }
  std::string path = v.get<std::string>();
  if (Paths::ContentFile file = Paths::ResolveContent(path); !file) {
    ctx.Error("sound \"" + path + "\" " + file.error);
    return;
  }
  out = AudioClip::Load(path);
  if (!out) ctx.Error("missing asset \"" + path + "\"");
}

}  // namespace mk
