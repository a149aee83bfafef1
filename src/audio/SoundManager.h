#pragma once
// Every short sound of the game, by the clip's file name without extension:
// interface one-shots (Play) and the step sounds of a level (PlayBattle),
// which may loop, are stopped by name and never sound twice at once. Clips
// come from the built-in resources ("Sounds"; step sounds in
// "Sounds/GamePlay"), are cached by name for the engine's life and play on a
// small set of reusable players. The sound switch silences both kinds.
//
// One SoundManager lives in the main scene; the static operations reach it
// and do nothing, silently, without one. Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"

namespace mk {

class AudioSource;
class GameObject;
class Toggle;

class SoundManager : public Component {
 public:
  bool loadAllSoundsAtStart = true;      // preload the sound folder (and its sub-folders) at the first run
  std::string soundPath = "Sounds";      // resource folder of the clips
  std::string soundIntro = "sfx_intro";  // played once at start-up; empty: none
  Ref<Toggle> soundToggle;               // the settings panel's sound switch; empty counts as on
  int soundObjTempList = 10;             // reusable players made at the first run
  Ref<GameObject> parrentTransform;      // parent of every player; empty: this object

  // The live manager, or null.
  static SoundManager* instance();

  // An interface sound, once. A name without a clip logs one warning per name.
  static void Play(std::string_view name);
  // The same for buttons that name their sound.
  void UIPlay(const std::string& name) { Play(name); }
  // A step sound, looping or once. A name that is still playing is not
  // started again; a looping one plays until stopped by name or all stop.
  // It starts only while one of the reusable players is idle.
  static void PlayBattle(std::string_view name, bool isLoop);
  // Stops one step sound; a name that is not playing changes nothing.
  static void StopBattle(std::string_view name);
  // Stops every step sound.
  static void StopBattle();
  // Whether a step sound of this name is playing (started, not ended or stopped).
  static bool IsPlaying(std::string_view name);
  // Caches every clip of a resource folder and its sub-folders; the first clip
  // of a name wins. Empty: soundPath.
  static void LoadAllSounds(std::string_view folder = {});
  // The sound switch: on clicks, off stops every step sound.
  void ToggleSound(bool isOn);

  static void Describe(Fields<SoundManager>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct SoundObj {
    Ref<GameObject> gameObject;
    Ref<AudioSource> aSource;
  };
  // A player that goes by itself: its timer ends it (one-shots on a
  // throw-away player, step sounds that do not loop).
  struct Timed {
    Ref<AudioSource> aSource;
    Tween timer;
  };

  static SoundManager* Gate(std::string_view name);
  SoundObj MakeSoundObj(const std::string& name);
  // The clip of `name`, from the cache or else from `resource`; null when
  // neither has it (logged once per name).
  AudioClipRef FindClip(std::string_view name, const std::string& resource);
  SoundObj* FreePlayer(const AudioClipRef& clip);
  // A one-shot on a free reusable player, else on a throw-away one.
  void PlayTemp(const AudioClipRef& clip);
  void PlayClipAt(const AudioClipRef& clip);
  // The registered step sound of this name whose player is still there, or null.
  Timed* Registered(std::string_view name);
  void Remove(const std::string& name);
  void StopAll();
  std::vector<AudioSource*> OwnPlayers();

  std::vector<SoundObj> soundObjList;
  std::vector<Timed> tempPlayers;
  std::map<std::string, Timed, std::less<>> listSoundPlaying;
  std::vector<Ref<AudioSource>> pausedForBackground;
  static inline Ref<SoundManager> instance_;
};

}  // namespace mk
