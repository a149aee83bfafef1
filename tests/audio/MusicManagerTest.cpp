/*
 * Runs the music player on the virtual audio backend and checks its volume, position and callbacks
 * frame by frame. A test builds the player and, if wanted, its switch, calls the static
 * MusicManager functions, then steps frames and looks at the source and the virtual voice. A play
 * request starts the track silent and sets a watch on its position; once the position moves, the
 * watch answers the caller and the volume fades in. The frame counts assume 60 frames to a second,
 * and limits are tested a frame or two on either side.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "AudioManagerTestSupport.h"
#include "audio/MusicManager.h"

namespace mk::test {
namespace {

class MusicManagerTest : public AudioManagerTest {
 protected:
  void SetUp() override {
    AudioManagerTest::SetUp();
    Clip("Music/Theme", 2.0);
  }
  // The latency is static, so a value set by one test would otherwise carry over into the next.
  void TearDown() override { MusicManager::latency = 0; }

  // The music player with the track on it and, unless `switchOn` is empty,
  // the music switch in that state; after its first frame.
  MusicManager* Music(std::optional<bool> switchOn, bool withClip = true) {
    // Created inactive so that the clip and the switch are in place before the manager starts;
    // SetActive(true) below sets it going. Without a switch `musicSwitch` stays null, and such a
    // test must not use it.
    GameObject* o = Create("Music", nullptr, false);
    source = o->AddComponent<AudioSource>();
    if (withClip) source->clip = AudioClip::Load("Resources/Music/Theme.wav");
    auto* m = o->AddComponent<MusicManager>();
    if (switchOn) m->musicToggle = musicSwitch = PersistentSwitch("MusicSwitch", *switchOn);
    o->SetActive(true);
    Frames(1);
    return m;
  }
  // The loader's call, 1 s after the data is loaded.
  void PlayAsTheLoaderDoes() {
    // The second argument is the position to start from and the last one the delay in seconds;
    // here both are zero.
    MusicManager::Play([this](bool ok) { outcomes.push_back(ok); }, 0, true, 0.5f, 0);
  }
  // Looked up anew on each call, since the voice comes and goes; null when the track has no voice.
  const VirtualVoice* Voice() const { return Audio::Virtual()->Find("Theme"); }

  AudioSource* source = nullptr;
  UIToggle* musicSwitch = nullptr;
  std::vector<bool> outcomes;
};

TEST_F(MusicManagerTest, TheTrackStartsSilentAndFadesInOnceItReallyPlays) {
  Music(true);
  PlayAsTheLoaderDoes();
  ASSERT_NE(Voice(), nullptr);
  EXPECT_TRUE(Voice()->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.f);
  EXPECT_TRUE(outcomes.empty()) << "not before the position has moved";
  Frames(1);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // 28 of the fade's 30 frames: nearly full, but not there yet.
  Frames(28);
  EXPECT_GT(source->volume, 0.5f);
  EXPECT_LT(source->volume, 0.75f);
  Frames(2);
  EXPECT_FLOAT_EQ(source->volume, 0.75f) << "0.5 s after the start";
  // 150 frames are 2.5 s, longer than the 2 s clip, so a track that did not loop would be over by
  // now.
  Frames(150);
  EXPECT_NE(Voice(), nullptr) << "the track loops";
}

TEST_F(MusicManagerTest, TheSwitchFadesOutWhileTheTrackRunsAndFadesBackIn) {
  Music(true);
  PlayAsTheLoaderDoes();
  Frames(40);
  musicSwitch->SetIsOn(false);
  // The 0.5 s fade takes 30 frames: still audible after 29, silent after 31.
  Frames(29);
  EXPECT_GT(source->volume, 0.f);
  Frames(2);
  EXPECT_FLOAT_EQ(source->volume, 0.f) << "0.5 s to silence";
  ASSERT_NE(Voice(), nullptr);
  double position = Voice()->position;
  Frames(1);
  EXPECT_GT(Voice()->position, position) << "still running, silently";
  musicSwitch->SetIsOn(true);
  // Eight frames are 0.133 s, just past the 0.125 s that fading back in takes.
  Frames(8);
  EXPECT_FLOAT_EQ(source->volume, 0.75f) << "0.125 s back";
}

TEST_F(MusicManagerTest, MusicOffAtStartStartsWhenSwitchedOn) {
  Music(false);
  PlayAsTheLoaderDoes();
  // With music off this must neither start the track nor leave a two-second fade behind: once
  // switched on, the music is at full volume within 10 frames.
  MusicManager::UnPause(2);  // a level starts
  Frames(60);
  EXPECT_EQ(Voice(), nullptr) << "off: nothing plays";
  EXPECT_TRUE(outcomes.empty());
  musicSwitch->SetIsOn(true);
  ASSERT_NE(Voice(), nullptr);
  Frames(10);
  EXPECT_FLOAT_EQ(source->volume, 0.75f);
  EXPECT_EQ(outcomes, std::vector<bool>{true}) << "the loader's call is answered once the track plays";
}

TEST_F(MusicManagerTest, LevelStartsDipTheVolumeAndPauseHoldsThePosition) {
  Music(true);
  PlayAsTheLoaderDoes();
  Frames(40);
  MusicManager::UnPause(2);
  EXPECT_FLOAT_EQ(source->volume, 0.f);
  // Halfway through the 2 s fade; an even rise would stand at 0.375.
  Frames(60);
  EXPECT_GT(source->volume, 0.3f);
  EXPECT_LT(source->volume, 0.75f);
  Frames(61);
  EXPECT_FLOAT_EQ(source->volume, 0.75f) << "2 s to full";

  MusicManager::Pause();
  // Copied as a number, so that it can be compared with the voice's position 30 frames later.
  double position = Voice()->position;
  Frames(30);
  EXPECT_TRUE(Voice()->paused);
  EXPECT_DOUBLE_EQ(Voice()->position, position);
  MusicManager::UnPause(0);
  EXPECT_FALSE(Voice()->paused);
  EXPECT_FLOAT_EQ(source->volume, 0.75f) << "no dip without a fade time";

  engine->SendApplicationPause(true);
  Frames(30);
  EXPECT_TRUE(Voice()->paused) << "silent in the background";
  engine->SendApplicationPause(false);
  EXPECT_FALSE(Voice()->paused);

  musicSwitch->SetIsOn(false);
  // Lets the 0.5 s fade-out finish first, so a volume above zero afterwards could only come from
  // the calls below.
  Frames(31);
  MusicManager::Pause();
  MusicManager::UnPause(2);
  EXPECT_FALSE(Voice()->paused);
  EXPECT_FLOAT_EQ(source->volume, 0.f) << "with music off both do nothing";
}

// Both requests come before a frame has passed, so the first watch has had no chance to answer.
// The second takes its place, and the first callback is dropped rather than called with false.
TEST_F(MusicManagerTest, ASecondPlayReplacesTheWatchAndOnlyItsCallerHears) {
  Music(true);
  std::vector<int> heard;
  MusicManager::Play([&](bool) { heard.push_back(1); }, 0, true, 0.5f, 0);
  MusicManager::Play([&](bool) { heard.push_back(2); }, 0, true, 0.5f, 0);
  Frames(10);
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(MusicManagerTest, AWatchThatSeesNoPlaybackGivesUpAfterFiveSeconds) {
  struct Case {
    const char* what;
    bool withClip;
    float latency;
    const char* line;
  } cases[] = {
      {"a player without a track never plays", false, 0, "Play Music failed!"},
      {"a position that never passes the latency", true, 10, "Play Music -> wait latency failed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine, with outcomes and logs emptied, lets each case count its own single callback
    // and warning.
    Restart();
    outcomes.clear();
    logs.Clear();
    // The clip lasts 2 s and the watch gives up after 5, so a latency of 10 stays out of reach. It
    // has to be set before the play request.
    MusicManager::latency = c.latency;
    Music(true, c.withClip);
    PlayAsTheLoaderDoes();
    // Five seconds are 300 frames: no answer after 299, a failure by 302.
    Frames(299);
    EXPECT_TRUE(outcomes.empty());
    Frames(3);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(logs.Count(c.line, log::Level::Warning), 1);
    EXPECT_FLOAT_EQ(source->volume, 0.f) << "left silent, not stopped";
  }
}

TEST_F(MusicManagerTest, WithoutASwitchOnlyADelayedPlayStartsTheTrack) {
  Music(std::nullopt);
  EXPECT_TRUE(MusicManager::IsOn());
  PlayAsTheLoaderDoes();
  Frames(10);
  EXPECT_EQ(Voice(), nullptr);

  // A delayed start plays from `time` after that much real time, whatever the switch says.
  MusicManager::Play([this](bool ok) { outcomes.push_back(ok); }, 0.5f, true, 0.5f, 1.f);
  // The one-second delay is 60 frames, so there is no voice after 59 and one after 61.
  Frames(59);
  EXPECT_EQ(Voice(), nullptr);
  Frames(2);
  ASSERT_NE(Voice(), nullptr);
  EXPECT_GE(Voice()->position, 0.5);
  Frames(60);
  // A single answer for two requests: the delayed call took over from the first one, which got no
  // track and no callback.
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(source->volume, 0.f) << "without a switch the watch does not fade in";
}

TEST_F(MusicManagerTest, ADelayedStartSurvivesAFlipOfTheSwitchAndALaterPlayReplacesIt) {
  Music(true);
  MusicManager::Play([this](bool ok) { outcomes.push_back(ok); }, 0, true, 0.5f, 1.f);
  // The switch is flipped at frame 20, well inside the delay. Frame 70 is past the 60 that the
  // delay takes, so the flip has not cancelled the start.
  Frames(20);
  musicSwitch->SetIsOn(false);
  musicSwitch->SetIsOn(true);
  Frames(50);
  ASSERT_NE(Voice(), nullptr) << "started 1 s after the call";
  Frames(5);
  EXPECT_EQ(outcomes, std::vector<bool>{true});

  MusicManager::Play([this](bool ok) { outcomes.push_back(ok); }, 0, true, 0.5f, 1.f);
  PlayAsTheLoaderDoes();
  // Long enough for the delayed start to have come due as well; had it survived, there would be a
  // third outcome.
  Frames(120);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true})) << "the delayed call was replaced";
}

}  // namespace
}  // namespace mk::test
