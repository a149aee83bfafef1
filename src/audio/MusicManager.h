#pragma once
// The background music: one looping track on one player, started once after
// the game data is loaded, faded in only once playback has really begun,
// paused and resumed around level changes, and faded out or in when the
// player flips the music switch. One MusicManager lives in the main scene;
// the static operations reach it and do nothing without one. Every volume
// tween on the player carries the id "AudioSourceReal". Main thread only.
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class AudioSource;
class UIToggle;

class MusicManager : public Component {
 public:
  Ref<AudioSource> audioSourceReal;  // the music's player; empty: the one on this object
  Ref<UIToggle> musicToggle;         // the music switch; may be empty
  float maxVolume = 0.75f;           // what fading in and un-pausing reach
  // Extra playback the start-up watch waits for before fading in.
  static inline float latency = 0;

  using Done = std::function<void(bool started)>;

  static MusicManager* instance();
  // Starts the player at volume 0 and fades it in to MaxVolume over `fadeTime`
  // once it really plays past `time`; `callback` hears whether it did within
  // 5 s. With `audioSourceRealDelay` > 0 this happens that many real seconds
  // later, from `time`, whatever the switch says. Otherwise it needs the music
  // switch on; when the switch is off the start (and its callback) waits
  // until it is turned on.
  static void Play(Done callback, float time, bool loop, float fadeTime, float audioSourceRealDelay);
  // Pauses the player while music is on.
  static void Pause();
  // While music is on: from volume 0 (when fadeTime > 0) up to MaxVolume, resuming a paused player.
  static void UnPause(float fadeTime);
  // While music is on, fades to `volume`, then calls back. Starts nothing.
  static void FadeIn(std::function<void()> callback, float volume, float fadeTime);
  // Fades to silence, then calls back; the track keeps running.
  static void FadeOut(std::function<void()> callback, float fadeTime);
  // True without a music switch, else the switch's state.
  static bool IsOn();
  static float MaxVolume();

  static void Describe(Fields<MusicManager>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct Request {
    Done callback;
    float time;
    bool loop;
  };
  void OnSwitch(bool on);
  void StartPlayer(Done callback, float time, bool loop, float fadeTime);
  void WaitAudioPlay(Done callback, float time, float fadeTime);
  Routine DoWaitAudioPlay(Done callback, float time, float fadeTime);
  bool SwitchOn();

  RoutineHandle WaitAudioPlayRoutine;
  std::optional<Request> waitingForSwitch;  // asked to play while music was off
  bool paused = false;                      // by Pause, until UnPause
  bool pausedForBackground = false;
  static inline Ref<MusicManager> instance_;
};

}  // namespace mk
