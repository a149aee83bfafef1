/*
 * Runs a sprite fade and a camera size tween side by side, then destroys the sprite to see that
 * its tween goes with it.
 */
#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"

namespace mk::test {
namespace {

using RenderTweens = EngineTest;

TEST_F(RenderTweens, FadeAndOrthoSizeReachTheirEndAndDieWithTheirTarget) {
  auto* sprite = Create("s")->AddComponent<SpriteRenderer>();
  auto* camera = Create("c")->AddComponent<Camera>();
  camera->orthographicSize = 5;
  Tweens::Fade(*sprite, 0.f, 1.f).SetEase(Ease::Linear);
  Tweens::OrthoSize(*camera, 7.f, 0.5f).SetEase(Ease::Linear);
  // Half of the 1 s fade leaves alpha at 0.5, while the 0.5 s size tween has just ended at 7.
  Seconds(0.5);
  EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3);
  EXPECT_NEAR(camera->orthographicSize, 7.f, 1e-4);
  scene().Destroy(&sprite->gameObject());
  Frames(1);
  EXPECT_FALSE(Tweens::IsTweening(static_cast<const Object*>(sprite)));
  Seconds(1);  // under ASan: nothing touches the freed renderer
}

}  // namespace
}  // namespace mk::test
