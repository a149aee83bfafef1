/*
 * Plays voices through SDL_mixer while a VirtualAudioBackend keeps the clock that decides whether
 * a voice is active and where it stands, even when the mixer has no room for it. Calls change the
 * clock first and then bring the mixer in line. Begin chooses the music stream or a channel for a
 * voice, End detaches it, and Restart does both where a running sound cannot be changed in place.
 * Decoded clips stay cached by path until the backend is destroyed, whereas a tail chunk belongs
 * to its voice, or to orphans_ once the clock has ended that voice.
 */
#include "engine/audio/detail/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/audio/VirtualAudioBackend.h"

namespace mk::detail {

namespace {

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64 and anything above 1 stays at 128.
int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// The game's clock (positions, ends, loops) is the virtual backend's; the
// mixer follows it. Effects are decoded chunks on channels; a clip from a
// "Music" folder streams through the mixer's one music stream when that is free.
class SdlMixerBackend final : public IAudioBackend {
 public:
  // A frame is one sample for every channel: 16 bits in stereo give 16 / 8 * 2 = 4 bytes. Begin
  // needs this to turn a position into a byte offset.
  SdlMixerBackend(int frequency, Uint16 format, int channels)
      : frequency_(frequency), frameBytes_(SDL_AUDIO_BITSIZE(format) / 8 * channels) {}

