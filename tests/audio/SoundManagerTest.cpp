/*
 * Drives the sound manager through its static calls and counts the voices on the virtual backend.
 * One-shots from Play may overlap, while a step sound from PlayBattle holds its name until it is
 * stopped or its clip is over, and a further request for that name is dropped meanwhile. Both draw
 * on a limited set of players and obey the sound switch. Tests write their clips first, then build
 * the manager, which preloads them at start unless told not to.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AudioManagerTestSupport.h"
#include "TraceCapture.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "engine/Time.h"

namespace mk::test {
namespace {

class SoundManagerTest : public AudioManagerTest {
 protected:
  void SetUp() override {
    AudioManagerTest::SetUp();
    // At 60 frames a second 0.51 s is 30.6 frames: a sound of this length is still playing after
    // 30 frames and over after 31. The tests below count on that edge.
    Clip("Sounds/Button", 0.51);
    Clip("Sounds/sfx_click", 0.2);
    Clip("Sounds/GamePlay/tick", 0.51);
    Clip("Sounds/GamePlay/may_say", 1.0);
  }

  // The manager as the scene configures it, after its first frame.
  SoundManager* Manager(std::function<void(SoundManager&)> configure = {}) {
    // Inactive until `configure` has run, so the manager starts with the switch, player count and
    // preload setting the test chose. `configure` comes after the default intro and may replace
    // it.
    GameObject* o = Create("SoundManager", nullptr, false);
    auto* m = o->AddComponent<SoundManager>();
    m->soundIntro = "";
    if (configure) configure(*m);
    o->SetActive(true);
    Frames(1);
    // Start-up lines (the missing switch) are not what these tests look at.
    logs.Clear();
    return m;
  }
  // `n` frames, calling `each` before every one (what a level does with its step sounds).
  void Each(int n, const std::function<void()>& each) {
    for (int i = 0; i < n; ++i) {
      each();
      Frames(1);
    }
  }
};

TEST_F(SoundManagerTest, AStepSoundStillPlayingIsNotStartedAgain) {
  Manager();
  SoundManager::PlayBattle("may_say", true);
  SoundManager::PlayBattle("may_say", true);
  // Two seconds, twice the length of may_say, so only a loop is still heard.
  Frames(120);
  EXPECT_EQ(Voices("may_say"), 1) << "one loop, running past its clip's length";
  SoundManager::StopBattle("may_say");
  EXPECT_EQ(Voices("may_say"), 0);
  EXPECT_FALSE(SoundManager::IsPlaying("may_say"));
  // Stopping a name already stopped, or one not started, is harmless and, as the end of the test
  // checks, logs nothing.
  SoundManager::StopBattle("may_say");
  SoundManager::StopBattle("never_started");

  // A sound that plays once holds its name for its clip's length (0.51 s:
  // 30 frames), in real time: an advert's time scale of 0 does not hold it longer.
  Time::SetTimeScale(0);
  // Thirty requests in thirty frames, and only the first one starts a voice.
  Each(30, [] { SoundManager::PlayBattle("tick", false); });
  EXPECT_EQ(Voices("tick"), 1);
  EXPECT_TRUE(SoundManager::IsPlaying("tick"));
  Frames(1);
  EXPECT_FALSE(SoundManager::IsPlaying("tick"));
  EXPECT_EQ(Voices("tick"), 0);
  SoundManager::PlayBattle("tick", false);
  EXPECT_EQ(Voices("tick"), 1) << "free to start again";
  // The time scale is global, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
  EXPECT_EQ(logs.lines().size(), 0u);
}

TEST_F(SoundManagerTest, TheTraceTellsEachStartDroppedRequestAndStopByName) {
  Manager();
  TraceCapture trace;
  SoundManager::Play("Button");
  SoundManager::PlayBattle("may_say", true);
  SoundManager::PlayBattle("may_say", true);
  SoundManager::PlayBattle("tick", false);
  SoundManager::StopBattle("may_say");
  SoundManager::StopBattle("never_started");
  SoundManager::StopBattle();
  std::vector<std::pair<std::string, std::string>> got;
  for (auto& l : trace.OfType("sound")) got.emplace_back(l["op"], l["name"]);
  // A dropped request is traced as busy, and a stop is traced even for a name that was not
  // playing. The final StopBattle() without a name reports only tick: may_say was stopped before,
  // and the Button one-shot is not a step sound.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"play", "Button"}, {"loop", "may_say"}, {"busy", "may_say"},      {"play", "tick"},
      {"stop", "may_say"}, {"stop", "never_started"}, {"stop", "tick"}};
  EXPECT_EQ(got, want);
}

// The first tick starts at frame 0 and would end at frame 31. Its successor starts at frame 15, so
// at frame 35 the old timer has run out while the new sound is only 20 frames old. A timer tied to
// the name alone would free it too early.
TEST_F(SoundManagerTest, ANameStoppedAndStartedAgainOutlivesTheOldSoundsTimer) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "started again as a loop" : "started again once");
    Restart();
    Manager();
    SoundManager::PlayBattle("tick", false);
    Frames(15);
    SoundManager::StopBattle("tick");
    SoundManager::PlayBattle("tick", loop);
    Frames(20);  // the first sound's 0.51 s are over
    EXPECT_TRUE(SoundManager::IsPlaying("tick"));
    EXPECT_EQ(Voices("tick"), 1);
    SoundManager::PlayBattle("tick", loop);
    EXPECT_EQ(Voices("tick"), 1) << "still the one playing";
    // 20 + 11 frames make 31 for the second sound: played once it is over, as a loop it goes on.
    Frames(11);  // the second one's 0.51 s are over
    EXPECT_EQ(SoundManager::IsPlaying("tick"), loop);
    EXPECT_EQ(Voices("tick"), loop ? 1 : 0);
    SoundManager::StopBattle();
  }
}

TEST_F(SoundManagerTest, TheSoundSwitchSilencesEverythingAndClicksWhenTurnedOn) {
  Toggle* sound = Switch("Sound", true);
  Manager([&](SoundManager& m) { m.soundToggle = sound; });
  SoundManager::PlayBattle("may_say", true);
  SoundManager::PlayBattle("tick", false);
  ASSERT_EQ(Voices("may_say"), 1);

  // SetIsOn notifies the manager, unlike the quiet setter used to build the switch. The checks
  // follow without a frame in between, so the stop must happen inside the call.
  sound->SetIsOn(false);
  EXPECT_EQ(Voices("may_say"), 0) << "step sounds stop at once";
  EXPECT_EQ(Voices("tick"), 0);
  SoundManager::Play("Button");
  SoundManager::PlayBattle("may_say", true);
  // With sound on an unknown name logs a warning; with sound off the request must end before the
  // lookup.
  SoundManager::Play("no_such_sound");
  Frames(1);
  EXPECT_TRUE(Audio::Virtual()->Playing().empty());
  EXPECT_EQ(logs.lines().size(), 0u) << "silence, not a warning";

  sound->SetIsOn(true);
  EXPECT_EQ(Voices("sfx_click"), 1);
  // The name was released when the switch went off, so the loop can start anew.
  SoundManager::PlayBattle("may_say", true);
  EXPECT_EQ(Voices("may_say"), 1);
}

TEST_F(SoundManagerTest, TheIntroPlaysAtStartOnlyWithSoundAndMusicOn) {
  Clip("Sounds/sfx_intro", 1.0);
  struct Case {
    bool soundOn, musicOn, intro;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << ", music " << c.musicOn);
    Restart();
    Toggle* sound = Switch("Sound", c.soundOn);
    UIToggle* music = PersistentSwitch("MusicSwitch", c.musicOn);
    // The music manager and its switch must exist before the sound manager's first frame, which
    // Manager() runs, because the intro is decided there.
    Create("Music")->AddComponent<MusicManager>()->musicToggle = music;
    Manager([&](SoundManager& m) {
      m.soundToggle = sound;
      m.soundIntro = "sfx_intro";
    });
    EXPECT_EQ(Voices("sfx_intro"), c.intro ? 1 : 0);
  }
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedOncePerNameAndTheGameGoesOn) {
  // A file outside the sound folder is not a sound, whatever the name says.
  Clip("Secret", 0.2);
  Manager();
  // Each name is asked for three times over three frames, through both Play and PlayBattle, yet
  // must give one warning.
  for (int i = 0; i < 3; ++i) {
    SoundManager::Play("Nope");
    SoundManager::PlayBattle("Gone", true);
    SoundManager::Play("../Secret");
    Frames(1);
  }
  for (const char* name : {"[Nope]", "[Gone]", "[../Secret]"})
    EXPECT_EQ(
        logs.Count(std::string("[SoundManager]  There is no sound file with the name ") + name, log::Level::Warning), 1)
        << name;
  EXPECT_TRUE(Audio::Virtual()->Playing().empty());
  SoundManager::PlayBattle("tick", false);
  EXPECT_EQ(Voices("tick"), 1);
}

TEST_F(SoundManagerTest, WithEveryPlayerBusyOneShotsStillSoundButNewStepSoundsDoNot) {
  // Two players only: two Buttons take them both, and the third needs an object of its own.
  SoundManager* m = Manager([](SoundManager& s) { s.soundObjTempList = 2; });
  for (int i = 0; i < 3; ++i) SoundManager::Play("Button");
  EXPECT_EQ(Voices("Button"), 3);
  GameObject* root = &m->gameObject();
  ASSERT_NE(root->transform().Find("TempAudio - Button"), nullptr) << "the third on a throw-away player";
  SoundManager::PlayBattle("tick", false);
  EXPECT_EQ(Voices("tick"), 0);
  // The refused step sound must not hold its name, or it could not start once a player is free.
  EXPECT_FALSE(SoundManager::IsPlaying("tick"));
  // One frame beyond the 31 that a 0.51 s clip needs, which leaves time for the throw-away player
  // to be removed.
  Frames(32);
  EXPECT_EQ(root->transform().Find("TempAudio - Button"), nullptr) << "gone after its clip";
  // Only the two regular players are left under the manager.
  EXPECT_EQ(root->children().size(), 2u);
  SoundManager::PlayBattle("tick", false);
  EXPECT_EQ(Voices("tick"), 1);
}

TEST_F(SoundManagerTest, PreloadingTakesTheSubFoldersAndTheFirstClipOfANameWins) {
  Clip("Sounds/GamePlay/whoosh", 0.3);
  Clip("Sounds/GamePlay/Button", 2.0);  // a second clip named Button
  Manager();
  SoundManager::Play("whoosh");  // a one-shot of a step sound's folder, as the tools play
  EXPECT_EQ(Voices("whoosh"), 1);
  SoundManager::PlayBattle("Button", false);
  ASSERT_NE(Audio::Virtual()->Find("Button"), nullptr);
  // PlayBattle would look in GamePlay, where Button lasts 2 s; getting 0.51 s shows that the clip
  // preloaded first from Sounds is used for the name.
  EXPECT_DOUBLE_EQ(Audio::Virtual()->Find("Button")->clip->length(), 0.51);
  SoundManager::LoadAllSounds("Nowhere");
  EXPECT_EQ(logs.Count("[LoadAllSounds] Nowhere is not correct!?", log::Level::Error), 1);
  SoundManager::LoadAllSounds("../Sounds");
  EXPECT_EQ(logs.Count("[LoadAllSounds] ../Sounds is not correct!?", log::Level::Error), 1);

  Restart();
  Manager([](SoundManager& s) { s.loadAllSoundsAtStart = false; });
  SoundManager::Play("whoosh");
  EXPECT_EQ(Voices("whoosh"), 0) << "without preloading a one-shot is looked for in Sounds only";
  // The step-sound call looks in GamePlay itself, so it finds the clip without preloading and
  // despite the miss just before.
  SoundManager::PlayBattle("whoosh", false);
  EXPECT_EQ(Voices("whoosh"), 1);
}

TEST_F(SoundManagerTest, InTheBackgroundStepSoundsWaitWithTheirTimers) {
  Manager();
  SoundManager::PlayBattle("tick", false);
  SoundManager::PlayBattle("may_say", true);
  Frames(10);
  engine->SendApplicationPause(true);
  // Sixty frames in the background are far more than the 21 that tick has left, so a timer that
  // kept running would free the name here.
  Frames(60);
  ASSERT_NE(Audio::Virtual()->Find("tick"), nullptr);
  EXPECT_TRUE(Audio::Virtual()->Find("tick")->paused);
  EXPECT_TRUE(Audio::Virtual()->Find("may_say")->paused);
  EXPECT_TRUE(SoundManager::IsPlaying("tick"));
  engine->SendApplicationPause(false);
  EXPECT_FALSE(Audio::Virtual()->Find("may_say")->paused);
  Frames(20);
  EXPECT_TRUE(SoundManager::IsPlaying("tick")) << "10 + 20 of its 31 frames played";
  Frames(1);
  EXPECT_FALSE(SoundManager::IsPlaying("tick"));
  EXPECT_TRUE(SoundManager::IsPlaying("may_say"));
}

// No manager is built here, so the static calls have no instance to work on; they must return
// quietly, without a voice or a log line.
TEST_F(SoundManagerTest, WithoutAManagerEverythingIsSilent) {
  SoundManager::Play("Button");
  SoundManager::PlayBattle("tick", true);
  SoundManager::StopBattle("tick");
  SoundManager::StopBattle();
  EXPECT_FALSE(SoundManager::IsPlaying("tick"));
  EXPECT_TRUE(Audio::Virtual()->Playing().empty());
  EXPECT_EQ(logs.lines().size(), 0u);
}

}  // namespace
}  // namespace mk::test
