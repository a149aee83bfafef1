/*
 * Keeps the detail header that computes the curves out of callers' includes.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/detail/EaseCurve.h"

namespace mk {

float EvaluateEase(Ease ease, float t) { return detail::EaseCurve(ease, t); }

}  // namespace mk
