#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/tween/Ease.h"

namespace mk {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

std::ostream& operator<<(std::ostream& os, const EaseCase& c) {
  return os << "ease #" << static_cast<int>(c.ease) << " at " << c.t;
}

// Expected values worked out from Penner's formulas, written with
// x = t, s = 1.70158 (Back), s' = 1.525 s (InOutBack), c = 2pi/3 (Elastic,
// period 0.3) and c' = 2pi/4.5 (InOutElastic, period 0.45). Points sit on both
// halves of the InOut curves and in every arc of the bounces.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::Linear, 0.9f, 0.9f},
    // 1 - cos(x pi/2), sin(x pi/2), (1 - cos(pi x))/2
    {Ease::InSine, 0.25f, 0.0761205f},
    {Ease::InSine, 0.6f, 0.4122147f},
    {Ease::OutSine, 0.25f, 0.3826834f},
    {Ease::OutSine, 0.9f, 0.9876883f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InOutSine, 0.6f, 0.6545085f},
    // x^2, 1 - (1-x)^2, 2x^2 | 1 - (2-2x)^2/2
    {Ease::InQuad, 0.25f, 0.0625f},
    {Ease::InQuad, 0.6f, 0.36f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.6f, 0.68f},
    // x^3, 1 - (1-x)^3, 4x^3 | 1 - (2-2x)^3/2
    {Ease::InCubic, 0.25f, 0.015625f},
    {Ease::InCubic, 0.6f, 0.216f},
    {Ease::OutCubic, 0.25f, 0.578125f},
    {Ease::OutCubic, 0.6f, 0.936f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.6f, 0.744f},
    // x^4, 1 - (1-x)^4, 8x^4 | 1 - (2-2x)^4/2
    {Ease::InQuart, 0.6f, 0.1296f},
    {Ease::InQuart, 0.9f, 0.6561f},
    {Ease::OutQuart, 0.25f, 0.6835938f},
    {Ease::OutQuart, 0.6f, 0.9744f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.6f, 0.7952f},
    // x^5, 1 - (1-x)^5, 16x^5 | 1 - (2-2x)^5/2
    {Ease::InQuint, 0.6f, 0.07776f},
    {Ease::InQuint, 0.9f, 0.59049f},
    {Ease::OutQuint, 0.25f, 0.7626953f},
    {Ease::OutQuint, 0.6f, 0.98976f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InOutQuint, 0.6f, 0.83616f},
    // 2^(10x-10), 1 - 2^(-10x), 2^(20x-10)/2 | (2 - 2^(10-20x))/2
    {Ease::InExpo, 0.25f, 0.0055243f},
    {Ease::InExpo, 0.9f, 0.5f},
    {Ease::OutExpo, 0.25f, 0.8232233f},
    {Ease::OutExpo, 0.6f, 0.984375f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.6f, 0.875f},
    // 1 - sqrt(1-x^2), sqrt(1-(x-1)^2), (1 - sqrt(1-4x^2))/2 | (1 + sqrt(1-(2-2x)^2))/2
    {Ease::InCirc, 0.25f, 0.0317542f},
    {Ease::InCirc, 0.6f, 0.2f},
    {Ease::OutCirc, 0.25f, 0.6614378f},
    {Ease::OutCirc, 0.6f, 0.9165151f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InOutCirc, 0.6f, 0.8f},
    // -2^(10x-10) sin((10x-10.75)c), 2^(-10x) sin((10x-0.75)c) + 1,
    // -2^(20x-10) sin((20x-11.125)c')/2 | 2^(10-20x) sin((20x-11.125)c')/2 + 1
    {Ease::InElastic, 0.7f, 0.125f},
    {Ease::InElastic, 0.9f, -0.25f},
    {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::OutElastic, 0.25f, 0.9116117f},
    {Ease::OutElastic, 0.35f, 0.9558058f},
    {Ease::InOutElastic, 0.35f, -0.03125f},
    {Ease::InOutElastic, 0.7f, 0.9760611f},
    // x^2((s+1)x - s), 1 + (s+1)(x-1)^3 + s(x-1)^2, (2x)^2((s'+1)2x - s')/2 | ((2x-2)^2((s'+1)(2x-2) + s') + 2)/2
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::InBack, 0.9f, 0.591172f},
    {Ease::OutBack, 0.25f, 0.8174097f},
    {Ease::OutBack, 0.6f, 1.0993517f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.9f, 1.0375186f},
    // out: 7.5625 x^2 on [0, 1/2.75), then arcs 7.5625(x-b)^2 + h with
    // (b, h) = (1.5/2.75, 0.75), (2.25/2.75, 0.9375), (2.625/2.75, 0.984375);
    // in(x) = 1 - out(1-x); inout = (1 - out(1-2x))/2 | (1 + out(2x-1))/2
    {Ease::OutBounce, 0.25f, 0.4726562f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.9845312f},
    {Ease::InBounce, 0.25f, 0.0273438f},
    {Ease::InBounce, 0.8f, 0.6975f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.8f, 0.88625f},
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchPennersFormula) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, EaseValues, ::testing::ValuesIn(kCases));

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(EvaluateEase(ease, 0.f), 0.f, 1e-7f) << "ease #" << i;
    EXPECT_NEAR(EvaluateEase(ease, 1.f), 1.f, 1e-7f) << "ease #" << i;
  }
}

}  // namespace
}  // namespace mk
