#pragma once
#include <vector>

namespace mk {

class Transform;

class TransformExtend {
 public:
  static void SetScale(Transform& t, float scale);
  static void SetScale(Transform& t, float x, float y, float z);
  // A new list of the direct children, in child order.
  static std::vector<Transform*> GetChilds(const Transform& t);
};

}  // namespace mk
