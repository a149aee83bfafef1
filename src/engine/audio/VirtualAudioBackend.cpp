/*
 * Simulates playback as a list of voices whose positions Advance moves forward, without making a
 * sound. Start appends a voice and returns its id; the setters look the voice up by that id and do
 * nothing once it is gone. A voice stays in the list until it is stopped or a step carries it to
 * the end of its clip.
 */
#include "engine/audio/VirtualAudioBackend.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace mk {

namespace {

// Positions are sums of float frame steps; a hair of slack lets a clip of
// exactly N steps end on step N rather than one frame late or early.
constexpr double kEndSlack = 1e-6;

// Counts from 1, because 0 means no voice, and is shared by all backends of this kind.
std::atomic<VoiceId> nextVoice{1};

// Wraps or clamps a position into [0, length).
double Fold(double position, double length, bool loop) {
  if (position < 0) return 0;
  // Without looping, a position past the end stays at the length itself, and the next unpaused
  // step ends the voice.
  if (!loop || length <= 0) return std::min(position, std::max(length, 0.0));
  double p = std::fmod(position, length);
  // With a length of 2, position 5 folds to 1, while 1.9999999 is within the slack and becomes 0.
  return p >= length - kEndSlack ? 0 : p;
}

}  // namespace

VoiceId VirtualAudioBackend::Start(const VoiceStart& start) {
  if (!start.clip) return 0;
  VirtualVoice v;
  v.id = nextVoice++;
  v.clip = start.clip;
  v.clipName = start.clip->name();
  v.loop = start.loop;
  v.position = Fold(start.position, start.clip->length(), start.loop);
  v.volume = std::clamp(start.volume, 0.f, 1.f);
  v.oneShot = start.oneShot;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void VirtualAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const VirtualVoice& v) { return v.id == voice; });
}

void VirtualAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto* v = Mutable(voice)) v->paused = paused;
}

void VirtualAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (auto* v = Mutable(voice)) v->loop = loop;
}

void VirtualAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto* v = Mutable(voice)) v->volume = std::clamp(volume, 0.f, 1.f);
}

void VirtualAudioBackend::Seek(VoiceId voice, double position) {
  if (auto* v = Mutable(voice)) v->position = Fold(position, v->clip->length(), v->loop);
}

bool VirtualAudioBackend::IsPaused(VoiceId voice) const {
  const VirtualVoice* v = Find(voice);
  return v && v->paused;
}

double VirtualAudioBackend::Position(VoiceId voice) const {
  const VirtualVoice* v = Find(voice);
  return v ? v->position : 0;
}

void VirtualAudioBackend::Advance(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  std::erase_if(voices_, [realDelta](VirtualVoice& v) {
    if (v.paused) return false;
    double length = v.clip->length();
    // With length 1, position 0.9 and a step of 0.3, a looping voice goes on at 0.2, keeping the
    // overshoot, and any other voice is removed.
    double p = v.position + realDelta;
    if (p < length - kEndSlack) {
      v.position = p;
      return false;
    }
    // An empty clip cannot loop: it would wrap forever in place.
    if (!v.loop || length <= kEndSlack) return true;
    v.position = Fold(p, length, true);
    return false;
  });
}

const VirtualVoice* VirtualAudioBackend::Find(std::string_view clipName) const {
  for (auto& v : voices_)
    if (v.clipName == clipName) return &v;
  return nullptr;
}

const VirtualVoice* VirtualAudioBackend::Find(VoiceId voice) const {
  if (voice == 0) return nullptr;
  for (auto& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

// Shares the const lookup; the voices belong to this non-const object, so casting const away is
// allowed.
VirtualVoice* VirtualAudioBackend::Mutable(VoiceId voice) { return const_cast<VirtualVoice*>(Find(voice)); }

}  // namespace mk
