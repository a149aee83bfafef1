#include "engine/audio/Audio.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/audio/detail/SdlMixerBackend.h"

namespace mk {

namespace {

// Lives exactly as long as the engine's copy of the frame step: once that
// engine is gone the weak handle expires, even if a new engine takes its address.
struct Attachment {
  Engine* engine = nullptr;
};

struct State {
  std::unique_ptr<IAudioBackend> backend;
  std::weak_ptr<Attachment> attached;
  std::vector<AudioSource*> sources;  // live sources; each removes itself
};

State& S() {
  static State s;
  return s;
}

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

void AudioSystem::AttachToCurrentEngine() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  if (auto current = S().attached.lock(); current && current->engine == engine) return;
  auto token = std::make_shared<Attachment>(Attachment{engine});
  S().attached = token;
  engine->AddSystem(FramePhase::PlatformEvents, [token] {
    if (S().attached.lock() == token) Frame();
  });
  // Sources outlive this step only while the scene is torn down; silence them now.
  engine->AddSystem(FramePhase::Shutdown, [token] {
    if (S().attached.lock() == token && S().backend) S().backend->StopAll();
  });
}

void AudioSystem::Register(AudioSource* source) {
  auto& list = S().sources;
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(S().sources, source); }

IAudioBackend* AudioSystem::BackendIfAny() { return S().backend.get(); }

void AudioSystem::Frame() {
  IAudioBackend& backend = Audio::Backend();
  auto& list = S().sources;
  for (size_t i = 0; i < list.size(); ++i) list[i]->Sync(backend);
  backend.Advance(Time::unscaledDeltaTime());
}

}  // namespace detail
}  // namespace mk
