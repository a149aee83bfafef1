/*
 * Drives DrawCondition with injected finger strokes and checks what comes out on the event bus.
 * While the finger is down the component builds a line from its template and notes whether it met
 * the Hint or the Wall box. On the lift it posts CheckDraw, and each awake draw target judges that
 * one stroke and posts WinDraw if it accepts it. Several tests go through this whole path, while
 * the size rule is also tested directly on a hand-made line. Injected input takes effect only as
 * Frames runs, so every step of a stroke is followed by a frame.
 */
#include "ToolTestSupport.h"
#include "engine/content/Prefab.h"
#include "engine/input/UiRaycaster.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "tools/CheckData.h"
#include "tools/DrawCondition.h"
#include "tools/MakeupStepInfoDraw.h"

namespace mk::test {
namespace {

// A UI element over the whole screen, for presses the HUD takes.
class BlockingUi : public IUiRaycaster {
 public:
  explicit BlockingUi(GameObject* covering) : element(covering) {}
  bool Raycast(glm::vec2, UiRaycastHit& hit) override {
    hit.object = element;
    return true;
  }
  GameObject* element;
};

// A 2 x 2 shape at the origin (area 4) with a hint at (1, 0) and a wall at
// (-1, 0); its draw target accepts strokes whose box has an area in (0.8, 8).
class DrawTest : public ToolTest {
 protected:
  // The base set-up comes first because creating objects needs its scene, and the render types
  // must be known before the prefab text is parsed, since it names a LineRenderer. The closing
  // frame runs the new components once before a test touches the screen.
  void SetUp() override {
    ToolTest::SetUp();
    // A static set from a lambda is initialised once per process, while SetUp runs for every test,
    // so the types are registered a single time.
    static const bool registered = [] {
      RegisterRenderTypes();
      return true;
    }();
    (void)registered;
    PrefabResult line = Prefabs::FromText(R"({"name": "Stroke", "components": [{"type": "LineRenderer"}]})", "stroke.json");
    ASSERT_TRUE(line);
    lineTemplate = line.root;
    Area("Hint", {1, 0});
    Area("Wall", {-1, 0});
    target = MakeTarget("Shape", {0, 0});
    GameObject* d = Create("Drawing");
    drawing = d->AddComponent<DrawCondition>();
    drawing->lineTemplate = Ref<GameObject>(lineTemplate);
    Frames(1);
  }
  // The tag is what tells a hint from a wall. A box of 0.3 centred on its object reaches 0.15 each
  // way, so the wall covers x from -1.15 to -0.85 and a stroke down x = -0.8 just clears it.
  void Area(const char* tag, glm::vec2 at) {
    GameObject* o = Create(tag);
    o->SetTag(tag);
    o->transform().SetPosition({at, 0});
    o->AddComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
  }
  // Builds the whole target asleep and wakes it last, so that waking finds the fields and children
  // in place. "Point" is created first because a step takes its first child as its target point.
  // With `active` false the target stays asleep and hears no events until a test shows it.
  MakeupStepInfoDraw* MakeTarget(const char* name, glm::vec2 at, bool active = true) {
    GameObject* o = Create(name, nullptr, false);  // content sets the fields before the area wakes
    o->transform().SetPosition({at, 0});
    Create("Point", &o->transform());
    GameObject* shape = Create("Outline", &o->transform());
    auto* sprite = shape->AddComponent<SpriteRenderer>();
    sprite->sprite.path = "sprites/shape.png";
    sprite->sprite.rect = glm::vec4(0, 0, 200, 200);
    GameObject* hints = Create("Hints", &o->transform());
    Create("Dot", &hints->transform())->AddComponent<SpriteRenderer>();
    Create("Hidden dot", &hints->transform(), false)->AddComponent<SpriteRenderer>();
    auto* t = o->AddComponent<MakeupStepInfoDraw>();
    t->drawObject = Ref<SpriteRenderer>(sprite);
    t->hintGroup = Ref<GameObject>(hints);
    o->SetActive(active);
    return t;
  }
  // The finger goes down on the first point, moves a frame per point and lifts on the last.
  void Stroke(const std::vector<glm::vec2>& points) {
    // Needs at least one point, as front() and back() are undefined on an empty list. The finger
    // jumps from one listed point to the next, so a stroke meant to meet a box lists a point
    // inside it.
    Press(points.front());
    Frames(1);
    for (size_t i = 1; i < points.size(); ++i) {
      MoveTo(points[i]);
      Frames(1);
    }
    Lift(points.back());
    Frames(1);
  }

