// The clock every backend keeps, checked frame by frame on the virtual one.
#include <cmath>

#include "AudioTestSupport.h"
#include "engine/Time.h"

namespace mk::test {
namespace {

using VirtualAudio = AudioTest;

// The expected position is frames * step in each case, for example 90 / 60 = 1.5 s at a time scale
// of 0.25.
TEST_F(VirtualAudio, PositionAdvancesWithRealFrameTimeWhateverTheTimeScale) {
  struct Case {
    float timeScale;
    double step;
    uint64_t frames;
    double expected;
  } cases[] = {
      {1, 1.0 / 60, 30, 0.5},
      {0, 1.0 / 60, 30, 0.5},  // a full-screen advert stops game time, not sound
      {0.25f, 1.0 / 60, 90, 1.5},
      {1, 1.0 / 30, 12, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " step " << c.step);
    AudioSource* src = Source();
    src->clip = AudioClip::Silent("Track", 10);
    Time::SetTimeScale(c.timeScale);
    src->Play();
    // Called on the engine directly because the cases differ in frame length.
    engine->RunFrames(c.frames, c.step);
    EXPECT_NEAR(src->time(), c.expected, 1e-5);
    ASSERT_NE(virt().Find("Track"), nullptr);
    EXPECT_NEAR(virt().Find("Track")->position, c.expected, 1e-5);
    EXPECT_TRUE(src->isPlaying());
    scene().DestroyImmediate(&src->gameObject());
    // The time scale is global and would otherwise carry over into whatever runs next.
    Time::SetTimeScale(1);
  }
}

TEST_F(VirtualAudio, NonLoopingClipEndsOnTheFrameItsLengthIsReached) {
  for (double length : {0.1, 0.11, 0.5, 1.0, 2.75}) {
    SCOPED_TRACE(testing::Message() << "length " << length);
    // The first frame at or past the end: 0.11 s is 6.6 frames, so the clip ends on frame 7.
    // Subtracting 1e-9 keeps a product that rounding left just above a whole number from costing
    // an extra frame.
    const auto lastFrame = static_cast<uint64_t>(std::ceil(length * 60 - 1e-9));
    AudioSource* src = Source();
    src->clip = AudioClip::Silent("Clip", length);
    src->Play();
    Frames(lastFrame - 1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), (lastFrame - 1) / 60.0, 1e-5);
    EXPECT_EQ(virt().Playing().size(), 1u);
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);  // a finished clip rewinds
    EXPECT_TRUE(virt().Playing().empty());
    // Nothing comes back on its own.
    Frames(120);
    EXPECT_FALSE(src->isPlaying());
    scene().DestroyImmediate(&src->gameObject());
  }
}

TEST_F(VirtualAudio, LoopingClipWrapsAndKeepsPlaying) {
  AudioSource* src = Source();
  src->clip = AudioClip::Silent("Loop", 0.5);
  src->loop = true;
  src->Play();
  // 45 frames are 0.75 s, which is one round of 0.5 s and 0.25 s of the next.
  Frames(45);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25, 1e-5);
  Frames(15);
  EXPECT_NEAR(src->time(), 0, 1e-5);  // exactly two rounds
  Frames(600);
  EXPECT_TRUE(src->isPlaying());
  // 600 frames are 20 more rounds. The tolerance is wider than above because rounding errors add
  // up over that many steps.
  EXPECT_NEAR(src->time(), 0, 1e-4);
  ASSERT_EQ(virt().Playing().size(), 1u);
  EXPECT_TRUE(virt().Playing()[0].loop);
}

TEST_F(VirtualAudio, TurningLoopOffLetsTheClipEndAtItsLength) {
  AudioSource* src = Source();
  src->clip = AudioClip::Silent("Loop", 0.5);
  src->loop = true;
  src->Play();
  Frames(40);  // 0.1666 into the second round
  src->loop = false;
  // From 0.1667 s the end at 0.5 s is 20 frames away, so after 19 the clip still plays and the
  // next frame ends it.
  Frames(19);
  EXPECT_TRUE(src->isPlaying());
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
}

// Voices are listed in the order they started, chime first and then the two clicks. Each is
// started at the player's volume times its own factor, so the first click gets 0.5 * 0.5 = 0.25.
TEST_F(VirtualAudio, OneShotsOnOnePlayerOverlapAndExpireAfterTheirLengths) {
  AudioSource* src = Source();
  src->volume = 0.5f;
  auto click = AudioClip::Silent("Click", 0.1);
  auto chime = AudioClip::Silent("Chime", 0.5);
  src->PlayOneShot(chime);
  Frames(3);
  src->PlayOneShot(click, 0.5f);
  src->PlayOneShot(click);
  ASSERT_EQ(virt().Playing().size(), 3u);
  EXPECT_TRUE(virt().Playing()[0].oneShot);
  EXPECT_FLOAT_EQ(virt().Playing()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(virt().Playing()[1].volume, 0.25f);
  // One-shots alone make the player count as playing, though it has no clip of its own.
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0);  // one-shots are not the player's clip
  Frames(6);                  // the clicks end 6 frames after they started
  ASSERT_EQ(virt().Playing().size(), 1u);
  EXPECT_EQ(virt().Playing()[0].clipName, "Chime");
  // 3 + 6 + 20 = 29 frames since the chime began, one short of its 0.5 s.
  Frames(20);  // the chime ends on frame 30
  EXPECT_TRUE(src->isPlaying());
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(virt().Playing().empty());
}

}  // namespace
}  // namespace mk::test
