#pragma once
// The per-frame step of audio: keeps every live audio source's voices in
// line with its fields, then advances the backend's clock.
namespace mk {

class AudioSource;
class IAudioBackend;

namespace detail {

struct AudioSystem {
  // Installs the frame step on the current engine, once per engine.
  static void AttachToCurrentEngine();
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  // The installed backend, or null: for teardown paths that must not create one.
  static IAudioBackend* BackendIfAny();
  static void Frame();
};

}  // namespace detail
}  // namespace mk
