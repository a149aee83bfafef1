// The ready-made transform tweens: what each moves, in which space, and the shake.
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/tween/TransformTweens.h"

namespace mk::test {
namespace {

// A child at local (1, 1, 1) of a parent at (10, 5, 0), the child rotated 350 degrees.
class TransformTweens : public TweenTest {
 public:
  // Declaration order matters here: child is created under parent, and t binds to the child's
  // transform.
  GameObject* parent = Create("parent");
  GameObject* child = Create("child", &parent->transform());
  Transform& t = child->transform();

  // Largest distance from the rest position over the next `frames` frames.
  float LargestOffset(glm::vec3 rest, int frames) {
    // Advances time as it measures, so successive calls cover successive stretches of a tween.
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      most = std::max(most, glm::length(t.localPosition() - rest));
    }
    return most;
  }

  TransformTweens() {
    // The parent's offset tells world tweens from local ones: world (12, 7, 3) is local (2, 2, 3)
    // under it.
    parent->transform().SetLocalPosition({10.f, 5.f, 0.f});
    t.SetLocalPosition({1.f, 1.f, 1.f});
    t.SetLocalRotation(350.f);
  }
};

glm::vec3 Position(const Transform& t) { return t.localPosition(); }
glm::vec3 Scale(const Transform& t) { return t.localScale(); }
// Repeats the angle on three axes so that the test can compare rotations the way it compares
// vectors.
glm::vec3 Rotation(const Transform& t) { return glm::vec3(t.localRotation()); }

// One shortcut: make starts a tween on the given transform, and read fetches the part it should
// change. read is a plain function pointer so that the test can compare it with Position and
// Scale.
struct ShortcutCase {
  const char* name;
  std::function<Tween(Transform&)> make;
  glm::vec3 (*read)(const Transform&);  // in local terms
  glm::vec3 expected;
};

// clang-format off
const ShortcutCase kShortcuts[] = {
    {"Move", [](Transform& t) { return Tweens::Move(t, {12, 7, 3}, 1); }, Position, {2, 2, 3}},
    {"MoveY", [](Transform& t) { return Tweens::MoveY(t, 8, 1); }, Position, {1, 3, 1}},
    {"LocalMove", [](Transform& t) { return Tweens::LocalMove(t, {4, 5, 6}, 1); }, Position, {4, 5, 6}},
    {"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, -2, 1); }, Position, {-2, 1, 1}},
    {"LocalMoveZ", [](Transform& t) { return Tweens::LocalMoveZ(t, 7, 1); }, Position, {1, 1, 7}},
    {"LocalMoveY_relative", [](Transform& t) { return Tweens::LocalMoveY(t, 1.2f, 1).SetRelative(); }, Position,
     {1, 2.2f, 1}},
    {"Scale", [](Transform& t) { return Tweens::Scale(t, 0.5f, 1); }, Scale, {0.5f, 0.5f, 0.5f}},
    {"Scale_vector", [](Transform& t) { return Tweens::Scale(t, glm::vec3(2, 3, 1), 1); }, Scale, {2, 3, 1}},
    // 350 -> 10 turns 20 degrees forward through 360, not 340 back.
    {"RotateZ_short_way", [](Transform& t) { return Tweens::RotateZ(t, 10, 1); }, Rotation, glm::vec3(370)},
    {"LocalRotateZ_relative", [](Transform& t) { return Tweens::LocalRotateZ(t, -720, 1).SetRelative(); }, Rotation,
     glm::vec3(-370)},
};
// clang-format on

class ShortcutTest : public TransformTweens, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, MovesItsOwnPartOfTheTransformToTheEnd) {
  const ShortcutCase& c = GetParam();
  const glm::vec3 scaleBefore = t.localScale(), positionBefore = t.localPosition();
  Tween tw = c.make(t);
  EXPECT_TRUE(Tweens::IsTweening(&t));
  // The cases in the table all last 1 s, so this plays them to the end.
  Seconds(1);
  EXPECT_FALSE(tw.IsActive());
  const glm::vec3 got = c.read(t);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4f) << "axis " << i;
  // Apart from the property under test, position and scale must be exactly as before; a rotation
  // case checks both.
  if (c.read != Position) {
    EXPECT_EQ(t.localPosition(), positionBefore);
  }
  if (c.read != Scale) {
    EXPECT_EQ(t.localScale(), scaleBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, ShortcutTest, ::testing::ValuesIn(kShortcuts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TransformTweens, RotationHalfWayAlongTheShortWayPassesThroughZero) {
  Tweens::RotateZ(t, 10.f, 1.f).SetEase(Ease::Linear);
  Frames(30);
  // The angle is not wrapped: half way from 350 to 370 it reads 360, not 0.
  EXPECT_NEAR(t.rotation(), 360.f, 1e-3f);
}

TEST_F(TransformTweens, KillingTheTransformStopsItsTweensOnly) {
  Tween move = Tweens::LocalMoveX(t, 5.f, 1.f);
  Tween other = Tweens::LocalMoveX(parent->transform(), 5.f, 1.f);
  // Killing by target does not climb to the parent, whose tween stays alive.
  EXPECT_EQ(Tweens::KillTarget(&t), 1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(other.IsActive());
}

TEST_F(TransformTweens, ShakeSwingsWithinItsStrengthFadesAndComesToRestWhereItBegan) {
  const glm::vec3 rest = t.localPosition();
  Tween shake = Tweens::ShakePosition(t, 1.f, 0.5f, 10, 90.f, true);
  // Frames 1 to 15 are compared with frames 46 to 60; the call in between just steps time, its
  // result unused.
  const float early = LargestOffset(rest, 15);
  LargestOffset(rest, 30);
  const float late = LargestOffset(rest, 15);
  EXPECT_GT(early, 0.3f);
  EXPECT_LE(early, 0.5f + 1e-4f);
  EXPECT_LT(late, early * 0.5f);
  EXPECT_FALSE(shake.IsActive());
  // The shake ends exactly on the rest position, hence no tolerance.
  EXPECT_EQ(t.localPosition(), rest);
}

TEST_F(TransformTweens, ShakeIsRepeatableFromTheSameSeed) {
  auto path = [&] {
    t.SetLocalPosition(glm::vec3(0.f));
    // Both runs get the same start and the same seed. The 0.5 s shake is over after the 30 frames
    // below, so the first cannot disturb the second.
    Random::Seed(7);
    Tweens::ShakePosition(t, 0.5f, 1.f, 20, 45.f, false);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      points.push_back(t.localPosition());
    }
    return points;
  };
  const auto first = path();
  EXPECT_EQ(first, path());
  // Without this, a shake that never moved would also pass the comparison above.
  EXPECT_NE(first[5], first[6]);
}

}  // namespace
}  // namespace mk::test
