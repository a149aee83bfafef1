#pragma once
// The per-frame step of audio: keeps every live audio source's voices in
// line with its fields, then advances the backend's clock. The sources are
// their engine's; the backend (the device) is the process's, driven by the
// engine that attached to it last.
namespace mk {

class AudioSource;
class Engine;
class IAudioBackend;

namespace detail {

struct AudioSystem {
  // Installs the frame step on `engine`, once per engine, and lets it drive the backend.
  static void AttachTo(Engine& engine);
  // Into and out of the source's engine's list.
  static void Register(AudioSource& source);
  static void Unregister(AudioSource& source);
  // The installed backend, or null: for teardown paths that must not create one.
  static IAudioBackend* BackendIfAny();
  static void Frame(Engine& engine);
};

}  // namespace detail
}  // namespace mk
