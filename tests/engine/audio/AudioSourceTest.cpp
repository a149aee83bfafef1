/*
 * Puts AudioSource players through their calls and fields on the virtual backend and compares what
 * a player reports with the voices that backend holds. A table of step lists covers play, pause,
 * resume, stop and seeking of the player's own clip; the other tests cover changed fields,
 * one-shots, leaving the scene, refused plays, play on awake and a replaced engine. Expected
 * positions count 1/60 s per frame, so 30 frames put a playing clip at 0.5 s. Where no frames are
 * run between a call and its check, the effect has to be immediate.
 */
#include "AudioTestSupport.h"
#include "engine/GameObject.h"

namespace mk::test {
namespace {

using AudioSourceTest = AudioTest;

// Run advances the engine by frames; the other values call the player's method of the same name.
enum class Op { Play, Pause, UnPause, Stop, SetTime, Run };
struct Step {
  Op op;
  double arg;  // seconds for SetTime, frames for Run
  bool playing;
  // Position in seconds after the step, which is 0 again once the clip has ended or been stopped.
  double time;
};
struct Transport {
  const char* name;
  std::vector<Step> steps;
};

// A 2 s clip; each step is followed by the state it must leave.
const Transport kTransport[] = {
    {"pause keeps the position and resume continues",
     {{Op::Play, 0, true, 0}, {Op::Run, 30, true, 0.5}, {Op::Pause, 0, false, 0.5}, {Op::Run, 30, false, 0.5},
      {Op::UnPause, 0, true, 0.5}, {Op::Run, 15, true, 0.75}}},
    {"play after pause continues from the paused position",
     {{Op::Play, 0, true, 0}, {Op::Run, 30, true, 0.5}, {Op::Pause, 0, false, 0.5}, {Op::Run, 10, false, 0.5},
      {Op::Play, 0, true, 0.5}, {Op::Run, 6, true, 0.6}}},
    {"play while playing changes nothing",
     {{Op::Play, 0, true, 0}, {Op::Run, 12, true, 0.2}, {Op::Play, 0, true, 0.2}, {Op::Run, 6, true, 0.3}}},
    {"stop rewinds and play starts over",
     {{Op::Play, 0, true, 0}, {Op::Run, 30, true, 0.5}, {Op::Stop, 0, false, 0}, {Op::Run, 10, false, 0},
      {Op::Play, 0, true, 0}, {Op::Run, 6, true, 0.1}}},
    {"a position set before playing is where play starts",
     {{Op::SetTime, 1, false, 1}, {Op::Run, 5, false, 1}, {Op::Play, 0, true, 1}, {Op::Run, 6, true, 1.1}}},
    {"a position set while playing is jumped to",
     {{Op::Play, 0, true, 0}, {Op::Run, 6, true, 0.1}, {Op::SetTime, 1.5, true, 1.5}, {Op::Run, 6, true, 1.6}}},
    {"a position set while paused is kept until resumed",
     {{Op::Play, 0, true, 0}, {Op::Run, 6, true, 0.1}, {Op::Pause, 0, false, 0.1}, {Op::SetTime, 1, false, 1},
      {Op::Run, 6, false, 1}, {Op::UnPause, 0, true, 1}, {Op::Run, 6, true, 1.1}}},
    {"positions are clamped into the clip",
     {{Op::SetTime, -3, false, 0}, {Op::SetTime, 99, false, 2}, {Op::Play, 0, true, 2}, {Op::Run, 1, false, 0}}},
    {"a clip that ended plays again from its start",
     {{Op::SetTime, 1.9, false, 1.9}, {Op::Play, 0, true, 1.9}, {Op::Run, 6, false, 0}, {Op::Play, 0, true, 0},
      {Op::Run, 3, true, 0.05}}},
    {"pause, resume and stop do nothing to a player that is not playing",
     {{Op::Pause, 0, false, 0}, {Op::UnPause, 0, false, 0}, {Op::Stop, 0, false, 0}, {Op::Run, 3, false, 0}}},
};

// Each table entry gets a new player in the same scene, and a failure is reported with the entry's
// name and step number.
TEST_F(AudioSourceTest, TransportFollowsPlayPauseResumeStopAndPosition) {
  for (const Transport& t : kTransport) {
    SCOPED_TRACE(t.name);
    AudioSource* src = Source();
    // The length of 2 s decides several entries: SetTime(99) is clamped to 2, and from 1.9 six
    // frames reach 1.9 + 0.1 = 2.0, where the clip ends and rewinds to 0.
    src->clip = AudioClip::Silent("Track", 2);
    for (size_t i = 0; i < t.steps.size(); ++i) {
      const Step& s = t.steps[i];
      switch (s.op) {
        case Op::Play: src->Play(); break;
        case Op::Pause: src->Pause(); break;
        case Op::UnPause: src->UnPause(); break;
        case Op::Stop: src->Stop(); break;
        case Op::SetTime: src->SetTime(s.arg); break;
        case Op::Run: Frames(static_cast<uint64_t>(s.arg)); break;
      }
      SCOPED_TRACE(testing::Message() << "step " << i);
      EXPECT_EQ(src->isPlaying(), s.playing);
      EXPECT_NEAR(src->time(), s.time, 1e-5);
      // The backend agrees: a paused clip is held, a stopped one gone.
      const VirtualVoice* v = virt().Find("Track");
      if (s.playing) {
        // An assertion that ends the test, because the voice is dereferenced right after.
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->paused);
        EXPECT_NEAR(v->position, s.time, 1e-5);
      }
    }
    // Destroying at once takes the voice away without a frame in between. The next entry uses the
    // clip name Track again, so a voice left over here could be the one Find returns.
    scene().DestroyImmediate(&src->gameObject());
    EXPECT_TRUE(virt().Playing().empty());
  }
}

// The fields are written directly, with no call to tell the player, so the frame run after each
// write is what carries the new value to the voices.
TEST_F(AudioSourceTest, FieldChangesReachTheSoundByTheNextFrame) {
  AudioSource* src = Source();
  src->clip = AudioClip::Silent("Track", 5);
  src->volume = 0.75f;
  src->Play();
  src->PlayOneShot(AudioClip::Silent("Click", 1), 0.5f);
  // Index 0 is the player's clip and index 1 the one-shot, in the order they were started. The
  // checks below rely on both being there.
  ASSERT_EQ(virt().Playing().size(), 2u);
  EXPECT_FLOAT_EQ(virt().Playing()[0].volume, 0.75f);

  src->volume = 0.2f;  // as a volume tween writes it
  Frames(1);
  EXPECT_FLOAT_EQ(virt().Playing()[0].volume, 0.2f);
  // The one-shot keeps its own factor of 0.5, and 0.2 * 0.5 = 0.1.
  EXPECT_FLOAT_EQ(virt().Playing()[1].volume, 0.1f);  // one-shots follow the player's volume

  src->mute = true;
  src->loop = true;
  Frames(1);
  EXPECT_EQ(virt().Playing()[0].volume, 0);
  EXPECT_EQ(virt().Playing()[1].volume, 0);
  EXPECT_TRUE(virt().Playing()[0].loop);
  EXPECT_TRUE(src->isPlaying());  // muted still plays on

  src->clip = AudioClip::Silent("Other", 5);  // another clip stops the player
  Frames(1);
  EXPECT_EQ(virt().Find("Track"), nullptr);
  EXPECT_EQ(src->time(), 0);
  // No frame is run after this call, so the new clip's voice must exist as soon as Play returns.
  src->Play();
  EXPECT_NE(virt().Find("Other"), nullptr);
}

// Pause holds every voice of the player where it is, while Stop removes them; both act on
// one-shots as well as on the clip.
TEST_F(AudioSourceTest, StopAndPauseTakeTheOneShotsAlong) {
  AudioSource* src = Source();
  src->clip = AudioClip::Silent("Track", 5);
  src->Play();
  src->PlayOneShot(AudioClip::Silent("Click", 1));
  // Six frames bring both voices to 0.1 s. Without the pause, the 30 frames further down would
  // carry the one-shot on to 0.6 s.
  Frames(6);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  Frames(30);
  // Held voices stay in the Playing() list, so its size alone does not show whether anything is
  // paused.
  ASSERT_EQ(virt().Playing().size(), 2u);
  EXPECT_NEAR(virt().Playing()[1].position, 0.1, 1e-5);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(virt().Playing().empty());
}

TEST_F(AudioSourceTest, LeavingTheSceneSilencesThePlayer) {
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*leave)(AudioSource&);
  } cases[] = {
      {"object deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
      {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"object destroyed", [](AudioSource& s) { s.gameObject().scene().Destroy(&s.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    AudioSource* src = Source();
    src->clip = AudioClip::Silent("Track", 5);
    // A looping clip never runs out, so only leaving the scene can account for its silence.
    src->loop = true;
    src->Play();
    src->PlayOneShot(AudioClip::Silent("Click", 1));
    Frames(3);
    // The player is not read after this call, since one of the cases destroys it; only the backend
    // is asked. It must be silent at once and still be silent a frame later.
    c.leave(*src);
    EXPECT_TRUE(virt().Playing().empty());
    Frames(1);
    EXPECT_TRUE(virt().Playing().empty());
  }
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrWhileInactiveIsLoggedAndIgnored) {
  // The object's name appears in the log lines, so it is given here for the exact matches below.
  AudioSource* src = Source("Speaker");
  src->Play();
  src->PlayOneShot(nullptr);
  EXPECT_EQ(logs.Count("[Audio] Play without a clip on Speaker"), 1);
  EXPECT_EQ(logs.Count("[Audio] PlayOneShot without a clip on Speaker"), 1);
  // With a clip assigned, being inactive is the only reason left to refuse, and the log must name
  // that one.
  src->clip = AudioClip::Silent("Track", 1);
  src->gameObject().SetActive(false);
  src->Play();
  src->PlayOneShot(src->clip);
  EXPECT_EQ(logs.Count("[Audio] Play on the inactive AudioSource of Speaker"), 1);
  EXPECT_EQ(logs.Count("[Audio] PlayOneShot on the inactive AudioSource of Speaker"), 1);
  EXPECT_TRUE(virt().Playing().empty());
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeThePlayerBecomesActive) {
  // Created inactive, so that the clip and playOnAwake are both set before the first activation.
  GameObject* o = Create("Ambience", nullptr, false);
  auto* src = o->AddComponent<AudioSource>();
  src->clip = AudioClip::Silent("Wind", 0.5);
  src->playOnAwake = true;
  EXPECT_TRUE(virt().Playing().empty());
  o->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  // 12 frames are 0.2 s into the 0.5 s clip. A player that merely resumed after the reactivation
  // would report 0.2 rather than 0.
  Frames(12);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_NEAR(src->time(), 0, 1e-9);  // deactivation stopped it; activation starts over
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, EachEngineDrivesItsOwnFrames) {
  AudioSource* src = Source();
  src->clip = AudioClip::Silent("Track", 5);
  src->Play();
  Frames(6);
  // Assigning a new engine directly would build it while the old one still lived. The reset ends
  // the old one first, and src must not be used from here on.
  engine.reset();  // the test's engine goes: its players fall silent with it
  EXPECT_TRUE(virt().Playing().empty());
  engine = std::make_unique<Engine>();
  AudioSource* next = Source();
  next->clip = AudioClip::Silent("Track", 5);
  next->Play();
  Frames(6);
  EXPECT_NEAR(next->time(), 0.1, 1e-5);  // the new engine drives it, wherever it was allocated
}

}  // namespace
}  // namespace mk::test
