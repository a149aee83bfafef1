#include "engine/audio/Audio.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/audio/detail/SdlMixerBackend.h"

namespace mk {

namespace {

// Lives exactly as long as the engine's copy of the frame step: once that
// engine is gone the weak handle expires, even if a new engine takes its address.
struct Attachment {};

// The process's audio device, chosen by the app, and the engine that drives it.
struct State {
  std::unique_ptr<IAudioBackend> backend;
  std::weak_ptr<Attachment> attached;
};

State& S() {
  static State s;
  return s;
}

// One engine's audio: its live sources (each removes itself) and its attachment.
struct EngineAudio : EngineModule {
  std::vector<Ref<AudioSource>> sources;
  std::shared_ptr<Attachment> attachment;
};

Engine* EngineOf(AudioSource& source) { return source.gameObject().scene().engine(); }

}  // namespace

namespace Audio {

void Init(bool headless) {
  // The old backend goes first so a device is never opened twice.
  S().backend.reset();
  if (!headless) S().backend = detail::OpenSdlMixerBackend();
  if (!S().backend) S().backend = std::make_unique<VirtualAudioBackend>();
}

void Shutdown() { S().backend.reset(); }

IAudioBackend& Backend() {
  if (!S().backend) S().backend = std::make_unique<VirtualAudioBackend>();
  return *S().backend;
}

VirtualAudioBackend* Virtual() { return dynamic_cast<VirtualAudioBackend*>(S().backend.get()); }

}  // namespace Audio

namespace detail {

void AudioSystem::AttachTo(Engine& engine) {
  EngineAudio& audio = engine.Module<EngineAudio>();
  if (audio.attachment) {
    S().attached = audio.attachment;
    return;
  }
  auto token = std::make_shared<Attachment>();
  audio.attachment = token;
  S().attached = token;
  std::weak_ptr<Attachment> mine = token;
  engine.AddSystem(FramePhase::PlatformEvents, [&engine, mine] {
    if (!mine.expired() && S().attached.lock() == mine.lock()) Frame(engine);
  });
  // Sources outlive this step only while the scene is torn down; silence them now.
  engine.AddSystem(FramePhase::Shutdown, [mine] {
    if (!mine.expired() && S().attached.lock() == mine.lock() && S().backend) S().backend->StopAll();
  });
}

void AudioSystem::Register(AudioSource& source) {
  Engine* engine = EngineOf(source);
  if (!engine) return;
  auto& list = engine->Module<EngineAudio>().sources;
  for (const auto& r : list)
    if (r.Get() == &source) return;
  list.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  Engine* engine = EngineOf(source);
  if (EngineAudio* audio = engine ? engine->FindModule<EngineAudio>() : nullptr)
    std::erase_if(audio->sources, [&](const Ref<AudioSource>& r) { return !r || r.Get() == &source; });
}

IAudioBackend* AudioSystem::BackendIfAny() { return S().backend.get(); }

void AudioSystem::Frame(Engine& engine) {
  IAudioBackend& backend = Audio::Backend();
  auto& list = engine.Module<EngineAudio>().sources;
  for (size_t i = 0; i < list.size(); ++i)
    if (AudioSource* source = list[i].Get()) source->Sync(backend);
  backend.Advance(engine.time().unscaledDeltaTime);
}

}  // namespace detail
}  // namespace mk