  GameObject* lineTemplate = nullptr;
  MakeupStepInfoDraw* target = nullptr;
  DrawCondition* drawing = nullptr;
};

// Each losing case breaks exactly one rule, so a failure points at that rule. The winner's box is
// 1.8 x 2 = 3.6, inside (0.8, 8). The large stroke is 3 x 3 = 9, too big though it starts on the
// hint and goes outside the wall. The wall stroke is 2 x 2 = 4 and the one that misses the hint
// 1.3 x 2 = 2.6, both of a good size.
TEST_F(DrawTest, AStrokeOfTheShapesSizeOverAHintAndNoWallWins) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> points;
    bool wins;
  };
  const Case cases[] = {
      {"round the shape through the hint", {{1, 0}, {1, 1}, {-0.8f, 1}, {-0.8f, -1}, {1, -1}, {1, 0}}, true},
      {"a dab on the hint", {{1, 0}, {1.1f, 0.1f}, {0.95f, 0.05f}}, false},
      {"far larger than the shape", {{1, 0}, {1.5f, 1.5f}, {-1.5f, 1.5f}, {-1.5f, -1.5f}, {1.5f, -1.5f}}, false},
      {"through the wall", {{1, 0}, {1, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {1, -1}}, false},
      {"never over the hint", {{0, 1}, {-0.8f, 1}, {-0.8f, -1}, {0.5f, -1}, {0.5f, 1}}, false},
  };
  // Called once, outside the loop: Listen keeps one vector per event id, so a second call for the
  // same id would record every post twice. The vector is emptied before each case instead.
  auto& wins = Listen(EventID::WinDraw);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wins.clear();
    Stroke(c.points);
    EXPECT_EQ(wins.size(), c.wins ? 1u : 0u);
    EXPECT_FALSE(drawing->currentLine) << "the stroke goes once reported";
    EXPECT_FALSE(drawing->touchHint);
    EXPECT_FALSE(drawing->touchWall);
    EXPECT_TRUE(drawing->fingerPositions.empty());
  }
}

TEST_F(DrawTest, TheStrokeGainsAPointEveryHeldFrameAndPlaysItsSound) {
  std::vector<int> counts;
  // The point count is read inside the listener because the stroke is removed once it has been
  // reported, so a renderer pointer kept for later could not be used. A missing renderer records
  // -1, which no real count can equal.
  connections.push_back(EventDispatcher::Instance()->RegisterListener(
      EventID::CheckDraw, EventCallback::Custom(nullptr, "count", [&](const EventParam& p) {
        const CheckData& d = std::any_cast<const CheckData&>(p);
        counts.push_back(d.lineRenderer ? d.lineRenderer->positionCount() : -1);
      })));
  Press({2, 2});
  Frames(1);
  ASSERT_TRUE(drawing->currentLine);
  EXPECT_EQ(drawing->lineRenderer->positionCount(), 3) << "two start points and the first held frame";
  EXPECT_EQ(drawing->lineRenderer->GetPosition(0), glm::vec3(2, 2, -1)) << "placed at depth 9 from the camera";
  Frames(2);  // a finger resting still still adds points
  Lift({2, 2});
  Frames(1);
  // Two start points and three held frames make 5; the lift adds no point. The sound is asked for
  // once per held frame, hence three times.
  EXPECT_EQ(counts, std::vector<int>{5});
  EXPECT_EQ(sounds, std::vector<std::string>(3, "tieng_ve"));
}

// The limits scale with the shape's area of 4: a minArea of 0.2 asks for more than 0.2 x 4 = 0.8,
// and the top limit is 8. A tap has no extent of its own and counts as 0.15 x 0.15 = 0.0225, which
// fails against 0.8 but passes 0.005 x 4 = 0.02. The boxes away from the origin catch bounds that
// start at zero: the unit box would then measure 3 x 3 = 9 and fail.
TEST_F(DrawTest, PassSizeComparesTheStrokesBoxWithTheShapesStrictly) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    float minArea;
    bool passes;
  };
  const Case cases[] = {
      {"a tap measures 0.15 a side", {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, 0.2f, false},
      {"a tap passes a low enough minimum", {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, 0.005f, true},
      {"exactly the minimum", {{0, 0, 0}, {0.8f, 1, 0}}, 0.2f, false},
      {"just above the minimum", {{0, 0, 0}, {0.81f, 1, 0}}, 0.2f, true},
      {"exactly the maximum", {{0, 0, 0}, {2, 4, 0}}, 0.2f, false},
      {"a unit box wholly left of and below the origin", {{-3, -3, 0}, {-2, -2, 0}}, 0.2f, true},
      {"a large box there", {{-5, -5, 0}, {-2, -2, 0}}, 0.2f, false},
  };
  GameObject* o = Create("Line");
  auto* line = o->AddComponent<LineRenderer>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line->SetPositions(c.points);
    // The target is shared by all cases, so each one sets its own minimum.
    target->minArea = c.minArea;
    EXPECT_EQ(target->PassSize(line), c.passes);
  }
  EXPECT_FALSE(target->PassSize(nullptr));
}

