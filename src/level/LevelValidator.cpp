/*
 * Checks a loaded level against the rules its steps depend on and returns the problems as lines of
 * text, leaving the level unchanged. Check builds a Checker for one call. Run looks at the root,
 * the controller and the skeletons, then works out which areas each step acts on; the step and
 * sound checks read that result. The step checks also collect the contact lens steps for the sound
 * check, so the order inside Run matters. Problems are gathered, and only a root without
 * LevelMakeUp or a level without steps ends the run early.
 */
#include "level/LevelValidator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Transform.h"
#include "engine/book/PageCurlBook.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/AnimationReference.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "level/LevelMakeUp.h"
#include "level/StepSoundTable.h"
#include "tools/ContactLens.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"
#include "tools/MakeupStepInfoDraw.h"
#include "tools/TimerGamePlay.h"

namespace mk {

namespace {

using Areas = std::vector<const MakeupStepInfo*>;

// A kind without a name is given as its number, so a message can still be built for a value
// outside the known kinds.
std::string KindName(MakeupStep k) {
  const char* n = MakeupStepName(k);
  return n ? n : std::to_string(static_cast<int32_t>(k));
}

bool Is(MakeupStep k, std::initializer_list<MakeupStep> kinds) {
  return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

// Made for a single Run: the errors and the per-step lists pile up in members that are not reset.
// It keeps references to the root, the file name and the callback, so those must outlive it.
class Checker {
 public:
  Checker(const GameObject& root, const std::string& file, const LevelValidator::SoundExists& soundExists)
      : root_(root), file_(file), soundExists_(soundExists) {}

  std::vector<std::string> Run() {
    level_ = root_.GetComponent<LevelMakeUp>();
    if (!level_) {
      // Everything after this reads level_, so nothing more can be checked without it.
      Error(root_, "LevelMakeUp", "a level's root object must carry LevelMakeUp");
      return errors_;
    }
    CheckController();
    CheckSkeletons();
    if (level_->stepDatas.empty()) {
      Error(root_, "LevelMakeUp.stepDatas", "a level needs at least one step");
      return errors_;
    }
    // Must come before CheckStep and CheckSounds, which index effective_ by step.
    BuildEffectiveAreas();
    for (size_t i = 0; i < level_->stepDatas.size(); ++i) CheckStep(i);
    CheckGroups();
    CheckSounds();
    return errors_;
  }

 private:
  // Builds one line from the file, the object's path, the field and the problem, in that order, so
  // an author can find the spot in the level file.
  void Error(const GameObject& object, const std::string& field, const std::string& problem) {
    errors_.push_back(file_ + ": " + object.Path() + ": " + field + ": " + problem);
  }
  // StepField(2, "tool") gives "LevelMakeUp.stepDatas[2].tool"; an empty field gives the record
  // alone, without the trailing dot.
  std::string StepField(size_t i, const std::string& field) const {
    return "LevelMakeUp.stepDatas[" + std::to_string(i) + "]" + (field.empty() ? "" : "." + field);
  }
  // Step records live in the root's LevelMakeUp, so their problems are reported against the root
  // object.
  void StepError(size_t i, const std::string& field, const std::string& problem) {
    Error(root_, StepField(i, field), problem);
  }

  // Null for a missing skeleton as well as for one without data. Callers skip their check on null,
  // and CheckController reports the character's case once.
  static const SkeletonData* DataOf(const SkeletonAnimation* s) { return s ? s->data() : nullptr; }

  static bool HasTarget(const MakeupStepInfo& a) { return a.target || a.gameObject().transform().childCount() > 0; }
  // A target that is set wins; otherwise the first child stands in for it. HasTarget follows the
  // same rule, so both must change together.
  static const GameObject* TargetOf(const MakeupStepInfo& a) {
    if (a.target) return a.target.Get();
    if (a.gameObject().transform().childCount() > 0) return &a.gameObject().transform().GetChild(0)->gameObject();
    return nullptr;
  }
  // The layer set on the area wins over one found by searching the area's children.
  static const ScratchLayer* LayerOf(const MakeupStepInfo& a) {
    if (a.sc) return a.sc.Get();
    return a.gameObject().GetComponentInChildren<ScratchLayer>(true);
  }

  void CheckController() {
    if (!level_->character) Error(root_, "LevelMakeUp.character", "the character skeleton is not set");
    else if (!level_->character->data()) Error(root_, "LevelMakeUp.character", "the character has no skeleton data");
    if (!level_->finishAnim) Error(root_, "LevelMakeUp.finishAnim", "the win animation is not set");
    else CheckAnimationOn(*level_->finishAnim.ref, level_->character.Get(), root_, "LevelMakeUp.finishAnim");
    if (!level_->fadeWin) Error(root_, "LevelMakeUp.fadeWin", "the fade sprite is not set");
    // Written as a negated comparison so that NaN is rejected too; a plain test for 0 or less
    // would let it through.
    if (!(level_->zoomFinish > 0)) Error(root_, "LevelMakeUp.zoomFinish", "the win zoom must be greater than 0");
    CheckSlotChanges(level_->setupForSpecial, "LevelMakeUp.setupForSpecial");
  }

  // Every skeleton of the level wakes with its skin and first animation: both must exist on its data.
  void CheckSkeletons() {
    for (const SkeletonAnimation* s : root_.GetComponentsInChildren<SkeletonAnimation>(true)) {
      const SkeletonData* data = s->data();
      // Without data there is nothing to look the names up in. Empty names are also passed over
      // below, since they ask for no particular skin or animation.
      if (!data) continue;
      if (!s->initialSkinName.empty() && !data->FindSkin(s->initialSkinName))
        Error(s->gameObject(), "SkeletonAnimation.initialSkinName", "the skeleton has no skin \"" + s->initialSkinName + "\"");
      if (!s->animationName.empty() && !data->FindAnimation(s->animationName))
        Error(s->gameObject(), "SkeletonAnimation.animationName",
              "the skeleton has no animation \"" + s->animationName + "\"");
    }
  }

  // Runs the copy rule over the authored order: which areas each step works on.
  void BuildEffectiveAreas() {
    const auto& steps = level_->stepDatas;
    effective_.resize(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      Areas own;
      for (const auto& a : steps[i].stepInfo) own.push_back(a.Get());
      // A step that copies nothing works on its own areas, and so does the first step, which has
      // none before it. Empty entries are kept as null, so readers of the list must test each
      // pointer.
      if (steps[i].makeupStepCopy == MakeupStep::NONE || i == 0) {
        effective_[i] = own;
        continue;
      }
      // Starts from the previous step's effective list, not its authored one, so copies chain: if
      // step 0 has A and B, and steps 1 and 2 both copy, all three work on A and B. Only whether a
      // copy is set matters here, not which kind it names.
      Areas list = effective_[i - 1];
      // CUSHION adds its own areas to the copied ones without repeating any: A, B copied and B, C
      // of its own give A, B, C.
      if (steps[i].makeupStep == MakeupStep::CUSHION)
        for (auto* a : own)
          if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
      effective_[i] = list;
    }
  }

  // Checks one record: first its own fields, then the areas it works on, then what its type and
  // kind need, and last the slots and animations it names. A problem does not stop the later
  // checks, so one pass can report several.
  void CheckStep(size_t i) {
    const MakeupStepData& s = level_->stepDatas[i];
    const bool copies = s.makeupStepCopy != MakeupStep::NONE;
    if (!MakeupStepName(s.makeupStep)) StepError(i, "makeupStep", "unknown step kind " + std::to_string(static_cast<int32_t>(s.makeupStep)));
    if (copies && !MakeupStepName(s.makeupStepCopy))
      StepError(i, "makeupStepCopy", "unknown step kind " + std::to_string(static_cast<int32_t>(s.makeupStepCopy)));
    // Compared as a number, because a loaded value may lie outside the enum; 0 to 5 are accepted.
    const int32_t type = static_cast<int32_t>(s.makeupStepType);
    if (type < 0 || type > 5) StepError(i, "makeupStepType", "unknown step type " + std::to_string(type));
    // Copying, item choice and the special step all need a step before them, so none is allowed at
    // index 0.
    if (i == 0) {
      if (copies) StepError(i, "makeupStepCopy", "the first step has no step before it to copy");
      if (s.multipleStep) StepError(i, "multipleStep", "the first step is entered directly and cannot be an item choice");
      if (s.specialStep) StepError(i, "specialStep", "the first step is entered directly and cannot be the special step");
    }
    if (!(s.zoomIn > 0)) StepError(i, "zoomIn", "the zoom must be greater than 0");
    // An automatic step runs by itself: it needs neither a working point nor an area.
    const bool automatic = s.makeupStepType == MakeupStepType::AUTO;
    if (!s.origin && !automatic) StepError(i, "origin", "the step has no working point");
    // An automatic step may go without a tool, but one that is set must still be valid; the other
    // types must have one.
    if (s.tool || !automatic) CheckTool(i, s);

    for (size_t a = 0; a < s.stepInfo.size(); ++a)
      if (!s.stepInfo[a]) StepError(i, "stepInfo[" + std::to_string(a) + "]", "empty target area");
    // A copying step needs an area even though it works on the previous step's, because its ratio
    // is read from its own first area. That holds for automatic steps too.
    if (s.stepInfo.empty() && (!automatic || copies))
      StepError(i, "stepInfo", copies ? "a copying step needs a first target area of its own to copy from"
                                      : "the step has no target area");

    // These are the effective areas, so a problem in an area that later steps copy is reported for
    // those steps as well.
    const Areas& areas = effective_[i];
    for (const MakeupStepInfo* a : areas)
      if (a && !HasTarget(*a)) Error(a->gameObject(), "MakeupStepInfo.target", "the area has no target point (no first child)");

    switch (s.makeupStepType) {
      case MakeupStepType::ERASE:
      case MakeupStepType::RESTORE: CheckScratch(i, s, areas); break;
      case MakeupStepType::AUTO:
        // Only these two kinds have a routine that finishes the step without the player acting.
        if (!Is(s.makeupStep, {MakeupStep::FADE_SCENE, MakeupStep::CUCUMBER}))
          StepError(i, "makeupStepType", "an AUTO step of kind " + KindName(s.makeupStep) +
                                             " never finishes; only FADE_SCENE and CUCUMBER run by themselves");
        if (s.makeupStep == MakeupStep::CUCUMBER && !s.timerGamePlay)
          StepError(i, "timerGamePlay", "a CUCUMBER step needs its countdown");
        break;
      case MakeupStepType::DRAW: CheckDraw(areas); break;
      case MakeupStepType::CURL: CheckCurl(i, s); break;
      default: break;
    }
    CheckKindNeeds(i, s, areas);
    CheckSlotChanges(s.changeSlot, StepField(i, "changeSlot"));
    CheckSlotChanges(s.changeSlotBefore, StepField(i, "changeSlotBefore"));
    CheckSlotColors(s.colorSlot, StepField(i, "colorSlot"));
    CheckAnimations(s.introAnimData, root_, StepField(i, "introAnimData"));
    CheckAnimations(s.finalAnimData, root_, StepField(i, "finalAnimData"));
    CheckAnimation(s.actionAnimData, root_, StepField(i, "actionAnimData"));
    CheckAnimation(s.afterActionAnimData, root_, StepField(i, "afterActionAnimData"));
    // Goes through the authored areas instead of the effective ones, so a copied area's animations
    // are not checked again for the copying step.
    for (const auto& a : s.stepInfo)
      if (a) CheckAnimations(a->makeupAnimation, a->gameObject(), "MakeupStepInfo.makeupAnimation");
  }

  void CheckTool(size_t i, const MakeupStepData& s) {
    const DragDrop* tool = s.tool.Get();
    if (!tool) {
      StepError(i, "tool", "the step has no tool");
      return;
    }
    // A tool without children is reported even if the rest of it is complete, as the first child
    // is the part to hide.
    if (tool->gameObject().transform().childCount() == 0)
      Error(tool->gameObject(), "DragDrop", "the tool needs a first child: the part hidden when its step is done");
    const SkeletonAnimation* skeleton = tool->gameObject().GetComponent<SkeletonAnimation>();
    // Pairs each reference with its field name, so one loop can check all four and still report
    // the exact field.
    const std::pair<const AnimationReferenceRef*, const char*> anims[] = {{&s.toolActionAnim, "toolActionAnim"},
                                                                            {&s.toolIdleAnim, "toolIdleAnim"},
                                                                            {&s.toolIntroAnim, "toolIntroAnim"},
                                                                            {&s.toolSetupAnim, "toolSetupAnim"}};
    for (auto& [ref, name] : anims) {
      // An unset animation is allowed; one that is set needs a skeleton on the tool's own object
      // and must exist for it.
      if (!*ref) continue;
      if (!skeleton) StepError(i, name, "the tool " + tool->gameObject().Path() + " carries no skeleton to play it on");
      else CheckAnimationOn(*ref->ref, skeleton, root_, StepField(i, name));
    }
  }

  // Two separate checks: the effective areas must have a scratch layer, while the threshold is
  // tested only on the areas whose ratio this step really reads.
  void CheckScratch(size_t i, const MakeupStepData& s, const Areas& areas) {
    const bool restore = s.makeupStepType == MakeupStepType::RESTORE;
    for (const MakeupStepInfo* a : areas)
      if (a && !LayerOf(*a)) Error(a->gameObject(), "MakeupStepInfo.sc", std::string("an area of an ") +
                                                                             (restore ? "RESTORE" : "ERASE") +
                                                                             " step needs a scratch layer");
    // A copying step gives the areas it takes over its own first area's ratio.
    std::vector<const MakeupStepInfo*> rated;
    if (s.makeupStepCopy == MakeupStep::NONE || i == 0) {
      rated = areas;
    } else {
      // CUSHION keeps the ratios of its own areas as well.
      const size_t own = s.makeupStep == MakeupStep::CUSHION ? s.stepInfo.size() : std::min<size_t>(1, s.stepInfo.size());
      for (size_t k = 0; k < own; ++k) rated.push_back(s.stepInfo[k].Get());
    }
    for (const MakeupStepInfo* a : rated) {
      if (!a) continue;
      const float r = a->ratio;
      // The upper bound differs by type: a ratio of 1 passes for ERASE and fails for RESTORE. NaN
      // fails both tests because of the negated form.
      if (!restore && !(r > 0 && r <= 1))
        Error(a->gameObject(), "MakeupStepInfo.ratio", "an ERASE threshold must lie in (0, 1], got " + std::to_string(r));
      if (restore && !(r > 0 && r < 1))
        Error(a->gameObject(), "MakeupStepInfo.ratio", "a RESTORE threshold must lie in (0, 1), got " + std::to_string(r));
    }
  }

  void CheckDraw(const Areas& areas) {
    for (const MakeupStepInfo* a : areas) {
      if (!a) continue;
      // The shape is held by the derived class alone, so a plain area cannot be used for tracing.
      auto* draw = dynamic_cast<const MakeupStepInfoDraw*>(a);
      if (!draw) {
        Error(a->gameObject(), "MakeupStepInfo", "an area of a DRAW step must be a MakeupStepInfoDraw");
        continue;
      }
      const SpriteRenderer* shape = draw->drawObject.Get();
      if (!shape) {
        Error(a->gameObject(), "MakeupStepInfoDraw.drawObject", "the shape to trace is not set");
        continue;
      }
      // An empty sprite counts as size zero and is reported below instead of being measured.
      const glm::vec2 size = shape->sprite.empty() ? glm::vec2(0.f) : shape->sprite.WorldSize();
      // The scale includes the parents, so one flattened parent is enough to fail: a 2 by 3 sprite
      // under a scale of 0.5 by 0 measures 1 by 0.
      const glm::vec3 scale = shape->transform().lossyScale();
      // The absolute value lets mirrored shapes pass: a width of 2 at scale -1 still counts as 2.
      if (!(std::abs(size.x * scale.x) > 0 && std::abs(size.y * scale.y) > 0))
        Error(a->gameObject(), "MakeupStepInfoDraw.drawObject", "the shape to trace has no size");
    }
  }

  void CheckCurl(size_t i, const MakeupStepData& s) {
    const MakeupStepInfo* first = s.stepInfo.empty() ? nullptr : s.stepInfo.front().Get();
    // An empty list or empty first entry has already been reported by CheckStep, so it is passed
    // over here.
    if (!first) return;
    if (!first->gameObject().GetComponent<PageCurlBook>())
      StepError(i, "stepInfo[0]", "the first area of a CURL step must carry the page-curl book");
    const GameObject* parent = first->gameObject().parentObject();
    if (!parent || !parent->GetComponent<Canvas>() || !parent->GetComponent<CanvasScaler>())
      StepError(i, "stepInfo[0]", "the parent of a CURL step's first area must carry a Canvas and a CanvasScaler");
  }

  // Checks the object layout that particular kinds rely on, over the effective areas, because a
  // copying step runs its own kind on the areas it takes over.
  void CheckKindNeeds(size_t i, const MakeupStepData& s, const Areas& areas) {
    const MakeupStep k = s.makeupStep;
    // The same four kinds whose tool routines move the tool onto the first child of the target;
    // without that child the tool would stay where it is.
    const bool needsSpot = Is(k, {MakeupStep::MAGGOTS_TWEEZERS, MakeupStep::LIPOSUCTION, MakeupStep::LICE_SPRAY,
                                  MakeupStep::LIP_SKIN});
    const bool needsSecond = Is(k, {MakeupStep::LIPOSUCTION, MakeupStep::NOSE});
    const bool takesSkin = Is(k, {MakeupStep::MAGGOTS_TWEEZERS, MakeupStep::LIP_SKIN});
    for (const MakeupStepInfo* a : areas) {
      if (!a) continue;
      const GameObject* target = TargetOf(*a);
      // A missing target is left out here, as CheckStep has already reported it.
      if (needsSpot && target && target->transform().childCount() == 0)
        Error(a->gameObject(), "MakeupStepInfo.target", "a " + KindName(k) + " area needs a child under its target");
      // The first child can serve as the target, so the part to hide has to be a second one; a
      // single child is not enough.
      if (needsSecond && a->gameObject().transform().childCount() < 2)
        Error(a->gameObject(), "MakeupStepInfo", "a " + KindName(k) + " area needs a second child, hidden when done");
      if (!takesSkin) continue;
      // Follows the rule of ToolMaggotTweezers: the skin name comes from the skeleton of the first
      // animation, later entries do not count, and the name must exist in the tool's own data.
      const SkeletonAnimation* from =
          a->makeupAnimation.empty() ? nullptr : a->makeupAnimation.front().skeleton.Get();
      if (!from) {
        Error(a->gameObject(), "MakeupStepInfo.makeupAnimation",
              "a " + KindName(k) + " area needs a first animation whose skeleton gives the tool its skin");
        continue;
      }
      const DragDrop* tool = s.tool.Get();
      const SkeletonAnimation* toolSkeleton = tool ? tool->gameObject().GetComponent<SkeletonAnimation>() : nullptr;
      if (!toolSkeleton || !toolSkeleton->data()) {
        StepError(i, "tool", "a " + KindName(k) + " tool needs a skeleton to take the area's skin");
      } else if (!from->initialSkinName.empty() && !toolSkeleton->data()->FindSkin(from->initialSkinName)) {
        Error(a->gameObject(), "MakeupStepInfo.makeupAnimation[0].skeleton",
              "the tool's skeleton has no skin \"" + from->initialSkinName + "\"");
      }
    }
    // Remembered for CheckSounds, which runs after all steps. Tools that are not a ContactLens are
    // left out and so do not ask for the lens sound.
    if (k == MakeupStep::CONTACT_LENS && s.tool && dynamic_cast<const ContactLens*>(s.tool.Get()))
      lensSteps_.push_back(i);
  }

  // The skin the character starts with, or the default skin when no name is set or the named one
  // does not exist. Null when there is no data.
  const SkinData* CharacterSkin() const {
    const SkeletonData* data = DataOf(level_->character.Get());
    if (!data) return nullptr;
    if (!level_->character->initialSkinName.empty())
      if (const SkinData* s = data->FindSkin(level_->character->initialSkinName)) return s;
    return data->DefaultSkin();
  }

  void CheckSlotChanges(const std::vector<SlotChange>& list, const std::string& field) {
    const SkeletonData* data = DataOf(level_->character.Get());
    // A character without data is reported by CheckController; reporting each slot as well would
    // only repeat it.
    if (!data || list.empty()) return;
    const SkinData* skin = CharacterSkin();
    const SkinData* fallback = data->DefaultSkin();
    for (size_t k = 0; k < list.size(); ++k) {
      const std::string place = field + "[" + std::to_string(k) + "]";
      const SlotData* slot = data->FindSlot(list[k].slotChange);
      if (!slot) {
        Error(root_, place + ".slotChange", "the character has no slot \"" + list[k].slotChange + "\"");
        continue;
      }
      // An empty attachment name is allowed, so only the slot has to exist.
      if (list[k].slotAttachment.empty()) continue;
      // An attachment counts as found in the character's skin or in the default one, so shared
      // parts need not be repeated in each skin.
      const bool found = (skin && skin->Find(slot->index, list[k].slotAttachment)) ||
                         (fallback && fallback->Find(slot->index, list[k].slotAttachment));
      if (!found)
        Error(root_, place + ".slotAttachment",
              "slot \"" + list[k].slotChange + "\" has no attachment \"" + list[k].slotAttachment + "\"");
    }
  }

  void CheckSlotColors(const std::vector<SlotColor>& list, const std::string& field) {
    const SkeletonData* data = DataOf(level_->character.Get());
    if (!data) return;
    for (size_t k = 0; k < list.size(); ++k)
      if (!data->FindSlot(list[k].slotChange))
        Error(root_, field + "[" + std::to_string(k) + "].slotChange",
              "the character has no slot \"" + list[k].slotChange + "\"");
  }

  // Played on a skeleton of another data set, the animation named like the reference asset is used.
  void CheckAnimationOn(const AnimationReference& ref, const SkeletonAnimation* skeleton, const GameObject& where,
                        const std::string& field) {
    const SkeletonData* data = DataOf(skeleton);
    if (!data) return;
    // The data sets are compared by identity. For a reference named "wave_ref" whose animationName
    // is "wave", its own data must hold "wave", while any other data must hold "wave_ref".
    if (ref.data.get() == data) {
      if (!ref.Find()) Error(where, field, "the skeleton has no animation \"" + ref.animationName + "\"");
    } else if (!data->FindAnimation(ref.name)) {
      Error(where, field, "made for another skeleton, it plays \"" + ref.name + "\", which " +
                              skeleton->gameObject().Path() + " does not have");
    }
  }
  void CheckAnimation(const MakeupAnimation& m, const GameObject& where, const std::string& field) {
    // A pair with only one half set is skipped here, just as the tool routines do not play it.
    if (m.skeleton && m.animation) CheckAnimationOn(*m.animation.ref, m.skeleton.Get(), where, field + ".animation");
  }
  void CheckAnimations(const std::vector<MakeupAnimation>& list, const GameObject& where, const std::string& field) {
    for (size_t k = 0; k < list.size(); ++k) CheckAnimation(list[k], where, field + "[" + std::to_string(k) + "]");
  }

  // Checks rules that span several records: which steps may share a kind, how they must be
  // ordered, and how many special steps there are. The messages go to the first record of a group.
  void CheckGroups() {
    const auto& steps = level_->stepDatas;
    std::map<MakeupStep, std::vector<size_t>> byKind;
    // Filled in step order, so the indices of each kind are ascending; the test for gaps below
    // depends on that.
    for (size_t i = 0; i < steps.size(); ++i) byKind[steps[i].makeupStep].push_back(i);
    int specials = 0;
    for (size_t i = 0; i < steps.size(); ++i) specials += steps[i].specialStep ? 1 : 0;
    std::set<MakeupStep> choiceDone, mainSubDone;
    for (size_t i = 0; i < steps.size(); ++i) {
      const MakeupStep k = steps[i].makeupStep;
      const auto& all = byKind[k];
      // In an ascending list the span equals the count only when there are no gaps: indices 2, 3,
      // 4 give 4 - 2 + 1 = 3 for three entries, while 2 and 4 give 3 for two.
      const bool consecutive = all.back() - all.front() + 1 == all.size();
      // The insert succeeds only the first time a kind is seen, so a choice is checked and
      // reported once, not for each item.
      if (steps[i].multipleStep && choiceDone.insert(k).second) {
        bool allChoice = true;
        for (size_t j : all) allChoice = allChoice && steps[j].multipleStep;
        if (!allChoice || !consecutive)
          StepError(i, "multipleStep", "the items of a choice are consecutive steps of one kind, and no other step has "
                                       "that kind (" + KindName(k) + ")");
        if (all.size() > 3)
          StepError(i, "multipleStep", "a choice offers at most 3 items; " + KindName(k) + " has " +
                                           std::to_string(all.size()));
      }
      if (steps[i].mainSubStep && mainSubDone.insert(k).second) {
        size_t n = 0, last = i;
        // Walks on from the first record of the group while the kind and the flag both hold,
        // leaving last at the end of that run.
        for (size_t j = i; j < steps.size() && steps[j].makeupStep == k && steps[j].mainSubStep; ++j) last = j, ++n;
        size_t others = 0;
        // Counts steps of this kind outside the run. With the kind at 1, 2 and 5, all flagged, the
        // run is 1 to 2 and step 5 makes it an error.
        for (size_t j : all) others += (j < i || j > last) ? 1 : 0;
        if (others)
          StepError(i, "mainSubStep", "the records of a main/sub group are consecutive steps of one kind, and no "
                                      "other step has that kind (" + KindName(k) + ")");
      }
    }
    if (specials > 1)
      Error(root_, "LevelMakeUp.stepDatas", "at most one step can be the special step; " + std::to_string(specials) + " are");
    if (specials > 0 && !level_->hasSpecialStep)
      Error(root_, "LevelMakeUp.hasSpecialStep", "the level has a special step, so hasSpecialStep must be set");
  }

  // Collects the names of the sounds the steps can play, with the first place that needs each,
  // then asks for every name once. A sound used by ten steps but missing gives a single error.
  void CheckSounds() {
    std::map<std::string, std::string> needed;  // name -> first place that plays it
    // emplace leaves an existing entry alone, which is what keeps the first place.
    auto need = [&](const std::string& name, const std::string& place) { needed.emplace(name, place); };
    need(kWinSound, "LevelMakeUp");
    const auto& steps = level_->stepDatas;
    // The number of steps serves as the value for "no such step"; the loop then overwrites it
    // until the last match remains.
    size_t lastTweezers = steps.size();
    for (size_t i = 0; i < steps.size(); ++i)
      if (steps[i].makeupStep == MakeupStep::MAGGOTS_TWEEZERS) lastTweezers = i;
    for (size_t i = 0; i < steps.size(); ++i) {
      const MakeupStepData& s = steps[i];
      const std::string place = StepField(i, "");
      const MakeupStepType t = s.makeupStepType;
      // The types whose idle cues are counted below; the other types do not ask for idle sounds.
      const bool measured = t == MakeupStepType::DRAG || t == MakeupStepType::ERASE || t == MakeupStepType::RESTORE;
      if (s.tool) need(kToolFallSound, place);
      if (t == MakeupStepType::DRAW) need(kDrawSound, place);
      if (t == MakeupStepType::CURL) need(kCurlSound, place);
      // The sound types of the areas this step works on; a cue tied to another type cannot be
      // reached from here and needs no file.
      std::set<int> types;
      for (const MakeupStepInfo* a : effective_[i])
        if (a) types.insert(a->soundType);
      types.insert(0);  // progress changes and the countdown call the table without an area
      for (const StepSoundCue& cue : StepSoundTable()) {
        // A stop cue ends a sound and plays none, so it needs no file.
        if (cue.op == StepSoundCue::Op::Stop) continue;
        const bool ofKind = std::find(cue.kinds.begin(), cue.kinds.end(), s.makeupStep) != cue.kinds.end();
        switch (cue.state) {
          case GameState::INTRO:
            // An intro cue counts only when the tool has an intro animation.
            if (ofKind && s.toolIntroAnim) need(cue.name, place);
            break;
          case GameState::IDLE:
            // A cue marked whileAhead ignores the step's kind and applies up to the last
            // MAGGOTS_TWEEZERS step: if those are steps 3 and 5, measured steps 0 to 5 need it.
            // Without such a step it is never needed.
            if (measured && (cue.whileAhead ? lastTweezers < steps.size() && i <= lastTweezers : ofKind))
              need(cue.name, place);
            break;
          case GameState::ACTION:
            // A negative type on a cue matches any area; otherwise the type must be among those
            // collected above.
            if (ofKind && (cue.type < 0 || types.count(cue.type))) need(cue.name, place);
            break;
          default: break;
        }
      }
    }
    for (size_t i : lensSteps_) need(kLensSound, StepField(i, ""));
    // The map is sorted by name, so the errors come out in the same order on each run.
    for (const auto& [name, place] : needed)
      if (!soundExists_(name))
        Error(root_, place, "plays the sound \"" + name + "\", which has no file under Resources/Sounds");
  }

  const GameObject& root_;
  const std::string& file_;
  const LevelValidator::SoundExists& soundExists_;
  const LevelMakeUp* level_ = nullptr;
  // One list per step, in step order; entries can be null.
  std::vector<Areas> effective_;
  std::vector<size_t> lensSteps_;
  std::vector<std::string> errors_;
};

}  // namespace

// Tries two folders with three extensions each, six paths at most, and stops at the first regular
// file.
bool LevelValidator::DefaultSoundExists(const std::string& name) {
  namespace fs = std::filesystem;
  for (const char* dir : {"Resources/Sounds/GamePlay/", "Resources/Sounds/"})
    for (const char* ext : {".ogg", ".wav", ".mp3"}) {
      // With the error code, a path that cannot be read counts as not found instead of throwing.
      std::error_code ec;
      if (fs::is_regular_file(Paths::Content(std::string(dir) + name + ext), ec)) return true;
    }
  return false;
}

// The Checker lives only for this call, so the references it keeps to the arguments stay valid.
// The callback is asked once per distinct sound name, and not at all if the run ends early.
std::vector<std::string> LevelValidator::Check(const GameObject& root, const std::string& file,
                                               const SoundExists& soundExists) {
  return Checker(root, file, soundExists).Run();
}

}  // namespace mk
