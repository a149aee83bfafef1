/*
 * Offers shorthands for setting a transform's local scale and for copying its direct children into
 * a separate list, which later reparenting does not alter.
 */
#include "core/TransformExtend.h"

#include "engine/Transform.h"

namespace mk {

void TransformExtend::SetScale(Transform& t, float scale) { t.SetLocalScale(glm::vec3(scale)); }

void TransformExtend::SetScale(Transform& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }

std::vector<Transform*> TransformExtend::GetChilds(const Transform& t) {
  std::vector<Transform*> out;
  out.reserve(static_cast<size_t>(t.childCount()));
  for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i));
  return out;
}

}  // namespace mk
