#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mk {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticPeriodInOut = 0.45;

template <int N>
double Pow(double x) {
  double r = x;
  for (int i = 1; i < N; ++i) r *= x;
  return r;
}

double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Penner's elastic with amplitude 1, where the phase shift is a quarter period.
double InElastic(double t, double period) {
  const double s = period / 4;
  t -= 1;
  return -std::exp2(10 * t) * std::sin((t - s) * 2 * kPi / period);
}

double OutElastic(double t, double period) {
  const double s = period / 4;
  return std::exp2(-10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// An InOut curve made of the In curve on the first half and its mirror on the second.
template <class F>
double InOut(double t, F in) {
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double Evaluate(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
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
      return InOut(t, [](double x) { return std::exp2(10 * x - 10); });
    case Ease::InCirc: return 1 - std::sqrt(std::max(0.0, 1 - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.0, 1 - (t - 1) * (t - 1)));
    case Ease::InOutCirc: return InOut(t, [](double x) { return 1 - std::sqrt(std::max(0.0, 1 - x * x)); });
    case Ease::InElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return InElastic(t, kElasticPeriod);
    case Ease::OutElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return InOut(t, [](double x) { return InElastic(x, kElasticPeriodInOut); });
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const double u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: return InOut(t, [](double x) { return x * x * ((kBackInOut + 1) * x - kBackInOut); });
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, [](double x) { return 1 - OutBounce(1 - x); });
  }
  return t;
}

}  // namespace

float EvaluateEase(Ease ease, float t) { return static_cast<float>(Evaluate(ease, t)); }

}  // namespace mk
