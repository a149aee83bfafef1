#pragma once
// The easing curves in float, inline so that the tween update evaluates
// them without a call. Float keeps them within a few parts in ten million
// of the double formulas, which no value on screen can show.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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

// sin, cos and exp2 for the few turns and the range the curves need, inline
// rather than libm's calls, and the same on every platform: the angle is
// brought within an eighth of a turn of a multiple of a quarter turn (in
// double, so that up to a dozen turns lose nothing), then Cephes' float
// polynomials take it. Within 2e-7 of the exact values over the curves' ranges.
inline float Circle(float x, int quarter) {  // sin(x) for quarter 0, cos(x) for 1
  constexpr float kRound = 12582912.f;       // 1.5 * 2^23: adding it rounds to a whole number
  const float n = (x * 0.636619772f + kRound) - kRound;
  const auto r = static_cast<float>(static_cast<double>(x) - static_cast<double>(n) * (std::numbers::pi / 2));
  const float z = r * r;
  const float s = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
  const float c =
      ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z - 0.5f * z + 1.f;
  const int q = static_cast<int>(n) + quarter;
  const float v = (q & 1) ? c : s;
  return (q & 2) ? -v : v;
}
inline float Sin(float x) { return Circle(x, 0); }
inline float Cos(float x) { return Circle(x, 1); }

// 2^x for x in [-126, 126]: the whole power in the exponent bits, the rest by
// its series. Beyond that range (an ease asked far outside 0..1) it saturates
// rather than build a meaningless exponent.
inline float Exp2(float x) {
  x = std::clamp(x, -126.f, 126.f);
  constexpr float kRound = 12582912.f;
  const float n = (x + kRound) - kRound;
  const float f = x - n;  // |f| <= 1/2
  // The series of e^(f ln 2), with ln(2)^k / k! as the coefficients.
  const float p =
      1.f + f * (0.693147181f +
                 f * (0.240226507f +
                      f * (0.0555041087f +
                           f * (0.00961812911f + f * (0.00133335581f + f * (0.000154035304f + f * 1.52527338e-05f))))));
  return p * std::bit_cast<float>((static_cast<int32_t>(n) + 127) << 23);
}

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
  return -Exp2(10 * t) * Sin((t - shift) * omega);
}

inline float OutElastic(float t) { return Exp2(-10 * t) * Sin((t - kShift) * kOmega) + 1; }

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
    case Ease::InSine: return 1 - Cos(t * kHalfPi);
    case Ease::OutSine: return Sin(t * kHalfPi);
    case Ease::InOutSine: return -(Cos(kPi * t) - 1) / 2;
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
    case Ease::InExpo: return t <= 0 ? 0 : Exp2(10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - Exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return InOut(t, [](float x) { return Exp2(10 * x - 10); });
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
