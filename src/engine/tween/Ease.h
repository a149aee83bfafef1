#pragma once
// Easing curves: Robert Penner's set plus linear. Each maps the linear
// fraction of a tween's loop (0..1) to the fraction of the way its value has
// travelled (0 at 0 and 1 at 1; Back and Elastic overshoot on the way).
#include <cstdint>

namespace mk {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Number of eases, for tables that walk them all.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Back overshoots by 1.70158 (about 10 %); Elastic uses amplitude 1 and a
// period of 0.3 (0.45 for InOut), as in the original formulas.
float EvaluateEase(Ease ease, float t);

}  // namespace mk
