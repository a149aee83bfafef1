/*
 * Drives the background-music player: a start sets it going at volume 0, a routine watches until
 * its position really moves, and only then is the volume tweened up. The static operations find
 * the live manager through instance_. Play, FadeIn and FadeOut first kill the player's tweens, so
 * that an earlier fade cannot pull against the new one. A start asked for while the switch is off
 * is kept in waitingForSwitch until OnSwitch takes it up.
 */
#include "audio/MusicManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/content/Describe.h"
#include "engine/tween/Tweens.h"
#include "ui/panels/UIToggle.h"

namespace mk {

namespace {
constexpr const char* kTweenId = "AudioSourceReal";
constexpr double kWatchTimeout = 5;
constexpr float kSwitchOnFade = 0.125f;
constexpr float kSwitchOffFade = 0.5f;

// An empty `done` is not attached, since calling an empty std::function would throw.
void Fade(AudioSource& s, float volume, float seconds, std::function<void()> done = {}) {
  Tween t = Tweens::Volume(s, volume, seconds).SetId(kTweenId);
  if (done) t.OnComplete(std::move(done));
}
}  // namespace

void MusicManager::Describe(Fields<MusicManager>& f) {
  f.Field("audioSourceReal", &MusicManager::audioSourceReal)
      .Field("musicToggle", &MusicManager::musicToggle)
      .Field("maxVolume", &MusicManager::maxVolume);
}

MusicManager* MusicManager::instance() { return instance_.Get(); }

void MusicManager::Awake() {
  instance_ = Ref<MusicManager>(this);
  if (!audioSourceReal) audioSourceReal = gameObject().GetComponent<AudioSource>();
}

void MusicManager::OnDestroy() {
  // A newer manager may have taken instance_ in its Awake; the old one must not clear that.
  if (instance_.Get() == this) instance_.Reset();
}

void MusicManager::Start() {
  if (UIToggle* t = musicToggle.Get()) t->OnChangedAction(*this, [this](bool on) { OnSwitch(on); });
}

// False without a toggle, where IsOn is true, so the two cannot stand in for each other.
bool MusicManager::SwitchOn() {
  UIToggle* t = musicToggle.Get();
  return t && t->isOn();
}

bool MusicManager::IsOn() {
  MusicManager* m = instance_.Get();
  return !m || !m->musicToggle || m->musicToggle->isOn();
}

float MusicManager::MaxVolume() {
  MusicManager* m = instance_.Get();
  return m ? m->maxVolume : 1.f;
}

void MusicManager::OnSwitch(bool on) {
  if (!on) {
    FadeOut({}, kSwitchOffFade);
    return;
  }
  // Music that was off when the game asked for it has never started: turning
  // it on starts it, rather than raising the volume of a silent, idle player.
  AudioSource* s = audioSourceReal.Get();
  if (waitingForSwitch && !paused && s && !s->isPlaying()) {
    // Taken out of the optional first, because StartPlayer clears waitingForSwitch. The request
    // keeps no fade time, so the switch's own 0.125 s is used.
    Request r = std::move(*waitingForSwitch);
    Tweens::KillTarget(s);
    StartPlayer(std::move(r.callback), r.time, r.loop, kSwitchOnFade);
    return;
  }
  FadeIn({}, MaxVolume(), kSwitchOnFade);
}

void MusicManager::Play(Done callback, float time, bool loop, float fadeTime, float audioSourceRealDelay) {
  MusicManager* m = instance_.Get();
  AudioSource* s = m ? m->audioSourceReal.Get() : nullptr;
  if (!s) return;
  // A newer Play replaces an older one, also one still waiting for its delay.
  Tweens::KillTarget(s);
  Tweens::KillTarget(m);
  // The replaced request is dropped together with its callback, which is never called.
  m->waitingForSwitch.reset();
  if (audioSourceRealDelay > 0) {
    // Bound to the manager, not the player: fades (a flip of the switch) kill
    // the player's tweens and must not cancel the start.
    Tweens::DelayedCall(audioSourceRealDelay,
                        [m, callback, time, loop, fadeTime] {
                          // Looked up again, since the player may have gone during the delay.
                          AudioSource* src = m->audioSourceReal.Get();
                          if (!src) return;
                          // Moves to `time` before starting, so the watch, which waits for a
                          // position past `time`, has no stretch of track to sit through.
                          src->SetTime(time);
                          m->StartPlayer(callback, time, loop, fadeTime);
                        })
        .SetId(kTweenId)
        .SetTarget(*m);
    return;
  }
  if (!m->SwitchOn()) {
    // Without a toggle nothing could turn the music on later, so no request is kept.
    if (m->musicToggle) m->waitingForSwitch = Request{std::move(callback), time, loop};
    return;
  }
  m->StartPlayer(std::move(callback), time, loop, fadeTime);
}

void MusicManager::StartPlayer(Done callback, float time, bool loop, float fadeTime) {
  AudioSource* s = audioSourceReal.Get();
  if (!s) return;
  // Whatever started the player, a stored request is now out of date and must not start it again
  // at the next flip of the switch.
  waitingForSwitch.reset();
  s->loop = loop;
  s->volume = 0;
  s->pitch = 1;
  s->Play();
  WaitAudioPlay(std::move(callback), time, fadeTime);
}

void MusicManager::WaitAudioPlay(Done callback, float time, float fadeTime) {
  // Only one watch may run, or an older start could still report and fade in over the newer one.
  StopRoutine(WaitAudioPlayRoutine);
  WaitAudioPlayRoutine = StartRoutine(DoWaitAudioPlay(std::move(callback), time, fadeTime));
}

// Fading in before the platform really plays would lose the start of the
// fade, so wait for the player to run, then for its position to pass `time`.
Routine MusicManager::DoWaitAudioPlay(Done callback, float time, float fadeTime) {
  auto fail = [&](const char* why) {
    log::Warn(std::string("[MusicManager] ") + why);
    if (callback) callback(false);
  };
  double start = Time::time();
  while (!audioSourceReal || !audioSourceReal->isPlaying()) {
    co_await NextFrame{};
    if (Time::time() - start > kWatchTimeout) {
      fail("Play Music failed!");
      co_return;
    }
  }
  // The clock starts afresh for the second wait: with up to 5 s for each, a failure may be
  // reported only after about 10 s.
  start = Time::time();
  // With `time` 12 and `latency` 0, a position of exactly 12 still waits and the first one beyond
  // it goes on.
  while (!audioSourceReal || audioSourceReal->time() <= time + latency) {
    co_await NextFrame{};
    if (Time::time() - start > kWatchTimeout) {
      fail("Play Music -> wait latency failed!");
      co_return;
    }
  }
  // The callback hears true even when the switch is off; the track then runs on at volume 0. The
  // switch is read after the callback, which may have changed it.
  if (callback) callback(true);
  if (SwitchOn())
    if (AudioSource* s = audioSourceReal.Get()) Fade(*s, MaxVolume(), fadeTime);
}

void MusicManager::Pause() {
  MusicManager* m = instance_.Get();
  if (!m || !m->SwitchOn()) return;
  if (AudioSource* s = m->audioSourceReal.Get()) {
    s->Pause();
    m->paused = true;
  }
}

void MusicManager::UnPause(float fadeTime) {
  MusicManager* m = instance_.Get();
  AudioSource* s = m ? m->audioSourceReal.Get() : nullptr;
  if (!s || !m->SwitchOn()) return;
  // Silenced before the player resumes, so nothing is heard at the old volume. With a fade time of
  // 0 the volume is not dropped first.
  if (fadeTime > 0) s->volume = 0;
  Fade(*s, MaxVolume(), fadeTime);
  if (m->paused) {
    s->UnPause();
    m->paused = false;
  }
}

void MusicManager::FadeIn(std::function<void()> callback, float volume, float fadeTime) {
  MusicManager* m = instance_.Get();
  AudioSource* s = m ? m->audioSourceReal.Get() : nullptr;
  if (!s) return;
  Tweens::KillTarget(s);
  // With the switch off no fade begins, so the callback is not called.
  if (m->SwitchOn()) Fade(*s, volume, fadeTime, std::move(callback));
}

void MusicManager::FadeOut(std::function<void()> callback, float fadeTime) {
  MusicManager* m = instance_.Get();
  AudioSource* s = m ? m->audioSourceReal.Get() : nullptr;
  if (!s) return;
  Tweens::KillTarget(s);
  Fade(*s, 0, fadeTime, std::move(callback));
}

void MusicManager::OnApplicationPause(bool background) {
  AudioSource* s = audioSourceReal.Get();
  if (!s) return;
  if (background && s->isPlaying()) {
    s->Pause();
    // Remembers that the pause was made here, so returning to the front does not resume music that
    // was not playing when the game left it.
    pausedForBackground = true;
  } else if (!background && pausedForBackground) {
    s->UnPause();
    pausedForBackground = false;
  }
}

}  // namespace mk
