/*
 * Checks how a makeup area finds its parts and how the tool components load from prefab text. The
 * first two tests build areas by hand and look at what set-up picked, whether it ran on waking or
 * through an explicit Init. The last one parses a whole step, instantiates it and reads the fields
 * back from the copy, then shows that a misspelt field is refused. No frame is run between
 * building and checking, so the values are those set-up and loading left.
 */
#include "ToolTestSupport.h"
#include "engine/content/Prefab.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/ui/UiTypes.h"
#include "tools/AutoSpawnObject.h"
#include "tools/ContactLens.h"
#include "tools/DrawCondition.h"
#include "tools/MakeupStepInfoDraw.h"
#include "tools/TimerGamePlay.h"

namespace mk::test {
namespace {

class TargetAreaTest : public ToolTest {
 protected:
  // The prefab text in this suite names renderer, text and button components, and a type has to be
  // registered before text that uses it is parsed. The tool types themselves come from the base
  // set-up.
  void SetUp() override {
    ToolTest::SetUp();
    static const bool registered = [] {
      RegisterRenderTypes();
      RegisterPhysics2DTypes();
      RegisterScratchTypes();
      RegisterUiTypes();
      return true;
    }();
    (void)registered;
  }
};

// The search for a scratch layer goes depth first: "Mask holder" lies a level deeper than "Other",
// but its branch comes earlier, so its layer is the one taken. A search level by level would
// return the other.
TEST_F(TargetAreaTest, AnAreaFindsItsPointAndItsScratchLayer) {
  GameObject* area = Create("Cheek");
  GameObject* point = Create("Point", &area->transform());
  GameObject* art = Create("Art", &area->transform());
  GameObject* hidden = Create("Mask holder", &art->transform(), false);
  auto* layer = hidden->AddComponent<ScratchLayer>();
  Create("Other", &area->transform())->AddComponent<ScratchLayer>();
  // Added last, because on an active object the component sets itself up at once and the children
  // must already be there.
  auto* info = area->AddComponent<MakeupStepInfo>();
  EXPECT_EQ(info->target.Get(), point);
  EXPECT_EQ(info->sc.Get(), layer) << "the first layer in the tree, hidden or not";

  // With no children both references stay empty, and the missing target point is logged rather
  // than treated as fatal.
  GameObject* bare = Create("Chin");
  auto* none = bare->AddComponent<MakeupStepInfo>();
  EXPECT_FALSE(none->target);
  EXPECT_FALSE(none->sc);
  EXPECT_EQ(logs.Count("[MakeupStepInfo] Chin has no child to be its target point"), 1);
}

// Set-up happens once, whichever comes first: a call to Init or waking.
TEST_F(TargetAreaTest, AnAreaHiddenInTheLevelCanBeSetUpBeforeItWakes) {
  GameObject* area = Create("Nose", nullptr, false);
  GameObject* point = Create("Point", &area->transform());
  auto* info = area->AddComponent<MakeupStepInfo>();
  EXPECT_FALSE(info->target) << "asleep until shown";
  info->Init();
  EXPECT_EQ(info->target.Get(), point);
  // The area itself is never its own first child, so if waking searched again the reference would
  // visibly go back to "Point".
  info->target = Ref<GameObject>(area);  // the level may re-point it
  area->SetActive(true);
  EXPECT_EQ(info->target.Get(), area) << "waking does not undo what set-up did";
}

// Every field of the tools loads under its own name, and references resolve.
TEST_F(TargetAreaTest, ContentDeclaresEveryFieldUnderItsName) {
  // References are written as paths from the prefab's root, and "." is the root itself. The type
  // of the field decides what a path yields: "Area" gives belongStep the step component but
  // lineTemplate the object. "Tool" names "Area" before it appears in the text, so references can
  // be resolved only once the whole tree exists.
  PrefabResult r = Prefabs::FromText(R"({"name": "Step", "children": [
    {"name": "Tool", "components": [
      {"type": "ContactLens", "autoBack": false, "flyAwayType": 2, "moveDistance": 12, "belongStep": "Area",
       "isLock": true, "lenFront": "Tool/Front", "lenBack": "Tool/Back", "lenMain": ["Tool/Front"]},
      {"type": "AutoSpawnObject", "spawnObj": "Tool/Front", "spawnParent": ".", "spawnPos": "Tool", "spawnTime": 0.2,
       "liveTime": 0.5, "isSpawning": true, "currentTime": 0.1}],
     "children": [{"name": "Front", "components": [{"type": "SpriteRenderer"}]},
                  {"name": "Back", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Area", "components": [
      {"type": "MakeupStepInfoDraw", "makeupAnimation": [], "distance": 0.7, "hideToolBeforeNextStep": true,
       "hideScratch": true, "hideFirst": false, "ratio": 0.6, "soundType": 2, "isFinish": false,
       "drawObject": "Area/Shape", "lineEnterWall": false, "hintGroup": "Area", "hints": [],
       "originColor": [0, 0, 0, 1], "hideColor": "#00000000", "minArea": 0.3, "maxArea": 1.5}],
     "children": [{"name": "Shape", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Drawing", "components": [
      {"type": "DrawCondition", "lineTemplate": "Area", "DefaultZ": 8, "drawArea": [0, 0, 10, 10], "platform": "Android"}]},
    {"name": "Timer", "components": [{"type": "TimerGamePlay", "bell": "Timer/Bell", "text": "Timer/Number", "number": 5}],
     "children": [{"name": "Bell"}, {"name": "Number", "components": [{"type": "TextMesh", "text": "5", "characterSize": 0.8}]}]},
    {"name": "Item", "components": [{"type": "SelectItem", "rewardVideo": "Item"}]},
    {"name": "Lever", "components": [{"type": "Button2D", "action": []}]}
  ]})",
                                     "step.json");
  // On failure the first error is printed; the check for an empty list keeps the message itself
  // from reading past the end.
  ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
  GameObject* step = Prefabs::Instantiate(*r.root);
  auto* lens = step->transform().Find("Tool")->gameObject().GetComponent<ContactLens>();
  ASSERT_NE(lens, nullptr);
  EXPECT_FALSE(lens->autoBack);
  EXPECT_EQ(lens->flyAwayType, 2);
  EXPECT_EQ(lens->moveDistance, 12);
  EXPECT_TRUE(lens->isLock);
  EXPECT_EQ(lens->lenMain.size(), 1u);
  EXPECT_EQ(lens->lenFront->gameObject().name(), "Front");
  auto* area = step->transform().Find("Area")->gameObject().GetComponent<MakeupStepInfoDraw>();
  // Both sides belong to the instantiated copy, so this also shows that references inside a prefab
  // are moved to the copy and do not keep pointing at the template.
  EXPECT_EQ(lens->belongStep.Get(), area);
  EXPECT_EQ(area->distance, 0.7f);
  EXPECT_EQ(area->soundType, 2);
  EXPECT_EQ(area->minArea, 0.3f);
  // The text sets no target; set-up took the area's first child.
  EXPECT_EQ(area->target->name(), "Shape");
  auto* spawn = step->transform().Find("Tool")->gameObject().GetComponent<AutoSpawnObject>();
  EXPECT_EQ(spawn->spawnParent.Get(), step);
  // Exact only because no frame has run: the spawner is loaded with isSpawning on and would add
  // frame time to this value.
  EXPECT_EQ(spawn->currentTime, 0.1f);
  auto* drawing = step->transform().Find("Drawing")->gameObject().GetComponent<DrawCondition>();
  EXPECT_EQ(drawing->DefaultZ, 8);
  auto* timer = step->transform().Find("Timer")->gameObject().GetComponent<TimerGamePlay>();
  EXPECT_EQ(timer->number, 5);
  EXPECT_EQ(timer->bell->name(), "Bell");

  // A misspelt field is an error with its place.
  PrefabResult bad = Prefabs::FromText(R"({"name": "T", "components": [{"type": "DragDrop", "moveDistanse": 3}]})", "bad.json");
  // One unknown field fails the whole load, and the error quotes the name so that the author of
  // the content can find it.
  EXPECT_FALSE(bad);
  ASSERT_FALSE(bad.errors.empty());
  EXPECT_NE(bad.errors[0].find("moveDistanse"), std::string::npos) << bad.errors[0];
}

}  // namespace
}  // namespace mk::test
