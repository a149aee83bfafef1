#pragma once
// The easing curves in float, inline so that the tween update evaluates
// them without a call. Float keeps them within a few parts in ten million
// of the double formulas, which no value on screen can show.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

namespace mk::detail {

namespace ease {

inline constexpr float kHalfPi = static_cast<float>(std::numbers::pi / 2);
inline constexpr float kPi = static_cast<float>(std::numbers::pi);
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = static_cast<float>(1.70158 * 1.525);
// The elastic phase shift (a quarter period) and angular speed, for periods 0.3 and 0.45.
inline constexpr float kShift = static_cast<float>(0.3 / 4);
inline constexpr float kOmega = static_cast<float>(2 * std::numbers::pi / 0.3);
inline constexpr float kShiftInOut = static_cast<float>(0.45 / 4);
inline constexpr float kOmegaInOut = static_cast<float>(2 * std::numbers::pi / 0.45);

template <int N>
inline float Pow(float x) {
  float r = x;
  for (int i = 1; i < N; ++i) r *= x;
  return r;
}

// The arcs are picked by counting rather than by branches, which the tween
// update would mispredict half the time.
inline float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  static constexpr float kArcShift[4] = {0, 1.5f / d, 2.25f / d, 2.625f / d};
  static constexpr float kArcLift[4] = {0, 0.75f, 0.9375f, 0.984375f};
  const int arc = (t >= 1 / d) + (t >= 2 / d) + (t >= 2.5f / d);
  t -= kArcShift[arc];
  return n * t * t + kArcLift[arc];
}

// Penner's elastic with amplitude 1, where the phase shift is a quarter period.
inline float InElastic(float t, float shift, float omega) {
  t -= 1;
  return -std::exp2(10 * t) * std::sin((t - shift) * omega);
}

inline float OutElastic(float t) { return std::exp2(-10 * t) * std::sin((t - kShift) * kOmega) + 1; }

// An InOut curve made of the In curve on the first half and its mirror on the second.
// Both halves go through one evaluation picked by selects, not a branch.
template <class F>
inline float InOut(float t, F in) {
  const bool low = t < 0.5f;
  const float y = in(low ? 2 * t : 2 - 2 * t);
  return low ? y / 2 : 1 - y / 2;
}

// 1 - t^2 and 1 - (t-1)^2 factored, which keeps float exact near the ends.
inline float InCirc(float t) { return 1 - std::sqrt(std::max(0.f, (1 - t) * (1 + t))); }
inline float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }

}  // namespace ease

[[gnu::always_inline]] inline float EaseCurve(Ease e, float t) {
  using namespace ease;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return InOut(t, Pow<2>);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Pow<3>(1 - t);
    case Ease::InOutCubic: return InOut(t, Pow<3>);
    case Ease::InQuart: return Pow<4>(t);
    case Ease::OutQuart: return 1 - Pow<4>(1 - t);
    case Ease::InOutQuart: return InOut(t, Pow<4>);
    case Ease::InQuint: return Pow<5>(t);
    case Ease::OutQuint: return 1 - Pow<5>(1 - t);
    case Ease::InOutQuint: return InOut(t, Pow<5>);
    // Expo never quite reaches its ends by formula, so they are pinned.
    case Ease::InExpo: return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return InOut(t, [](float x) { return std::exp2(10 * x - 10); });
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return std::sqrt(std::max(0.f, t * (2 - t)));
    case Ease::InOutCirc: return InOut(t, InCirc);
    case Ease::InElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return InElastic(t, kShift, kOmega);
    case Ease::OutElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return OutElastic(t);
    case Ease::InOutElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return InOut(t, [](float x) { return InElastic(x, kShiftInOut, kOmegaInOut); });
    case Ease::InBack: return InBack(t, kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: return InOut(t, [](float x) { return InBack(x, kBackInOut); });
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
  }
  return t;
}

}  // namespace mk::detail
