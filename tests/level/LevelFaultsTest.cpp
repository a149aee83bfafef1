// What the level does with content that breaks its assumptions: one log
// line, the action skipped, and the level goes on.
#include "LevelFixture.h"
#include "engine/skeleton/Skeleton.h"
#include "level/SlotChange.h"

namespace mk::test {
namespace {

using K = MakeupStep;

class LevelFaults : public LevelTest {
 protected:
  // A target area with a point, and a scratch layer when asked for.
  MakeupStepInfo* MakeArea(const char* name, float ratio, bool layer) {
    GameObject* o = Create(name);
    Create("Point", &o->transform());
    if (layer) Create("Layer", &o->transform())->AddComponent<ScratchLayer>();
    auto* area = o->AddComponent<MakeupStepInfo>();
    area->ratio = ratio;
    return area;
  }
  static std::vector<Ref<MakeupStepInfo>> Refs(std::initializer_list<MakeupStepInfo*> areas) {
    return {areas.begin(), areas.end()};
  }
};

TEST_F(LevelFaults, TheCopyRuleCopiesOnlyWhatBothSidesHaveAndNeverReadsBeforeTheFirstStep) {
  auto* l = Create("Level")->AddComponent<LevelMakeUp>();
  MakeupStepInfo* a = MakeArea("A", 0.5f, true);
  MakeupStepInfo* b = MakeArea("B", 0.5f, false);
  MakeupStepInfo* own = MakeArea("Own", 0.9f, true);
  own->distance = 2;
  own->sc->mode = ScratchMode::Restore;
  l->stepDatas.resize(2);
  l->stepDatas[0].stepInfo = Refs({a, b});
  l->stepDatas[0].makeupStepCopy = K::FOUNDATION;  // the first step: nothing before it
  l->stepDatas[1].makeupStep = K::CUSHION;
  l->stepDatas[1].makeupStepCopy = K::FOUNDATION;
  l->stepDatas[1].stepInfo = Refs({own});
  l->stepDatas[1].authoredStepInfo = l->stepDatas[1].stepInfo;

  l->StartRoutine(l->SetupStep());
  EXPECT_EQ(l->stepDatas[0].stepInfo, Refs({a, b}));
  EXPECT_EQ(logs.Count("the first step has no step before it to copy"), 1);

  // A CUSHION copy works on the areas before it plus its own, however often it is set up.
  l->currentStep = 1;
  for (int i = 0; i < 2; ++i) {
    l->StartRoutine(l->SetupStep());
    EXPECT_EQ(l->stepDatas[1].stepInfo, Refs({a, b, own}));
  }
  EXPECT_EQ(a->ratio, 0.9f);
  EXPECT_EQ(b->distance, 2.f);
  EXPECT_EQ(a->sc->mode, ScratchMode::Restore) << "a layer on both sides takes the copied mode";
  EXPECT_FALSE(b->sc) << "an area without a layer gets none";

  // A copying step without an area of its own takes the areas over as they are.
  MakeupStepInfo* c = MakeArea("C", 0.3f, false);
  l->stepDatas.push_back({});
  l->stepDatas[2].makeupStepCopy = K::FOUNDATION;
  l->stepDatas[1].stepInfo = Refs({c});
  l->currentStep = 2;
  l->StartRoutine(l->SetupStep());
  EXPECT_EQ(l->stepDatas[2].stepInfo, Refs({c}));
  EXPECT_EQ(c->ratio, 0.3f);
  EXPECT_EQ(logs.Count("a copying step has no first target area of its own"), 1);
}

TEST_F(LevelFaults, AnUnknownSlotOrAttachmentSkipsThatOneSwap) {
  auto* doll = Create("Doll")->AddComponent<SkeletonAnimation>();
  doll->SetSkeletonData(SkeletonDataRef::Load("skeletons/doll/doll.json"));
  ApplySlotChanges(doll,
                   {{"nope", ""}, {"mouth", "nope"}, {"brow_l", "brow_lined"}, {"mouth", "mouth_smile"}, {"nose", ""}},
                   "Test changeSlot");
  Skeleton& s = *doll->skeleton();
  EXPECT_EQ(s.FindSlot("brow_l")->AttachmentName(), "brow_lined");
  EXPECT_EQ(s.FindSlot("mouth")->AttachmentName(), "mouth_smile");
  EXPECT_EQ(s.FindSlot("nose")->AttachmentName(), "") << "an empty attachment clears the slot";
  EXPECT_EQ(logs.Count("[Level] Test changeSlot[0]: slot \"nope\", attachment \"\" skipped"), 1);
  EXPECT_EQ(logs.Count("[Level] Test changeSlot[1]: slot \"mouth\", attachment \"nope\" skipped"), 1);
  ApplySlotChanges(nullptr, {{"mouth", "mouth_smile"}}, "Test changeSlot");
  EXPECT_EQ(logs.Count("no character skeleton; 1 slot change(s) skipped"), 1);
}

TEST_F(LevelFaults, AStepWithoutToolOrWorkingPointFinishesItsTargetsAndTheLevelGoesOn) {
  MakeData();
  Load("Steps.level.json");
  Step(0).tool = nullptr;
  Step(0).origin = nullptr;
  ASSERT_TRUE(RunToIdle(1));
  EXPECT_EQ(logs.Count("the step has neither an origin nor a tool; its targets count as reached"), 1);
  EXPECT_EQ(Stage().saveStep->size(), 1u);
}

TEST_F(LevelFaults, MissingChildrenAndEntriesSkipTheirActionWithOneLogLine) {
  MakeData();
  Saved({{0, K::FOUNDATION}});
  Load("Steps.level.json");
  // A tool without the part that goes at the end; a replayed area animation without its skeleton.
  GameObject& tip = Step(1).tool->transform().GetChild(0)->gameObject();
  tip.scene().DestroyImmediate(&tip);
  Step(1).origin->transform().SetParent(nullptr);
  Area(0, 0).makeupAnimation.resize(1);
  Step(1).zoomIn = 0;
  ASSERT_TRUE(RunToIdle(1));
  EXPECT_EQ(logs.Count("makeupAnimation[0] has no skeleton or animation; skipped"), 1);
  EXPECT_EQ(logs.Count("zoom ratio 0.000000 is not above 0; 1 is used"), 1);
  Area(1, 0).sc->Fill();  // as if rubbed away
  Area(1, 0).ratio = 0;
  ASSERT_TRUE(RunToIdle(2));
  EXPECT_EQ(logs.Count("has no child to hide"), 1);
}

TEST_F(LevelFaults, ACountdownStepWithoutItsCountdownEndsAtOnce) {
  MakeData();
  Saved({{0, K::FOUNDATION}, {1, K::MAKEUP_REMOVAL}, {2, K::LIPSTICK}});
  Load("Steps.level.json");
  Step(3).makeupStep = K::CUCUMBER;
  ASSERT_TRUE(RunToIdle(4));
  EXPECT_EQ(logs.Count("no countdown (timerGamePlay); the step ends at once"), 1);
}

}  // namespace
}  // namespace mk::test
