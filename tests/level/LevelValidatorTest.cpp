/*
 * Feeds level texts to LevelValidator and compares the problems it returns with the expected ones.
 * Check builds the object tree from the text, runs the validator on its root and destroys the tree
 * again, so one test can check several levels in turn. Playable levels must give an empty list,
 * one deliberately broken level must give a known set of messages, and two minimal levels must
 * give exact lists. Whether a sound exists is decided by a function the test passes in.
 */
#include "LevelFixture.h"
#include "level/LevelValidator.h"

namespace mk::test {
namespace {

class LevelValidatorTest : public LevelTest {
 protected:
  // By default every sound name counts as existing, so a test that isn't about sounds gets no
  // problems from them.
  std::vector<std::string> Check(const std::string& text, const std::string& file,
                                 const LevelValidator::SoundExists& sounds = [](const std::string&) { return true; }) {
    PrefabResult r = Prefabs::FromText(text, file);
    // A text that doesn't load cleanly is a mistake in the test's data, so loader errors fail the
    // test separately and don't mix with the validator's problems.
    for (auto& e : r.errors) ADD_FAILURE() << e;
    // Returning a made-up problem avoids dereferencing a null root and still fails a caller that
    // expects an empty list.
    if (!r.root) return {"not loaded"};
    auto problems = LevelValidator::Check(*r.root, file, sounds);
    // Must come after the validator has run, as it works on the live tree. The problems are plain
    // strings and outlive it.
    r.root->scene().DestroyImmediate(r.root);
    return problems;
  }
};

TEST_F(LevelValidatorTest, TheTestLevelsAndTheGamesLevelsArePlayable) {
  // The loop builds the file name from the short name, so \"Steps\" is checked as
  // Steps.level.json. Comparing with an empty list, not just its size, prints the problems when a
  // level fails.
  for (const char* name : {"Steps", "Choice", "MainSub", "Facial", "Scratch"}) {
    const std::string file = std::string(name) + ".level.json";
    EXPECT_EQ(Check(TestLevelText(file), file), std::vector<std::string>{}) << file;
  }
  auto text = ReadTextFile(Paths::Content("levels/Level_1.level.json"));
  // Stops here if the level can't be read, because the text is dereferenced next.
  ASSERT_TRUE(text);
  EXPECT_EQ(Check(*text, "levels/Level_1.level.json"), std::vector<std::string>{});
}

// Every rule a level breaks is named with its file, object path and field.
TEST_F(LevelValidatorTest, EachBrokenRuleIsReportedWithItsPlace) {
  // Steps are numbered from 0 in the messages. The four EYE_SHADOW items are steps 5 to 8 and are
  // reported once, at 5. Steps 9 and 10 are both special while hasSpecialStep is left out, which
  // breaks two rules. Areas/Point serves several steps and is at fault only for the
  // MAGGOTS_TWEEZERS step, which needs a child under the target and an animation.
  const std::string broken = R"({
 "name": "Broken",
 "components": [{"type": "LevelMakeUp", "zoomFinish": 0, "character": "Character",
  "finishAnim": {"name": "wave", "skeleton": "skeletons/tweezers/tweezers.json", "animation": "idle"},
  "setupForSpecial": [{"slotChange": "nope"}],
  "stepDatas": [
   {"makeupStep": "FOUNDATION", "makeupStepCopy": "FOUNDATION", "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/NoTarget"]},
   {"makeupStep": "MAKEUP_REMOVAL", "makeupStepType": "ERASE", "tool": "Tool", "origin": "Tool", "zoomIn": 0, "stepInfo": ["Areas/NoLayer"]},
   {"makeupStep": "LIPSTICK", "makeupStepType": "RESTORE", "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Layer"]},
   {"makeupStep": "BLUSH", "makeupStepType": "AUTO"},
   {"makeupStep": "FACEPAINTING", "makeupStepType": "DRAW", "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Draw"]},
   {"makeupStep": "EYE_SHADOW", "multipleStep": true, "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Point"]},
   {"makeupStep": "EYE_SHADOW", "multipleStep": true, "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Point"]},
   {"makeupStep": "EYE_SHADOW", "multipleStep": true, "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Point"]},
   {"makeupStep": "EYE_SHADOW", "multipleStep": true, "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Point"]},
   {"makeupStep": "NOSE_WAX", "specialStep": true, "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Point"],
    "changeSlot": [{"slotChange": "mouth", "slotAttachment": "nope"}], "colorSlot": [{"slotChange": "nope"}]},
   {"makeupStep": "CONCEALER", "specialStep": true, "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Point"]},
   {"makeupStep": "MAGGOTS_TWEEZERS", "tool": "Tool", "origin": "Tool", "stepInfo": ["Areas/Point"]}
  ]}],
 "children": [
  {"name": "Character", "components": [{"type": "SkeletonAnimation", "skeletonData": "skeletons/doll/doll.json",
   "initialSkinName": "nope", "animationName": "wave"}]},
  {"name": "Tool", "components": [{"type": "DragDrop"}], "children": [{"name": "Tip"}]},
  {"name": "Areas", "children": [
   {"name": "NoTarget", "components": [{"type": "MakeupStepInfo"}]},
   {"name": "NoLayer", "components": [{"type": "MakeupStepInfo"}], "children": [{"name": "P"}]},
   {"name": "Layer", "components": [{"type": "MakeupStepInfo", "ratio": 1}],
    "children": [{"name": "P"}, {"name": "L", "components": [{"type": "ScratchLayer", "sprite": "sprites/level/mud.svg"}]}]},
   {"name": "Draw", "components": [{"type": "MakeupStepInfoDraw"}], "children": [{"name": "P"}]},
   {"name": "Point", "components": [{"type": "MakeupStepInfo"}], "children": [{"name": "P"}]}
  ]}
 ]
})";
  // Exactly one sound is declared missing, so the sound rule is tested without depending on which
  // files are on disk.
  const auto problems = Check(broken, "Broken.level.json", [](const std::string& name) { return name != "danh_son"; });
  // Problems of the root continue with a colon after this prefix, those of a child with its path,
  // as in Broken/Areas/Draw.
  const std::string at = "Broken.level.json: Broken";
  // The two ratio limits differ because of how steps finish: ERASE may ask for the full 1, but
  // RESTORE needs the erased part strictly below 1 - ratio, which at 1 would mean below 0 and
  // could never happen. The area without a ratio is reported with 0, outside the ERASE range as
  // well.
  const std::vector<std::string> expected = {
      at + ": LevelMakeUp.fadeWin: the fade sprite is not set",
      at + ": LevelMakeUp.zoomFinish: the win zoom must be greater than 0",
      at + ": LevelMakeUp.finishAnim: made for another skeleton, it plays \"wave\", which Broken/Character does not have",
      at + ": LevelMakeUp.setupForSpecial[0].slotChange: the character has no slot \"nope\"",
      at + "/Character: SkeletonAnimation.initialSkinName: the skeleton has no skin \"nope\"",
      at + "/Character: SkeletonAnimation.animationName: the skeleton has no animation \"wave\"",
      at + ": LevelMakeUp.stepDatas[0].makeupStepCopy: the first step has no step before it to copy",
      at + "/Areas/NoTarget: MakeupStepInfo.target: the area has no target point",
      at + "/Areas/NoLayer: MakeupStepInfo.sc: an area of an ERASE step needs a scratch layer",
      at + "/Areas/NoLayer: MakeupStepInfo.ratio: an ERASE threshold must lie in (0, 1], got 0",
      at + ": LevelMakeUp.stepDatas[1].zoomIn: the zoom must be greater than 0",
      at + "/Areas/Layer: MakeupStepInfo.ratio: a RESTORE threshold must lie in (0, 1), got 1",
      at + ": LevelMakeUp.stepDatas[3].makeupStepType: an AUTO step of kind BLUSH never finishes",
      at + "/Areas/Draw: MakeupStepInfoDraw.drawObject: the shape to trace is not set",
      at + ": LevelMakeUp.stepDatas[5].multipleStep: a choice offers at most 3 items; EYE_SHADOW has 4",
      at + ": LevelMakeUp.stepDatas[9].changeSlot[0].slotAttachment: slot \"mouth\" has no attachment \"nope\"",
      at + ": LevelMakeUp.stepDatas[9].colorSlot[0].slotChange: the character has no slot \"nope\"",
      at + ": LevelMakeUp.stepDatas: at most one step can be the special step; 2 are",
      at + ": LevelMakeUp.hasSpecialStep: the level has a special step, so hasSpecialStep must be set",
      at + "/Areas/Point: MakeupStepInfo.target: a MAGGOTS_TWEEZERS area needs a child under its target",
      at + "/Areas/Point: MakeupStepInfo.makeupAnimation: a MAGGOTS_TWEEZERS area needs a first animation",
      at + ": LevelMakeUp.stepDatas[2]: plays the sound \"danh_son\", which has no file under Resources/Sounds",
  };
  // Each entry need only be the beginning of a reported problem, so a message may carry more
  // detail at its end. The order of the problems doesn't matter here.
  for (const std::string& e : expected) {
    bool found = false;
    for (const std::string& p : problems) found = found || p.starts_with(e);
    EXPECT_TRUE(found) << "missing: " << e;
  }
  // The reverse check catches problems nobody expected. Together the two loops demand the same set
  // on both sides, though a problem reported twice would pass. A new rule that this level breaks
  // needs a new entry above.
  for (const std::string& p : problems) {
    bool known = false;
    for (const std::string& e : expected) known = known || p.starts_with(e);
    EXPECT_TRUE(known) << "unexpected: " << p;
  }
}

TEST_F(LevelValidatorTest, ALevelWithoutStepsOrWithoutAControllerIsReported) {
  // Compared as whole lists, so wording, order and number all count, unlike the prefix match used
  // for the broken level. A bare LevelMakeUp is missing its character, win animation, fade sprite
  // and steps, and yields one problem for each.
  EXPECT_EQ(Check(R"({"name": "Empty", "components": [{"type": "LevelMakeUp"}]})", "Empty.level.json"),
            (std::vector<std::string>{
                "Empty.level.json: Empty: LevelMakeUp.character: the character skeleton is not set",
                "Empty.level.json: Empty: LevelMakeUp.finishAnim: the win animation is not set",
                "Empty.level.json: Empty: LevelMakeUp.fadeWin: the fade sprite is not set",
                "Empty.level.json: Empty: LevelMakeUp.stepDatas: a level needs at least one step"}));
  // Without the controller there are no fields to look at, so the missing component is the sole
  // problem and none of the four above appear.
  EXPECT_EQ(Check(R"({"name": "Plain"})", "Plain.level.json"),
            (std::vector<std::string>{"Plain.level.json: Plain: LevelMakeUp: a level's root object must carry LevelMakeUp"}));
}

}  // namespace
}  // namespace mk::test
