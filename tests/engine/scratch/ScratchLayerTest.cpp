#include "InputTestSupport.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/scratch/ScratchTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace mk::test {
namespace {

// The showcase's mud mask: 240 x 200 px at 100 px per unit, centred on the origin.
class ScratchLayerTest : public InputTest {
 protected:
  ScratchLayer* Make(ScratchMode mode = ScratchMode::Erase) {
    GameObject* o = Create("Mask", nullptr, false);
    auto* s = o->AddComponent<ScratchLayer>();
    s->sprite.path = "sprites/showcase/mud_mask.svg";
    s->brushRadius = 0.25f;
    s->mode = mode;
    o->SetActive(true);
    return s;
  }
};

TEST_F(ScratchLayerTest, RubsInWorldUnitsAndFollowsTheTransform) {
  ScratchLayer* s = Make();
  ASSERT_NE(s->mask(), nullptr);
  EXPECT_EQ(s->mask()->Width(), 240);
  s->transform().SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(s->Rub({1, 0, 0}));  // the centre of the moved layer
  float one = s->erasedFraction();
  EXPECT_GT(one, 0.f);
  Frames(2);                        // a frame without rubbing ends the stroke
  EXPECT_FALSE(s->Rub({5, 5, 0}));  // far outside changes nothing, keeps the reading
  EXPECT_EQ(s->erasedFraction(), one);
  EXPECT_EQ(s->mask()->Count(), s->mask()->FullRecount());
}

TEST_F(ScratchLayerTest, AFadeReachesItsAlphaAndEndsWithItsLayer) {
  ScratchLayer* s = Make();
  Tweens::Fade(*s, 0.f, 1.f).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(s->color.a, 0.5f, 0.02f);
  Seconds(0.6);
  EXPECT_EQ(s->color.a, 0.f);
  ScratchLayer* gone = Make();
  Tweens::Fade(*gone, 0.f, 1.f);
  scene().Destroy(&gone->gameObject());
  Frames(2);  // the tween ends quietly instead of writing into a freed layer
  EXPECT_FALSE(Tweens::IsTweening(gone));
}

TEST_F(ScratchLayerTest, FillAndClearReadZeroUntilTheNextChangingRub) {
  ScratchLayer* s = Make(ScratchMode::Restore);
  s->Fill();
  EXPECT_EQ(s->erasedFraction(), 0.f);
  EXPECT_EQ(s->trueErasedFraction(), 1.f);
  s->Rub({0, 0, 0});  // restore paints back: the erased part shrinks
  EXPECT_GT(s->erasedFraction(), 0.9f);
  EXPECT_LT(s->erasedFraction(), 1.f);
  s->Clear();
  EXPECT_EQ(s->erasedFraction(), 0.f);
  EXPECT_EQ(s->trueErasedFraction(), 0.f);
}

TEST_F(ScratchLayerTest, ItsOwnPointerInputRubsOnlyWhenOn) {
  ScratchLayer* s = Make();
  Press(ScreenOf({-0.8f, 0}));
  Frames(1);
  MoveTo(ScreenOf({0.8f, 0}));
  Frames(1);
  EXPECT_EQ(s->erasedFraction(), 0.f);
  s->SetInputEnabled(true);
  MoveTo(ScreenOf({-0.8f, 0}));
  Frames(1);
  MoveTo(ScreenOf({0.8f, 0}));  // one fast move across: a joined stroke, no gap
  Frames(1);
  EXPECT_GT(s->erasedFraction(), 0.05f);
  const auto& m = *s->mask();
  for (int x = 50; x < 190; x += 10) EXPECT_EQ(m.MaskBytes()[static_cast<size_t>(100 * m.Width() + x)], 255) << x;
  Lift(ScreenOf({0.8f, 0}));
  Frames(1);
}

TEST_F(ScratchLayerTest, APressTheUiTookDoesNotRubWhereverItMoves) {
  // A button above the layer (its top edge at world y 1.0) and one over its left part.
  GameObject* button = Create("Button");
  FakeUi above, over;
  above.rect = {ScreenOf({-1, 1.5f}).x, ScreenOf({0, 1.5f}).y, 192, 96};
  over.rect = {ScreenOf({-1.2f, -0.2f}).x, ScreenOf({0, -0.2f}).y, 48, 38};
  above.element = over.element = button;
  Input::AddUiRaycaster(*engine, above);
  Input::AddUiRaycaster(*engine, over);
  struct Case {
    const char* what;
    glm::vec2 press;
    bool rubs;
  };
  const std::vector<Case> cases = {
      {"pressed on the button above, dragged down across the layer", {0, 2}, false},
      {"pressed on the button over the layer", {-1.f, 0}, false},
      {"pressed on the layer itself", {0.5f, 0.5f}, true},
  };
  for (const Case& c : cases) {
    ScratchLayer* s = Make();
    s->SetInputEnabled(true);
    Press(ScreenOf(c.press));
    Frames(1);
    for (glm::vec2 to : {glm::vec2(0, 0.3f), glm::vec2(0.8f, 0), glm::vec2(-0.8f, -0.3f)}) {
      MoveTo(ScreenOf(to));
      Frames(1);
    }
    Lift(ScreenOf({-0.8f, -0.3f}));
    Frames(1);
    EXPECT_EQ(s->erasedFraction() > 0.f, c.rubs) << c.what;
    s->gameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace mk::test
