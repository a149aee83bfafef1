/*
 * Turns JSON field values into skeleton references and passes load problems to the LoadContext.
 * Both codecs treat null as a reset to an empty reference, and both leave the target untouched
 * when the value has the wrong shape.
 */
#pragma once
// How content files write skeleton fields: a skeleton data file path, and an
// animation reference {"name", "skeleton", "animation"}. Include only from
// .cpp files that declare fields (it pulls in the JSON library).
#include "engine/content/Describe.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace mk {

template <>
struct FieldCodec<SkeletonDataRef> {
  static void Load(const Json& v, SkeletonDataRef& out, LoadContext& ctx) {
    if (v.is_null()) {
      out = {};
      return;
    }
    if (!v.is_string()) {
      ctx.Error(std::string("expected a skeleton file path, got ") + JsonTypeName(v));
      return;
    }
    std::vector<std::string> errors;
    // Assigned even when the load reports errors; those are passed on one by one to the field's
    // context.
    out = SkeletonDataRef::Load(v.get<std::string>(), &errors);
    for (auto& e : errors) ctx.Error(e);
  }
  static void Copy(const SkeletonDataRef& a, SkeletonDataRef& b, const CloneMap&) { b = a; }
};

template <>
struct FieldCodec<AnimationReferenceRef> {
  static void Load(const Json& v, AnimationReferenceRef& out, LoadContext& ctx) {
    if (v.is_null()) {
      out = {};
      return;
    }
    if (!v.is_object() || !v.contains("skeleton") || !v.contains("animation") || !v["skeleton"].is_string() ||
        !v["animation"].is_string()) {
      ctx.Error("expected {\"name\", \"skeleton\", \"animation\"}");
      return;
    }
    std::vector<std::string> errors;
    SkeletonDataRef data = SkeletonDataRef::Load(v["skeleton"].get<std::string>(), &errors);
    for (auto& e : errors) ctx.Error(e);
    auto ref = std::make_shared<AnimationReference>();
    ref->animationName = v["animation"].get<std::string>();
    // A missing or non-string "name" falls back to the animation's own name and is not an error.
    ref->name = v.contains("name") && v["name"].is_string() ? v["name"].get<std::string>() : ref->animationName;
    ref->data = data.data;
    // Searched only when the skeleton loaded, so a broken file does not bring a second message
    // about its animation. The reference is stored either way.
    if (ref->data && !ref->Find()) ctx.Error("skeleton has no animation \"" + ref->animationName + "\"");
    out.ref = std::move(ref);
  }
  static void Copy(const AnimationReferenceRef& a, AnimationReferenceRef& b, const CloneMap&) { b = a; }
};

}  // namespace mk
