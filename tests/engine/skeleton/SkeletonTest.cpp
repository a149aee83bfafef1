/*
 * Poses a small made-up rig and compares the results with values worked out by hand. The rig text
 * is parsed once by Rig(), and its read-only data is shared by the Skeleton objects, which hold
 * the pose, and the AnimationState objects, which hold the tracks and their times. Some tests
 * apply an Animation directly at a given time. Others follow the per-frame order of Update, which
 * moves time on, then Apply, which writes the pose, then UpdateWorldTransform where world
 * positions are read. Errors, events and animation references are covered as well.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/skeleton/AnimationReference.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonError.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mk {
namespace {

// A small rig: an arm turned 90 degrees on the root, a hand on the arm, and
// animations that each exercise one kind of timeline.
constexpr const char* kRig = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 5}
  ],
  "slots": [
    {"name": "back", "bone": "root", "attachment": "plate", "color": "FF000080"},
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "eye", "bone": "hand", "attachment": "open"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "back": {"plate": {"path": "plate.svg", "width": 20, "height": 10}},
      "arm": {"arm": {"x": 1, "width": 4, "height": 2}},
      "eye": {"open": {"width": 2, "height": 2}, "closed": {"width": 2, "height": 1}}
    }},
    {"name": "blue", "attachments": {"arm": {"arm": {"path": "arm_blue", "width": 4, "height": 2}}}}
  ],
  "animations": {
    "swing": {"bones": {"arm": {"rotate": [
      {"time": 0, "value": 0}, {"time": 1, "value": 30, "curve": "stepped"},
      {"time": 2, "value": 60}, {"time": 4, "value": 0}]}}},
    "move": {"bones": {"hand": {
      "translate": [{"time": 0}, {"time": 2, "x": 10, "y": -4}],
      "scale": [{"time": 0}, {"time": 2, "x": 2, "y": 0.5}]}}},
    "blink": {"slots": {"eye": {"attachment": [
      {"time": 0.5, "name": "closed"}, {"time": 1, "name": "open"},
      {"time": 1.5, "name": null}, {"time": 2, "name": "open"}]}}},
    "tint": {"slots": {"back": {"color": [{"time": 0, "color": "FFFFFFFF"}, {"time": 2, "color": "00000000"}]}}},
    "late": {"bones": {"arm": {"rotate": [{"time": 1, "value": 45}]}}},
    "beeps": {"events": [{"time": 0, "name": "start"}, {"time": 0.5, "name": "beep", "int": 3}, {"time": 1, "name": "end"}]}
  }
})";

// Sharing one data object matters beyond speed: a state refuses an animation that belongs to
// another data object, even one parsed from the same text.
std::shared_ptr<const SkeletonData> Rig() {
  static const auto data = [] {
    auto result = SkeletonJson::Parse(kRig, "rig/rig.json");
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    return result.data;
  }();
  return data;
}

// This is the bone's own rotation in degrees relative to its parent, which Apply writes, so no
// world update is needed before reading it.
float ArmRotation(Skeleton& s) { return s.FindBone("arm")->rotation; }

// The sine and cosine of 90 degrees aren't exact in float, so rotated points need a small
// tolerance.
void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(SkeletonAnimation, RotateTimelineSampledAtAndBetweenKeys) {
  // Setup rotation 90 plus the keyed value; 1 -> 2 is stepped, the rest linear.
  struct Case {
    float time;
    float rotation;
  };
  // At 0.5 s the value is halfway from 0 to 30, so 90 + 15 = 105. From 1 s the stepped key holds
  // 30 right up to 1.999 s, and at 2 s the value jumps to 60. At 3 s it is halfway from 60 back to
  // 0, so 90 + 30 = 120.
  const Case cases[] = {{0.f, 90.f},     {0.5f, 105.f},  {1.f, 120.f}, {1.5f, 120.f},
                        {1.999f, 120.f}, {2.f, 150.f},   {3.f, 120.f}, {3.5f, 105.f},
                        {4.f, 90.f}};
  Skeleton skeleton(Rig());
  const Animation* swing = Rig()->FindAnimation("swing");
  for (const Case& c : cases) {
    // One skeleton takes all the samples in turn. Each Apply starts from the setup rotation and
    // not from the last pose, otherwise the values would pile up.
    swing->Apply(skeleton, c.time, false);
    EXPECT_NEAR(ArmRotation(skeleton), c.rotation, 1e-3f) << "time " << c.time;
  }
}

TEST(SkeletonAnimation, LoopingWrapsAndNonLoopingHoldsTheLastFrame) {
  struct Case {
    float time;
    bool loop;
    float rotation;
  };
  // The animation lasts 4 s, so looped times of 4.5 and 9 read as 0.5 and 1. Without looping, 4.5
  // and 100 stay on the last key. At 2.5 s a quarter of the way from 60 to 0 has passed, which
  // gives 90 + 45 = 135.
  const Case cases[] = {
      {4.5f, true, 105.f}, {9.f, true, 120.f}, {4.f, true, 90.f},
      {4.5f, false, 90.f}, {100.f, false, 90.f}, {2.5f, false, 135.f},
  };
  Skeleton skeleton(Rig());
  const Animation* swing = Rig()->FindAnimation("swing");
  for (const Case& c : cases) {
    swing->Apply(skeleton, c.time, c.loop);
    EXPECT_NEAR(ArmRotation(skeleton), c.rotation, 1e-3f) << "time " << c.time << " loop " << c.loop;
  }
}

TEST(SkeletonAnimation, DurationIsTheLastKeyOfAnyTimelineOrEvent) {
  // The cases cover bone, slot and event timelines. The beeps animation has nothing but events, so
  // its length comes from the last of them.
  const std::pair<const char*, float> cases[] = {{"swing", 4.f}, {"move", 2.f}, {"blink", 2.f},
                                                 {"late", 1.f},  {"beeps", 1.f}};
  for (const auto& [name, duration] : cases) EXPECT_FLOAT_EQ(Rig()->FindAnimation(name)->duration, duration) << name;
}

TEST(SkeletonAnimation, TranslateAddsAndScaleMultiplies) {
  Skeleton skeleton(Rig());
  // One second is halfway through both timelines. The first keys leave out x and y, which then
  // count as 0 for translation and 1 for scale. The offset is therefore (5, -2), added to the
  // setup position (5, 0), and the scale is (1.5, 0.75).
  Rig()->FindAnimation("move")->Apply(skeleton, 1.f, false);
  const Bone& hand = *skeleton.FindBone("hand");
  EXPECT_FLOAT_EQ(hand.x, 5.f + 5.f);
  EXPECT_FLOAT_EQ(hand.y, -2.f);
  EXPECT_FLOAT_EQ(hand.scaleX, 1.5f);
  EXPECT_FLOAT_EQ(hand.scaleY, 0.75f);
}

TEST(SkeletonAnimation, AttachmentTimelineSwitchesAndClears) {
  // Before the first key the lowest track shows the setup attachment.
  const std::pair<float, const char*> cases[] = {{0.f, "open"},   {0.49f, "open"}, {0.5f, "closed"},
                                                 {0.75f, "closed"}, {1.f, "open"},   {1.5f, ""},
                                                 {1.9f, ""},        {2.f, "open"}};
  Skeleton skeleton(Rig());
  const Animation* blink = Rig()->FindAnimation("blink");
  for (const auto& [time, name] : cases) {
    // Attachments switch exactly at their key with no blending. A null name in a key empties the
    // slot until the next key, here from 1.5 s to 2 s.
    blink->Apply(skeleton, time, false);
    EXPECT_EQ(skeleton.FindSlot("eye")->AttachmentName(), name) << "time " << time;
  }
}

TEST(SkeletonAnimation, ColourTimelineInterpolatesAndHidesAtZeroAlpha) {
  Skeleton skeleton(Rig());
  const Animation* tint = Rig()->FindAnimation("tint");
  // Halfway from opaque white to all zeros is 0.5 in each channel. The keyed colour replaces the
  // slot's setup colour, whose alpha of about 0.5 would otherwise bring this down to 0.25.
  tint->Apply(skeleton, 1.f, false);
  const glm::vec4 half = skeleton.FindSlot("back")->color;
  EXPECT_NEAR(half.r, 0.5f, 1e-5f);
  EXPECT_NEAR(half.a, 0.5f, 1e-5f);

  skeleton.color = {1.f, 1.f, 1.f, 0.5f};
  const auto& items = skeleton.DrawList();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].slot->Name(), "back");
  EXPECT_NEAR(items[0].color.a, 0.25f, 1e-5f) << "slot colour times skeleton colour";

  tint->Apply(skeleton, 2.f, false);
  // At 2 s the slot's alpha is 0, and such a slot is left out of the draw list altogether.
  for (const DrawItem& item : skeleton.DrawList()) EXPECT_NE(item.slot->Name(), "back");
}

TEST(SkeletonPose, WorldTransformsAndDrawCornersFollowTheBones) {
  Skeleton skeleton(Rig());
  // World transforms are derived from the local bone values, so they are refreshed before being
  // read. The hand sits 5 along the arm, and the arm starts at (10, 0) and points up, which puts
  // the hand at (10, 5).
  skeleton.UpdateWorldTransform();
  // The arm is turned 90 degrees, so the hand's x offset points up.
  ExpectNear(skeleton.FindBone("hand")->world.Apply({0.f, 0.f}), {10.f, 5.f});

  const auto& items = skeleton.DrawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].slot->Name(), "back");
  EXPECT_EQ(items[1].slot->Name(), "arm");
  EXPECT_EQ(items[2].slot->Name(), "eye");
  // The arm picture (4 x 2, centred 1 along the arm): its top-left corner
  // (-2, 1) turns to (-1, -2) around the centre (10, 1).
  const DrawItem& arm = items[1];
  ExpectNear(arm.corners[0], {9.f, -1.f});
  // Corners run clockwise from the top left as seen in the unturned picture. The top right (2, 1)
  // turns to (-1, 2), which lands on (9, 3).
  ExpectNear(arm.corners[1], {9.f, 3.f});
  ExpectNear(arm.corners[2], {11.f, 3.f});
  ExpectNear(arm.corners[3], {11.f, -1.f});
  EXPECT_NEAR(arm.transform.RotationDegrees(), 90.f, 1e-4f);

  // Moving and mirroring the whole skeleton moves every bone with it.
  skeleton.x = 100.f;
  skeleton.scaleX = -1.f;
  // Setting the skeleton's fields needs another update before the bones' world positions follow.
  // The hand was at x 10, so mirrored and shifted it is at 100 - 10 = 90, with its height
  // unchanged.
  skeleton.UpdateWorldTransform();
  ExpectNear(skeleton.FindBone("hand")->world.Apply({0.f, 0.f}), {90.f, 5.f});
}

TEST(SkeletonPose, SkinsFallBackToTheDefaultSkin) {
  Skeleton skeleton(Rig());
  EXPECT_EQ(skeleton.FindSlot("arm")->attachment->picture, "rig/arm.png");
  // The blue skin holds a picture for the arm alone. Changing the skin swaps the arm's picture at
  // once, while the eye keeps showing its attachment from the default skin.
  skeleton.SetSkin("blue");
  EXPECT_EQ(skeleton.FindSlot("arm")->attachment->picture, "rig/arm_blue.png");
  EXPECT_EQ(skeleton.FindSlot("eye")->AttachmentName(), "open");
  skeleton.SetAttachment("eye", "closed");  // found in the default skin
  EXPECT_EQ(skeleton.FindSlot("eye")->AttachmentName(), "closed");
  // Resetting the slots brings back the setup attachments but keeps the chosen skin, so the arm is
  // still blue afterwards.
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(skeleton.FindSlot("eye")->AttachmentName(), "open");
  EXPECT_EQ(skeleton.FindSlot("arm")->attachment->picture, "rig/arm_blue.png");
  skeleton.SetSkin("");
  EXPECT_EQ(skeleton.FindSlot("arm")->attachment->picture, "rig/arm.png");
}

TEST(SkeletonPose, SetupPoseUndoesAnimationAndAttachmentChanges) {
  Skeleton skeleton(Rig());
  Rig()->FindAnimation("move")->Apply(skeleton, 2.f, false);
  Rig()->FindAnimation("tint")->Apply(skeleton, 1.f, false);
  skeleton.SetAttachment("eye", "");
  EXPECT_EQ(skeleton.FindSlot("eye")->attachment, nullptr);
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(skeleton.FindSlot("eye")->AttachmentName(), "open");
  // The setup alpha is hex 80, which is 128 out of 255 and not exactly one half.
  EXPECT_EQ(skeleton.FindSlot("back")->color, glm::vec4(1.f, 0.f, 0.f, 128.f / 255.f));
  EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->x, 15.f) << "bones are not slots";
  // The slot reset above left the hand at 5 + 10 = 15. The full reset puts bones back as well.
  skeleton.SetToSetupPose();
  EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->x, 5.f);
}

TEST(SkeletonErrors, UnknownNamesRaiseACatchableSkeletonError) {
  Skeleton skeleton(Rig());
  AnimationState state(Rig());
  // The same text parsed again gives a separate data object. Its swing has the same name and keys
  // as ours, so the refusal below must rest on which data it belongs to.
  auto other = SkeletonJson::Parse(kRig, "other.json");
  ASSERT_TRUE(other);
  // Each call must throw a SkeletonError whose message contains the given text. The cast on the
  // null pointer picks the overload that takes an Animation, since a bare null could also stand
  // for a name.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"no animation \"dance\"", [&] { state.SetAnimation(0, "dance", true); }},
      {"no animation \"dance\"", [&] { state.AddAnimation(0, "dance", true, 0.f); }},
      {"belongs to another skeleton", [&] { state.SetAnimation(0, other.data->FindAnimation("swing"), true); }},
      {"no animation given", [&] { state.SetAnimation(0, static_cast<const Animation*>(nullptr), true); }},
      {"negative", [&] { state.SetAnimation(-1, "swing", true); }},
      {"no skin \"green\"", [&] { skeleton.SetSkin("green"); }},
      {"slot \"eye\" has no attachment \"wink\"", [&] { skeleton.SetAttachment("eye", "wink"); }},
      {"no slot \"nose\"", [&] { skeleton.SetAttachment("nose", "open"); }},
  };
  for (const auto& [message, call] : cases) {
    try {
      call();
      // Reached only when the call returned without throwing.
      ADD_FAILURE() << "no error for: " << message;
    } catch (const SkeletonError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(state.GetCurrent(0), nullptr) << "a failed call leaves the track alone";
  EXPECT_EQ(skeleton.FindSlot("eye")->AttachmentName(), "open");
}

TEST(SkeletonState, UpdateAdvancesByScaledTime) {
  struct Case {
    float stateScale, entryScale, delta, trackTime;
  };
  // Track time grows by delta times both scales: 0.25 x 1 x 2 = 0.5, and 1 x 0.5 x 2 = 1. A zero
  // in either scale stops the track.
  const Case cases[] = {{1.f, 1.f, 0.25f, 0.25f}, {1.f, 2.f, 0.25f, 0.5f}, {0.5f, 2.f, 1.f, 1.f},
                        {0.f, 1.f, 1.f, 0.f},     {1.f, 0.f, 1.f, 0.f}};
  for (const Case& c : cases) {
    AnimationState state(Rig());
    state.timeScale = c.stateScale;
    // SetAnimation returns the new entry, so its settings can be changed before the first Update
    // counts any time.
    state.SetAnimation(0, "swing", true)->timeScale = c.entryScale;
    state.Update(c.delta);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, c.trackTime);
  }
}

TEST(SkeletonState, DrivenFrameByFrameLoopingOrHoldingTheEnd) {
  struct Case {
    bool loop;
    float handX;
    bool complete;
  };
  // "move" lasts 2 s; after 3 s a loop is half way again, a single play holds its end.
  for (const Case c : {Case{true, 10.f, true}, Case{false, 15.f, true}}) {
    Skeleton skeleton(Rig());
    AnimationState state(Rig());
    TrackEntry* entry = state.SetAnimation(0, "move", c.loop);
    // Three seconds in steps of a sixtieth. The looping hand is then 1 s into its second pass, at
    // 5 + 5 = 10, and the single play rests at 5 + 10 = 15. Adding up 180 rounded steps is why the
    // check below needs a tolerance.
    for (int frame = 0; frame < 180; ++frame) {
      state.Update(1.f / 60.f);
      state.Apply(skeleton);
    }
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.FindBone("hand")->x, c.handX, 1e-3f) << "loop " << c.loop;
    // A looping entry also counts as complete once it has passed its first end, so completeness
    // doesn't mean that the animation has stopped moving.
    EXPECT_EQ(entry->IsComplete(), c.complete);
  }
}

TEST(SkeletonState, TrackTimeAtAnimationEndShowsTheLastFrameAtOnce) {
  Skeleton skeleton(Rig());
  AnimationState state(Rig());
  // As the level code does it: play, then play again and jump to the end.
  state.SetAnimation(0, "move", false);
  TrackEntry* entry = state.SetAnimation(0, "move", false);
  // Track time may be written directly. Apply reads it as it stands, so the final pose appears
  // without an Update in between.
  entry->trackTime = entry->animationEnd;
  EXPECT_FLOAT_EQ(entry->animationEnd, 2.f);
  EXPECT_TRUE(entry->IsComplete());
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->x, 15.f);
  EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->scaleY, 0.5f);
}

TEST(SkeletonState, ReplacingAnAnimationPutsItsPropertiesBackToSetup) {
  Skeleton skeleton(Rig());
  AnimationState state(Rig());
  state.SetAnimation(0, "move", false);
  state.Update(2.f);
  state.Apply(skeleton);
  ASSERT_FLOAT_EQ(skeleton.FindBone("hand")->x, 15.f);
  // The swing animation keys just the arm, so nothing in it would move the hand back from 15.
  // Apply has to undo what the replaced entry posed, which returns the hand to its setup 5.
  state.SetAnimation(0, "swing", false);
  state.Update(0.5f);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->x, 5.f);
  EXPECT_NEAR(ArmRotation(skeleton), 105.f, 1e-3f);

  // An entry that never posed the skeleton leaves nothing to undo: the
  // attachment set by hand survives the swap.
  skeleton.SetAttachment("eye", "closed");
  state.SetAnimation(0, "blink", false);
  // The blink entry is replaced before any Apply, so it never touched the eye. Resetting the eye
  // on its account would wipe out the attachment set by hand.
  state.SetAnimation(0, "swing", false);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.FindSlot("eye")->AttachmentName(), "closed");
}

TEST(SkeletonState, HigherTracksShowLowerOnesBeforeTheirFirstKey) {
  Skeleton skeleton(Rig());
  AnimationState state(Rig());
  state.SetAnimation(0, "swing", true);
  state.SetAnimation(1, "late", false);
  // Track 1's first key is at 1 s. Until then it writes nothing, and the arm shows track 0's 90 +
  // 15 = 105.
  state.Update(0.5f);
  state.Apply(skeleton);
  EXPECT_NEAR(ArmRotation(skeleton), 105.f, 1e-3f) << "track 1 has no key yet";
  state.Update(0.5f);
  state.Apply(skeleton);
  // Track 1 gives 90 + 45 = 135, counted from the setup pose. Added on top of track 0's 120 it
  // would have been 165.
  EXPECT_NEAR(ArmRotation(skeleton), 135.f, 1e-3f) << "track 1 overrides track 0";
  state.ClearTrack(1);
  state.Update(0.5f);
  state.Apply(skeleton);
  // At 1.5 s track 0 is on its stepped key, 90 + 30 = 120. Had the cleared track left its pose
  // behind, the arm would still read 135.
  EXPECT_NEAR(ArmRotation(skeleton), 120.f, 1e-3f);
}

TEST(SkeletonState, QueuedAnimationStartsAtTheEndOfThePreviousOne) {
  struct Case {
    bool firstLoops;
    float delay;
    float elapsed;
    const char* current;
    float trackTime;
  };
  // "late" lasts 1 s. A delay <= 0 counts from its end (of the current loop).
  const Case cases[] = {
      {false, 0.f, 0.9f, "late", 0.9f},  {false, 0.f, 1.25f, "move", 0.25f},
      {true, 0.f, 1.25f, "move", 0.25f}, {false, 0.5f, 0.75f, "move", 0.25f},
      {false, -0.5f, 0.75f, "move", 0.25f},
  };
  for (const Case& c : cases) {
    AnimationState state(Rig());
    state.SetAnimation(0, "late", c.firstLoops);
    state.AddAnimation(0, "move", false, c.delay);
    state.Update(c.elapsed);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, c.current) << "delay " << c.delay << " after " << c.elapsed;
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, c.trackTime, 1e-5f);
  }

  // On an empty track a queued animation waits for its delay.
  Skeleton skeleton(Rig());
  AnimationState state(Rig());
  state.AddAnimation(0, "late", false, 0.5f);
  state.Update(0.25f);
  state.Apply(skeleton);
  // The entry is already current while it waits, with its time held at 0 until the delay has run
  // out.
  EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.f);
  state.Update(1.5f);
  // In all 1.75 s have passed, less the 0.5 s delay. Track time runs on past the animation's
  // length of 1 s and isn't capped at the end.
  EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 1.25f);
}

TEST(SkeletonState, EventsFireOnceEachAsTheirTimeIsPassed) {
  Skeleton skeleton(Rig());
  AnimationState state(Rig());
  std::vector<std::string> fired;
  state.onEvent = [&](int track, const EventKey& e) {
    // The number is left out when it is 0, so only the beep, which carries 3, shows one, as in
    // beep3@2.
    fired.push_back(e.name + (e.intValue ? std::to_string(e.intValue) : "") + "@" + std::to_string(track));
  };
  state.SetAnimation(2, "beeps", true);
  // The steps add up to 0, 0.4, 0.6, 1.1, 1.4 and 1.6 s. An event at time 0 fires even on a first
  // step of zero length, and an event isn't repeated until the next loop passes it again.
  const std::pair<float, std::vector<std::string>> steps[] = {
      {0.f, {"start@2"}},
      {0.4f, {}},
      {0.2f, {"beep3@2"}},
      {0.5f, {"end@2", "start@2"}},  // 1.1 s: the end of the first loop and the start of the second
      {0.3f, {}},
      {0.2f, {"beep3@2"}},
  };
  for (const auto& [delta, expected] : steps) {
    fired.clear();
    state.Update(delta);
    state.Apply(skeleton);
    EXPECT_EQ(fired, expected) << "after a step of " << delta;
  }
}

TEST(SkeletonState, AnEventHandlerMayReplaceTheAnimation) {
  Skeleton skeleton(Rig());
  AnimationState state(Rig());
  // The handler runs while the state is still working through the entry's events, and it replaces
  // that very entry. The state must cope with its current entry changing under it, and the
  // replacement must still be there afterwards.
  state.onEvent = [&](int, const EventKey& e) {
    if (e.name == "end") state.SetAnimation(0, "move", false);
  };
  state.SetAnimation(0, "beeps", false);
  state.Update(1.f);
  state.Apply(skeleton);
  ASSERT_NE(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->animation->name, "move");
}

TEST(SkeletonReference, DurationOfTheNamedAnimationOrZero) {
  // Each reference has a name of its own, the skeleton data and the animation's name. The first
  // case gives the two names different values, so looking up the wrong one would find nothing. An
  // unknown animation or null data gives a length of 0 and no error.
  const AnimationReference cases[] = {
      {"arm_swing", Rig(), "swing"},
      {"blink", Rig(), "blink"},
      {"missing", Rig(), "dance"},
      {"unbound", nullptr, "swing"},
  };
  const float durations[] = {4.f, 2.f, 0.f, 0.f};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FLOAT_EQ(cases[i].Duration(), durations[i]) << cases[i].name;
    // The expected length doubles as the expected result of Find. That works while each animation
    // found here is longer than 0 s, so a case with an animation of zero length would need its own
    // flag.
    EXPECT_EQ(cases[i].Find() != nullptr, durations[i] > 0.f) << cases[i].name;
  }
}

}  // namespace
}  // namespace mk
