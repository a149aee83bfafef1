#pragma once
// An authored asset that names one animation of one skeleton data set. Its
// own name matters too: played on a skeleton of another data set, the
// animation named like the asset is used instead.
#include <memory>
#include <string>

namespace mk {

class Animation;
class SkeletonData;

struct AnimationReference {
  std::string name;  // the asset's own name
  std::shared_ptr<const SkeletonData> data;
  std::string animationName;

  // Null when there is no data or it has no animation of that name.
  const Animation* Find() const;
  // The animation's duration in seconds, or 0 when Find() is null.
  float Duration() const;
};

}  // namespace mk
