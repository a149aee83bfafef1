// The SDL_mixer backend on SDL's dummy device: it keeps the same clock as
// the virtual one, and the mixer follows what the players do.
#include <SDL_mixer.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/Resources.h"

namespace mk::test {
namespace {

// Derives from EngineTest rather than AudioTest, whose SetUp would choose the virtual backend.
class SdlMixer : public EngineTest {
 protected:
  void SetUp() override {
    // Has to be set before Init, because SDL reads the driver name when it opens its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Init(false);
    if (Audio::Virtual()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  void TearDown() override {
    // The engine goes first, so that its players are torn down while the backend they play on
    // still exists.
    engine.reset();
    Audio::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
  }
  AudioSource* Source(const char* name = "Player") { return Create(name)->AddComponent<AudioSource>(); }
};

TEST_F(SdlMixer, OpensTheDeviceAndStreamsMusicWithTheSameClock) {
  EXPECT_EQ(Audio::Backend().Name(), "SDL_mixer");
  EXPECT_TRUE(logs.Contains("[Audio] SDL_mixer on dummy"));
  AudioSource* music = Source("Music");
  music->clip = Resources::Load<AudioClip>("Music/Theme");
  ASSERT_NE(music->clip, nullptr);
  music->loop = true;
  music->volume = 0;
  music->Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  Frames(30);
  EXPECT_NEAR(music->time(), 0.5, 1e-5);
  music->volume = 0.75f;
  Frames(1);
  // An argument of -1 only queries the volume. SDL_mixer's full volume is 128, and 0.75 * 128 =
  // 96.
  EXPECT_EQ(Mix_VolumeMusic(-1), 96);
  // Starting 0.1 s before the end, 12 frames or 0.2 s lead over the wrap to 0.1 s into the next
  // round.
  music->SetTime(music->clip->length() - 0.1);
  Frames(12);  // wraps past the end
  EXPECT_NEAR(music->time(), 0.1, 1e-4);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  music->Pause();
  // SDL_mixer still counts paused music as playing, so the pause is read through its own query.
  EXPECT_EQ(Mix_PausedMusic(), 1);
  music->UnPause();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  music->loop = false;  // restarts the stream at the same position
  Frames(1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_NEAR(music->time(), 0.1 + 1 / 60.0, 1e-4);
  music->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlMixer, EffectsPlayOnChannelsAndLoopWholeAfterAStartPartWay) {
  AudioSource* ui = Source("UI");
  auto button = Resources::Load<AudioClip>("Sounds/Button");
  auto hint = Resources::Load<AudioClip>("Sounds/Hint");
  ASSERT_TRUE(button && hint);
  ui->PlayOneShot(button);
  ui->PlayOneShot(hint, 0.5f);
  // Channel -1 asks for the number of channels in use, here one for each one-shot.
  EXPECT_EQ(Mix_Playing(-1), 2);
  ui->Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);

  AudioSource* step = Source("Step");
  step->clip = hint;
  step->loop = true;
  step->SetTime(hint->length() - 0.1);
  step->Play();  // the tail first, then whole rounds
  EXPECT_EQ(Mix_Playing(-1), 1);
  const double round = hint->length();
  Frames(12);
  EXPECT_TRUE(step->isPlaying());
  EXPECT_NEAR(step->time(), 0.1, 1e-4);
  // Still one channel after the 0.1 s tail has run out: the whole rounds take over from the tail
  // instead of sounding beside it.
  EXPECT_EQ(Mix_Playing(-1), 1);
  step->Pause();
  EXPECT_FALSE(step->isPlaying());
  step->UnPause();
  step->SetTime(round / 2);
  // A jump must replace the sound on its channel and not add a second one.
  EXPECT_EQ(Mix_Playing(-1), 1);
  step->gameObject().SetActive(false);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// SDL_mixer has a single music stream. The first player takes it and the second gets an ordinary
// channel, yet both keep the same clock.
TEST_F(SdlMixer, ASecondStreamedClipFallsBackToAChannel) {
  ScratchContent content;
  content.Copy("Resources/Music/Theme.ogg", "Resources/Music/A.ogg");
  content.Copy("Resources/Music/Theme.ogg", "Resources/Music/B.ogg");
  AudioSource* a = Source("A");
  AudioSource* b = Source("B");
  a->clip = Resources::Load<AudioClip>("Music/A");
  b->clip = Resources::Load<AudioClip>("Music/B");
  a->Play();
  b->Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
  Frames(6);
  EXPECT_NEAR(a->time(), 0.1, 1e-5);
  EXPECT_NEAR(b->time(), 0.1, 1e-5);
  a->Stop();
  b->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// Headless mode takes the virtual backend without a log line even though the dummy driver would
// work; a driver that cannot be opened leads to the same backend and is logged.
TEST(AudioBackendChoice, HeadlessOrNoDeviceGivesTheVirtualBackend) {
  struct Case {
    const char* driver;
    bool headless;
    const char* line;  // expected log line, if any
  } cases[] = {
      {"dummy", true, nullptr},
      {"no-such-driver", false, "[Audio] no audio device ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    // A new capture for each case, made before Init, so that lines from the case before are not
    // counted.
    log::Capture logs;
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    Audio::Init(c.headless);
    EXPECT_NE(Audio::Virtual(), nullptr);
    EXPECT_EQ(Audio::Backend().Name(), "virtual");
    if (c.line) EXPECT_TRUE(logs.Contains(c.line));
    else EXPECT_TRUE(logs.lines().empty());
    Audio::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace mk::test
