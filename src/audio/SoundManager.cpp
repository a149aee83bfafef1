/*
 * Plays short sounds by clip name along two paths. Interface sounds go through Play, FindClip and
 * PlayTemp to an idle pooled player, or to a throw-away one when the pool is busy; step sounds go
 * through PlayBattle, each on its own player entered in listSoundPlaying. Both pass Gate first,
 * which needs a live, enabled manager and the switch on, and both share one clip cache that
 * outlives the manager. Timers end the players of sounds that do not loop, and are paused along
 * with them in the background.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "audio/MusicManager.h"
#include "audio/detail/SoundTrace.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Resources.h"
#include "engine/content/Describe.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Toggle.h"
#include "ui/panels/UIToggle.h"

namespace mk {

using detail::TraceSound;

namespace {

constexpr const char* kTag = "[SoundManager] ";

// Clips by name for the engine's life, and what is known to be missing, so
// a step sound asked for every frame costs one lookup, not a file search.
struct SoundCache : EngineModule {
  std::unordered_map<std::string, AudioClipRef> allSounds;
  std::unordered_set<std::string> missingFiles;  // resource paths without a clip
  std::unordered_set<std::string> warned;        // names whose missing clip was logged
};

// Needs a current engine, as the pointer is used unchecked; LoadAllSounds tests for one before it
// comes here.
SoundCache& Cache() { return Engine::Current()->Module<SoundCache>(); }

// A sound is named by its file name: a name cannot reach into other folders.
bool PlainName(std::string_view name) {
  return name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

void LoadFolder(SoundCache& cache, const std::string& folder) {
  // emplace leaves an existing name alone, so a clip in the folder itself wins over one of the
  // same name in a sub-folder, which is visited later.
  for (auto& clip : Resources::LoadAll<AudioClip>(folder)) cache.allSounds.emplace(clip->name(), clip);
  for (auto& sub : Resources::ListFolders(folder)) LoadFolder(cache, folder + "/" + sub);
}

}  // namespace

void SoundManager::Describe(Fields<SoundManager>& f) {
  f.Field("loadAllSoundsAtStart", &SoundManager::loadAllSoundsAtStart)
      .Field("soundPath", &SoundManager::soundPath)
      .Field("soundIntro", &SoundManager::soundIntro)
      .Field("soundToggle", &SoundManager::soundToggle)
      .Field("soundObjTempList", &SoundManager::soundObjTempList)
      .Field("parrentTransform", &SoundManager::parrentTransform);
}

SoundManager* SoundManager::instance() { return instance_.Get(); }

void SoundManager::Awake() {
  instance_ = Ref<SoundManager>(this);
  if (!parrentTransform) parrentTransform = &gameObject();
}

void SoundManager::OnDestroy() {
  // Cleared only while it still points here, so a manager that awoke later keeps its place.
  if (instance_.Get() == this) instance_.Reset();
}

void SoundManager::Start() {
  // The pool is filled before the intro sound asks for a player. With a count of 0 interface
  // sounds all use throw-away players, and step sounds never start, since PlayBattle wants an idle
  // pooled one.
  for (int i = 0; i < soundObjTempList; ++i) soundObjList.push_back(MakeSoundObj("SoundObj"));
  if (loadAllSoundsAtStart) LoadAllSounds();
  if (Toggle* t = soundToggle.Get()) t->onValueChanged.AddListener(*this, [this](bool on) { ToggleSound(on); });
  else log::Warn(std::string(kTag) + " soundToggle NULL");
  bool soundOn = !soundToggle || UIToggle::StateOf(*soundToggle);
  // The intro also respects the music switch, although it is played as a sound.
  if (!soundIntro.empty() && soundOn && MusicManager::IsOn()) Play(soundIntro);
}

SoundManager::SoundObj SoundManager::MakeSoundObj(const std::string& name) {
  GameObject* parent = parrentTransform ? parrentTransform.Get() : &gameObject();
  GameObject* o = gameObject().scene().CreateObject(name, &parent->transform());
  return {o, o->AddComponent<AudioSource>()};
}

// Returns the manager only when a sound may start now; null covers an empty name, a missing or
// disabled manager and a switch that is off, so callers need one test.
SoundManager* SoundManager::Gate(std::string_view name) {
  SoundManager* m = instance_.Get();
  if (!m || !m->isActiveAndEnabled() || name.empty()) return nullptr;
  if (Toggle* t = m->soundToggle.Get(); t && !UIToggle::StateOf(*t)) return nullptr;
  return m;
}

AudioClipRef SoundManager::FindClip(std::string_view name, const std::string& resource) {
  SoundCache& cache = Cache();
  std::string key(name);
  // The cache is keyed by bare name, not by path: a step sound preloaded from a sub-folder is
  // found here without its resource path being used.
  if (auto it = cache.allSounds.find(key); it != cache.allSounds.end()) return it->second;
  if (PlainName(name) && !cache.missingFiles.count(resource)) {
    if (AudioClipRef clip = Resources::Load<AudioClip>(resource)) {
      cache.allSounds.emplace(key, clip);
      return clip;
    }
    // Remembered by path, because Play and PlayBattle look for the same name in different folders:
    // a miss in one must not stop the search in the other.
    cache.missingFiles.insert(resource);
  }
  // insert reports true only the first time, so a name asked for every frame is logged once.
  if (cache.warned.insert(key).second) {
    log::Warn(std::string(kTag) + " There is no sound file with the name [" + key + "]");
    log::Info(std::string(kTag) + " Check that the name is spelt as the file is, without its extension, and that " +
              "content/Resources/" + resource + ".ogg or .wav exists");
  }
  return nullptr;
}

void SoundManager::Play(std::string_view name) {
  SoundManager* m = Gate(name);
  if (!m) return;
  if (AudioClipRef clip = m->FindClip(name, m->soundPath + "/" + std::string(name))) m->PlayTemp(clip);
}

SoundManager::SoundObj* SoundManager::FreePlayer(const AudioClipRef& clip) {
  SoundObj* firstIdle = nullptr;
  for (auto& p : soundObjList) {
    AudioSource* s = p.aSource.Get();
    if (!s || s->isPlaying()) continue;
    // An idle player that already holds this clip is preferred; otherwise the first idle one is
    // taken. Null means that every player is busy or gone.
    if (s->clip == clip) return &p;
    if (!firstIdle) firstIdle = &p;
  }
  return firstIdle;
}

void SoundManager::PlayTemp(const AudioClipRef& clip) {
  SoundObj* p = FreePlayer(clip);
  if (!p) {
    PlayClipAt(clip);
    return;
  }
  p->aSource->clip = clip;
  p->aSource->PlayOneShot(clip);
  TraceSound("play", clip->name());
}

void SoundManager::PlayClipAt(const AudioClipRef& clip) {
  SoundObj temp = MakeSoundObj("TempAudio - " + clip->name());
  temp.aSource->PlayOneShot(clip);
  TraceSound("play", clip->name());
  // Forgets players whose objects have been destroyed, so the list does not grow with each
  // throw-away sound.
  std::erase_if(tempPlayers, [](const Timed& t) { return !t.aSource; });
  // Real time, as the voice's own clock: an advert's time scale of 0 does not keep it.
  Ref<GameObject> object = temp.gameObject;
  Tween timer = Tweens::DelayedCall(static_cast<float>(clip->length()), [object] {
                  // The object may already have been destroyed, for example with its parent; the
                  // Ref then gives null and nothing is left to do.
                  if (GameObject* o = object.Get()) o->scene().Destroy(o);
                }).SetTarget(*temp.gameObject);
  tempPlayers.push_back({temp.aSource, timer});
}

SoundManager::Timed* SoundManager::Registered(std::string_view name) {
  auto it = listSoundPlaying.find(name);
  if (it == listSoundPlaying.end()) return nullptr;
  // A player destroyed from outside (its parent went) no longer holds its name.
  if (!it->second.aSource) {
    it->second.timer.Kill();
    // Erasing here lets the name be started again; otherwise a vanished looping sound would block
    // it for good.
    listSoundPlaying.erase(it);
    return nullptr;
  }
  return &it->second;
}

bool SoundManager::IsPlaying(std::string_view name) {
  SoundManager* m = instance_.Get();
  return m && m->Registered(name);
}

void SoundManager::PlayBattle(std::string_view name, bool isLoop) {
  SoundManager* m = Gate(name);
  if (!m) return;
  AudioClipRef clip = m->FindClip(name, m->soundPath + "/GamePlay/" + std::string(name));
  if (!clip) return;
  // Tested before a player is made, so a repeated request creates no object.
  if (m->Registered(name)) {
    TraceSound("busy", name);
    return;
  }
  // Step sounds start only while the interface still has a player to spare.
  if (!m->FreePlayer(clip)) return;
  SoundObj p = m->MakeSoundObj("TempAudio - " + clip->name());
  p.aSource->clip = clip;
  p.aSource->loop = isLoop;
  p.aSource->Play();
  TraceSound(isLoop ? "loop" : "play", name);
  std::string key(name);
  Timed& entry = m->listSoundPlaying[key];
  entry.aSource = p.aSource;
  // A loop gets no timer; it ends by StopBattle, by the switch or with its object.
  if (isLoop) return;
  // The timer ends only its own entry: the name may have been stopped and
  // started again meanwhile, and the newer sound keeps its place.
  Ref<AudioSource> mine = p.aSource;
  // A clip of 1.5 s is removed 1.5 s after its start, which frees the name. The timer belongs to
  // the manager because its function uses the manager's list.
  entry.timer = Tweens::DelayedCall(static_cast<float>(clip->length()), [m, key, mine] {
                  auto it = m->listSoundPlaying.find(key);
                  if (it != m->listSoundPlaying.end() && it->second.aSource == mine) m->Remove(key);
                }).SetTarget(*m);
}

// Stops the entry's player, destroys its object and forgets the name.
void SoundManager::Remove(const std::string& name) {
  auto it = listSoundPlaying.find(name);
  if (it == listSoundPlaying.end()) return;
  // Moved out and erased before the player is stopped, so the name is already free when the object
  // goes.
  Timed entry = std::move(it->second);
  listSoundPlaying.erase(it);
  entry.timer.Kill();
  if (AudioSource* s = entry.aSource.Get()) {
    s->Stop();
    s->gameObject().scene().Destroy(&s->gameObject());
  }
}

void SoundManager::StopBattle(std::string_view name) {
  // Traced before the look-up, so a stop for a name that is not playing also leaves a line.
  TraceSound("stop", name);
  SoundManager* m = instance_.Get();
  if (m && m->Registered(name)) m->Remove(std::string(name));
}

void SoundManager::StopBattle() {
  if (SoundManager* m = instance_.Get()) m->StopAll();
}

void SoundManager::StopAll() {
  while (!listSoundPlaying.empty()) {
    // Copied, because Remove erases the map entry that owns the key. Each round removes the first
    // entry, so the loop ends with an empty map.
    std::string name = listSoundPlaying.begin()->first;
    TraceSound("stop", name);
    Remove(name);
  }
}

void SoundManager::LoadAllSounds(std::string_view folder) {
  SoundManager* m = instance_.Get();
  // With no folder given and no manager to supply soundPath the path stays empty and ends in the
  // error below.
  std::string path(folder.empty() && m ? std::string_view(m->soundPath) : folder);
  if (!Engine::Current()) return;
  if (path.empty() || !Resources::IsFolder(path)) {
    log::Error("[LoadAllSounds] " + path + " is not correct!?");
    return;
  }
  LoadFolder(Cache(), path);
}

void SoundManager::ToggleSound(bool isOn) {
  // The click passes Gate like any other sound, so it is heard only if the switch already reads as
  // on. Turning it off lets interface sounds in progress finish.
  if (isOn) Play("sfx_click");
  else StopAll();
}

// Gathers the players that still exist from all three lists: pooled, throw-away and step sounds.
// The pointers are raw, so use them at once and do not store them.
std::vector<AudioSource*> SoundManager::OwnPlayers() {
  std::vector<AudioSource*> out;
  for (auto& p : soundObjList)
    if (AudioSource* s = p.aSource.Get()) out.push_back(s);
  for (auto& t : tempPlayers)
    if (AudioSource* s = t.aSource.Get()) out.push_back(s);
  for (auto& [name, t] : listSoundPlaying)
    if (AudioSource* s = t.aSource.Get()) out.push_back(s);
  return out;
}

// In the background nothing sounds, and the timers of what was playing wait
// with it, so each sound keeps its name until it has really played out.
void SoundManager::OnApplicationPause(bool paused) {
  auto timers = [&](auto&& fn) {
    for (auto& t : tempPlayers) fn(t.timer);
    for (auto& [name, t] : listSoundPlaying) fn(t.timer);
  };
  if (paused) {
    for (AudioSource* s : OwnPlayers())
      if (s->isPlaying()) {
        s->Pause();
        // Only players that were sounding are noted, so the return to the front does not touch the
        // idle ones.
        pausedForBackground.emplace_back(s);
      }
    timers([](const Tween& t) { t.Pause(); });
    return;
  }
  for (auto& r : pausedForBackground)
    if (AudioSource* s = r.Get()) s->UnPause();
  // Emptied after use, or the next return would resume players from an earlier pause.
  pausedForBackground.clear();
  timers([](const Tween& t) { t.Play(); });
}

}  // namespace mk