TEST_F(DrawTest, EveryActiveTargetJudgesTheSameStroke) {
  MakeTarget("Second shape", {0, 0});
  MakeupStepInfoDraw* idle = MakeTarget("Shape of another step", {0, 0}, false);
  Frames(1);
  auto& wins = Listen(EventID::WinDraw);
  Stroke({{1, 0}, {1, 1}, {-0.8f, 1}, {-0.8f, -1}, {1, -1}});
  // One stroke, two awake targets, one WinDraw from each; the sleeping third adds nothing.
  EXPECT_EQ(wins.size(), 2u);

  // Shown later it listens; hidden again it does not.
  idle->gameObject().SetActive(true);
  target->gameObject().SetActive(false);
  wins.clear();
  Stroke({{1, 0}, {1, 1}, {-0.8f, 1}, {-0.8f, -1}, {1, -1}});
  // The two are now the second shape and the target that was just shown.
  EXPECT_EQ(wins.size(), 2u);
}

TEST_F(DrawTest, ActivationHidesTheShapeAndItsHints) {
  EXPECT_EQ(target->drawObject->color, glm::vec4(0.f));
  // A hint that is inactive now may be shown later, so it must be collected and made transparent
  // with the others.
  ASSERT_EQ(target->hints.size(), 2u) << "hidden hints count too";
  for (auto& hint : target->hints) EXPECT_EQ(hint->color, glm::vec4(0.f));
}

TEST_F(DrawTest, CheckDrawWithoutAStrokeIsIgnored) {
  auto& wins = Listen(EventID::WinDraw);
  // No payload, a payload of another type, and a CheckData without a line: the listener has to
  // check the type before it reads, since a plain any_cast to the wrong type throws.
  EventDispatcher::Instance()->PostEvent(EventID::CheckDraw);
  EventDispatcher::Instance()->PostEvent(EventID::CheckDraw, 3);
  EventDispatcher::Instance()->PostEvent(EventID::CheckDraw, CheckData{nullptr, true, false});
  EXPECT_TRUE(wins.empty());
}

TEST_F(DrawTest, APressTheUiTakesDrawsNothing) {
  GameObject* button = Create("Button");
  BlockingUi ui(button);
  // The hook refers to `ui`, a local, so it is removed before the test ends, and before the second
  // stroke, which has to reach the drawing.
  UiHookId hook = Input::AddUiRaycaster(*engine, ui);
  auto& checks = Listen(EventID::CheckDraw);
  Stroke({{1, 0}, {1, 1}, {-0.8f, 1}, {-0.8f, -1}, {1, -1}});
  Input::RemoveUiRaycaster(*engine, hook);
  EXPECT_TRUE(checks.empty());
  EXPECT_FALSE(drawing->currentLine);

  // Nor does it leave its probes to the next stroke.
  Stroke({{0, 1}, {-0.8f, 1}, {-0.8f, -1}, {0.5f, -1}});
  ASSERT_EQ(checks.size(), 1u);
  // The blocked stroke began on the hint and this one stays clear of it, so a true flag here could
  // only be left over from the first.
  EXPECT_FALSE(std::any_cast<CheckData>(checks[0]).touchHint);
}

// Breaks one part at a time. Without a template there is no stroke and so no CheckDraw; with a
// template that lacks a LineRenderer the event is still posted, but with a null renderer. Every
// fault is provoked or left standing over repeated use, yet may be logged only once.
TEST_F(DrawTest, BrokenPartsAreLoggedOnceAndNothingIsReported) {
  drawing->lineTemplate = Ref<GameObject>();
  auto& checks = Listen(EventID::CheckDraw);
  Stroke({{1, 0}, {1, 1}});
  Stroke({{1, 0}, {1, 1}});
  EXPECT_TRUE(checks.empty());
  EXPECT_EQ(logs.Count("[DrawCondition] Drawing has no lineTemplate"), 1);

  PrefabResult bare = Prefabs::FromText(R"({"name": "Bare"})", "bare.json");
  drawing->lineTemplate = Ref<GameObject>(bare.root);
  Stroke({{1, 0}, {1, 1}, {-0.8f, 1}, {-0.8f, -1}, {1, -1}});
  ASSERT_EQ(checks.size(), 1u) << "the stroke object exists, so it is reported";
  EXPECT_FALSE(std::any_cast<CheckData>(checks[0]).lineRenderer);
  EXPECT_EQ(logs.Count("has no LineRenderer at its root"), 1);

  target->drawObject = Ref<SpriteRenderer>();
  GameObject* o = Create("Line");
  auto* line = o->AddComponent<LineRenderer>();
  // A 2 x 2 box has area 4 and would pass, so the refusal comes from the missing drawObject alone.
  line->SetPositions(std::vector<glm::vec3>{{0, 0, 0}, {2, 2, 0}});
  EXPECT_FALSE(target->PassSize(line));
  EXPECT_FALSE(target->PassSize(line));
  EXPECT_EQ(logs.Count("[MakeupStepInfoDraw] Shape: no drawObject"), 1);
}

}  // namespace
}  // namespace mk::test
