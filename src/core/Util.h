#pragma once
// Static helpers: playing animations on a skeleton (the level controller's
// way of showing reactions) and the connectivity check.
#include <string>

namespace mk {

class SkeletonAnimation;
struct AnimationReference;

class Util {
 public:
  // Sets `animationName` on track 0. With isSkip on a non-looping animation
  // the skeleton shows its last frame at once. Never throws: failures (an
  // unknown name, a missing skeleton) are logged.
  static void DisplaySkeletonAnim(const std::string& animationName, SkeletonAnimation* skeleton, bool isLoop,
                                  float timeScale = 1, bool isSkip = false);
  // By reference: made for this skeleton's data set, it plays the referenced
  // animation (with isSkip as above); made for another one, it plays the
  // animation named like the reference asset, and never skips.
  static void DisplaySkeletonAnim(const AnimationReference& reference, SkeletonAnimation* skeleton, bool isLoop,
                                  float timeScale = 1, bool isSkip = false);
  // Seconds, or 0 when the animation is unknown (logged) or its duration negative.
  static float GetSkeletonAnimDuration(const std::string& animationName, SkeletonAnimation* skeleton);
  // True when the platform reports any network (carrier or local); no host is contacted.
  static bool InternetConnection();
};

}  // namespace mk