  ~SdlMixerBackend() override {
    // Playback stops first, so that nothing still plays what is freed next, and chunks and music
    // are freed while the mixer is still open.
    StopAll();
    for (auto& [path, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    for (auto& [path, music] : music_)
      if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string_view Name() const override { return "SDL_mixer"; }

  VoiceId Start(const VoiceStart& start) override {
    // The clock's id serves for the mixer as well. It is returned even if Begin finds no way to
    // make the voice heard.
    VoiceId id = clock_.Start(start);
    if (id) Begin(id);
    return id;
  }

  void Stop(VoiceId id) override {
    clock_.Stop(id);
    End(id, true);
  }

  void StopAll() override {
    clock_.StopAll();
    // Everything is halted before the tails are freed, so no channel is still reading one.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    musicVoice_ = 0;
    for (auto& [id, s] : sounds_)
      if (s.sub) Mix_FreeChunk(s.sub);
    sounds_.clear();
    for (auto& o : orphans_) Mix_FreeChunk(o.sub);
    orphans_.clear();
  }

  void SetPaused(VoiceId id, bool paused) override {
    // An unchanged state ends here, so setting it every frame costs no mixer calls.
    if (!clock_.IsActive(id) || clock_.IsPaused(id) == paused) return;
    clock_.SetPaused(id, paused);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    Sound& s = it->second;
    if (s.music && musicVoice_ == id) paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    else if (Ours(s)) paused ? Mix_Pause(s.channel) : Mix_Resume(s.channel);
  }

  void SetLoop(VoiceId id, bool loop) override {
    const VirtualVoice* v = clock_.Find(id);
    if (!v || v->loop == loop) return;
    clock_.SetLoop(id, loop);
    // The mixer fixes a channel's loop count when it starts.
    Restart(id);
  }

  void SetVolume(VoiceId id, float volume) override {
    const VirtualVoice* v = clock_.Find(id);
    // The clock holds the clamped value: asking for 1.5 on a voice already at 1 counts as no
    // change.
    if (!v || v->volume == std::clamp(volume, 0.f, 1.f)) return;
    clock_.SetVolume(id, volume);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    Sound& s = it->second;
    if (s.music && musicVoice_ == id) Mix_VolumeMusic(ToMixVolume(volume));
    else if (Ours(s)) Mix_Volume(s.channel, ToMixVolume(volume));
  }

  void Seek(VoiceId id, double position) override {
    if (!clock_.IsActive(id)) return;
    clock_.Seek(id, position);
    auto it = sounds_.find(id);
    // The music stream can jump in place if its format allows it. When the jump fails, or the
    // voice plays on a channel, the sound is started again at the new position.
    if (it != sounds_.end() && it->second.music && musicVoice_ == id &&
        Mix_SetMusicPosition(clock_.Position(id)) == 0)
      return;
    Restart(id);
  }

  bool IsActive(VoiceId id) const override { return clock_.IsActive(id); }
  bool IsPaused(VoiceId id) const override { return clock_.IsPaused(id); }
  double Position(VoiceId id) const override { return clock_.Position(id); }

  void Advance(double realDelta) override {
    clock_.Advance(realDelta);
    ended_.clear();
    for (auto& [id, s] : sounds_) {
      const VirtualVoice* v = clock_.Find(id);
      if (!v) {
        // Only noted here, because End erases from sounds_ and would invalidate the iterator of
        // this loop.
        ended_.push_back(id);
        continue;
      }
      // A looping clip started part-way plays its tail once, then loops whole.
      if (s.sub && !Ours(s)) {
        Mix_FreeChunk(s.sub);
        s.sub = nullptr;
        s.channel = -1;
        s.chunk = nullptr;
        // A looping 5 second clip started at 2 plays its 3 second tail first and the full chunk
        // from here on. A voice that does not loop stays quiet until the clock ends it.
        if (v->loop) PlayChunk(s, *v, Chunk(*v->clip), -1);
      }
    }
    // Ended by the clock: the mixer plays out the last few milliseconds itself.
    for (VoiceId id : ended_) End(id, false);
    std::erase_if(orphans_, [](const Orphan& o) {
      // The tail must outlive its playback, so it is kept until its channel has finished or plays
      // another chunk.
      if (Mix_Playing(o.channel) && Mix_GetChunk(o.channel) == o.sub) return false;
      Mix_FreeChunk(o.sub);
      return true;
    });
  }

 private:
  struct Sound {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;  // what the channel plays: the clip's chunk or `sub`
    Mix_Chunk* sub = nullptr;    // the clip's tail from a start position; ours to free
    bool music = false;
  };
  // A tail chunk still sounding after its voice ended.
  struct Orphan {
    int channel;
    Mix_Chunk* sub;
  };

  // The mixer hands idle channels to new sounds, so a remembered channel number is not enough: the
  // channel must still be playing the very chunk this voice gave it.
  static bool Ours(const Sound& s) {
    return s.channel >= 0 && Mix_Playing(s.channel) && Mix_GetChunk(s.channel) == s.chunk;
  }

  // Needs a voice the clock still has, as the lookup is not checked. The entry in sounds_ is made
  // even if nothing gets played, and the other methods then find no channel in it.
  void Begin(VoiceId id) {
    const VirtualVoice* v = clock_.Find(id);
    Sound& s = sounds_[id];
    const AudioClip& clip = *v->clip;
    if (clip.path().empty()) return;  // a silent clip
    // The single music stream is taken only when no active voice holds it. Otherwise, or when
    // streaming fails, the clip is decoded and played on a channel like an effect.
    if (clip.streamed() && !(musicVoice_ && clock_.IsActive(musicVoice_)) && PlayMusic(*v)) {
      s.music = true;
      musicVoice_ = id;
      return;
    }
    Mix_Chunk* full = Chunk(clip);
    if (!full) return;
    // Rounding to whole frames before multiplying keeps the offset on a frame boundary: at 44100
    // Hz with 4-byte frames, 0.5 seconds give 22050 * 4 = 88200.
    Uint32 offset = static_cast<Uint32>(v->position * frequency_) * static_cast<Uint32>(frameBytes_);
    if (offset == 0 || offset >= full->alen) {
      // A start past the decoded samples leaves nothing to play, so only a looping voice sounds,
      // from the top. A loop count of -1 repeats until halted.
      if (offset == 0 || v->loop) PlayChunk(s, *v, full, v->loop ? -1 : 0);
      return;
    }
    // Mix_QuickLoad_RAW does not copy: the tail points into the full chunk's samples, so the
    // cached chunk has to live longer than the tail. Freeing the tail leaves those samples alone.
    s.sub = Mix_QuickLoad_RAW(full->abuf + offset, full->alen - offset);
    if (s.sub && !PlayChunk(s, *v, s.sub, 0)) {
      Mix_FreeChunk(s.sub);
      s.sub = nullptr;
    }
  }

  bool PlayMusic(const VirtualVoice& v) {
    Mix_Music* m = Music(*v.clip);
    if (!m) return false;
    // Set before playback starts, so the first samples already have the right volume.
    Mix_VolumeMusic(ToMixVolume(v.volume));
    if (Mix_PlayMusic(m, v.loop ? -1 : 0) != 0) {
      WarnOnce("[Audio] cannot stream " + v.clip->path() + ": " + Mix_GetError());
      return false;
    }
    if (v.position > 0) Mix_SetMusicPosition(v.position);
    if (v.paused) Mix_PauseMusic();
    return true;
  }

  bool PlayChunk(Sound& s, const VirtualVoice& v, Mix_Chunk* chunk, int loops) {
    if (!chunk) return false;
    // Channel -1 asks for any free one. When none is free the voice still runs on the clock,
    // unheard.
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
      WarnOnce("[Audio] every mixer channel is busy; some sounds play silently");
      return false;
    }
    Mix_Volume(channel, ToMixVolume(v.volume));
    if (v.paused) Mix_Pause(channel);
    // Recorded only after success, so Ours stays false for a voice that got no channel.
    s.channel = channel;
    s.chunk = chunk;
    return true;
  }

  // `halt`: silence it now (stopped); otherwise it ended by the clock.
  void End(VoiceId id, bool halt) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    // A copy, because the entry is erased before its channel and tail are dealt with.
    Sound s = it->second;
    sounds_.erase(it);
    // Only the voice that holds the music stream may halt it or give it up.
    if (s.music && musicVoice_ == id) {
      if (halt) Mix_HaltMusic();
      musicVoice_ = 0;
    }
    bool sounding = Ours(s);
    if (halt && sounding) Mix_HaltChannel(s.channel);
    if (!s.sub) return;
    // A tail still sounding when the clock ends its voice moves to orphans_, since freeing it now
    // would cut it off. Advance frees it later.
    if (halt || !sounding) Mix_FreeChunk(s.sub);
    else orphans_.push_back({s.channel, s.sub});
  }

  void Restart(VoiceId id) {
    End(id, true);
    if (clock_.IsActive(id)) Begin(id);
  }

  Mix_Chunk* Chunk(const AudioClip& clip) {
    // A null entry goes in first and stays if decoding fails, so later starts of the same clip do
    // not try the file again.
    auto [it, fresh] = chunks_.try_emplace(clip.path(), nullptr);
    if (fresh) {
      it->second = Mix_LoadWAV(Paths::ResolveContent(clip.path()).path.c_str());
      if (!it->second) log::Error("[Audio] cannot decode " + clip.path() + ": " + Mix_GetError());
    }
    return it->second;
  }

  Mix_Music* Music(const AudioClip& clip) {
    auto [it, fresh] = music_.try_emplace(clip.path(), nullptr);
    if (fresh) {
      it->second = Mix_LoadMUS(Paths::ResolveContent(clip.path()).path.c_str());
      if (!it->second) log::Error("[Audio] cannot stream " + clip.path() + ": " + Mix_GetError());
    }
    return it->second;
  }

  void WarnOnce(const std::string& line) {
    // The whole message is the key, so each different text is logged once.
    if (warned_.insert(line).second) log::Warn(line);
  }

  VirtualAudioBackend clock_;
  int frequency_;
  int frameBytes_;
  std::unordered_map<VoiceId, Sound> sounds_;
  std::vector<Orphan> orphans_;
  // Used only within Advance; a member so that its memory is reused from frame to frame.
  std::vector<VoiceId> ended_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by clip path; null: failed, logged once
  std::unordered_map<std::string, Mix_Music*> music_;
  // The voice the music stream plays for, or 0 when the stream is free.
  VoiceId musicVoice_ = 0;
  std::unordered_set<std::string> warned_;
};

}  // namespace

std::unique_ptr<IAudioBackend> OpenSdlMixerBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn(std::string("[Audio] no audio device (") + SDL_GetError() + "): sound is simulated");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  // No format changes allowed: SDL converts for the device, and chunk offsets
  // can be computed from these fixed values.
  constexpr int kFrequency = MIX_DEFAULT_FREQUENCY, kChannels = 2;
  constexpr Uint16 kFormat = AUDIO_S16SYS;
  if (Mix_OpenAudioDevice(kFrequency, kFormat, kChannels, 1024, nullptr, 0) != 0) {
    log::Warn(std::string("[Audio] no audio device (") + Mix_GetError() + "): sound is simulated");
    // Undoes the steps that had succeeded, so a failed opening leaves no audio subsystem running.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Enough for a screen of overlapping effects plus the looping step sounds.
  Mix_AllocateChannels(32);
  const char* driver = SDL_GetCurrentAudioDriver();
  log::Info(std::string("[Audio] SDL_mixer on ") + (driver ? driver : "?") + " at " + std::to_string(kFrequency) +
            " Hz");
  return std::make_unique<SdlMixerBackend>(kFrequency, kFormat, kChannels);
}

}  // namespace mk::detail
