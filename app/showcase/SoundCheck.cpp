/*
 * Exercises music, sound effects and vibration through three switches and three buttons, and logs
 * what happens. Start hooks up the buttons, schedules the music and, in headless runs or when
 * always is set, starts a routine that taps the widgets through injected pointer input. Those taps
 * go in as pointer events, not as direct calls to the button handlers. Update keeps the status
 * text in step by asking the switches and the sound manager each frame.
 */
#include "showcase/SoundCheck.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "audio/VibrateManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/panels/UIToggle.h"

namespace mk::showcase {

namespace {
// One key for starting, stopping and querying the loop, so the button and the status line speak of
// the same sound.
constexpr const char* kDryer = "may_say";
}

void SoundCheck::Describe(Fields<SoundCheck>& f) {
  f.Field("music", &SoundCheck::music)
      .Field("sound", &SoundCheck::sound)
      .Field("vibration", &SoundCheck::vibration)
      .Field("tap", &SoundCheck::tap)
      .Field("loop", &SoundCheck::loop)
      .Field("win", &SoundCheck::win)
      .Field("status", &SoundCheck::status)
      .Field("always", &SoundCheck::always);
}

void SoundCheck::Start() {
  Say("switches: " + States());
  if (Button* b = tap.Get()) b->onClick.AddListener(*this, [] { SoundManager::Play("Button"); });
  if (Button* b = loop.Get())
    b->onClick.AddListener(*this, [] {
      // Asks the manager instead of keeping a flag, so the button still does the right thing after
      // the loop was stopped elsewhere, for example by the sound switch.
      if (SoundManager::IsPlaying(kDryer)) SoundManager::StopBattle(kDryer);
      else SoundManager::PlayBattle(kDryer, true);
    });
  if (Button* b = win.Get())
    b->onClick.AddListener(*this, [this] {
      SoundManager::PlayBattle("end_level_bling_bling", false);
      VibrateManager::Haptic();
      Say("a win");
    });
  StartRoutine(StartMusic());
  Renderer* r = Renderer::Current();
  // With no current renderer the run does not count as headless, and only always starts the
  // script.
  if (always || (r && r->headless())) StartRoutine(Script());
}

void SoundCheck::Update() {
  if (Text* t = status.Get()) {
    std::string line = States() + (SoundManager::IsPlaying(kDryer) ? "\nthe dryer is running" : "");
    if (t->text != line) t->text = line;
  }
}

std::string SoundCheck::States() {
  // A missing switch reads as "off".
  auto state = [](const Ref<UIToggle>& t) { return t && t->isOn() ? "on" : "off"; };
  return std::string("music ") + state(music) + ", sound " + state(sound) + ", vibration " + state(vibration);
}

void SoundCheck::Say(const std::string& line) { log::Info("[SoundCheck] " + line); }

// As the game does, 1 s after its data is loaded.
Routine SoundCheck::StartMusic() {
  co_await WaitForSeconds(1);
  MusicManager::Play([this](bool ok) { Say(ok ? "music playing" : "music did not start"); }, 0, true, 0.5f, 0);
}

// Presses and lifts the finger on the middle of `target`'s rectangle.
Routine SoundCheck::Tap(const Component& target) {
  auto* rect = target.gameObject().GetComponent<RectTransform>();
  if (!rect) co_return;
  auto c = rect->ScreenCorners();
  // Opposite corners average to the centre: (100, 200) and (300, 260) give (200, 230).
  glm::vec2 middle = (c[0] + c[2]) * 0.5f;
  Input::InjectPointer(PointerPhase::Down, middle);
  // Press and release go in on separate frames, and the wait after the release gives it a frame to
  // take effect before the caller logs the states.
  co_await NextFrame{};
  Input::InjectPointer(PointerPhase::Up, middle);
  co_await NextFrame{};
}

// Every switch flipped once, each sound asked for, the loop stopped by the
// sound switch; it ends with each switch the other way round from the start,
// so the next run starts from what this one left.
Routine SoundCheck::Script() {
  co_await WaitForSeconds(2);
  if (tap) co_await StartRoutine(Tap(*tap));
  co_await WaitForSeconds(0.5);
  if (loop) co_await StartRoutine(Tap(*loop));
  co_await WaitForSeconds(1);
  // Each switch is listed twice, so it flips and then flips back. Sound comes first, while the
  // loop started above may still be playing. The single taps at the end make three flips in all:
  // on, off, on, off.
  for (UIToggle* t : {sound.Get(), sound.Get(), music.Get(), music.Get(), vibration.Get(), vibration.Get()}) {
    if (!t) continue;
    co_await StartRoutine(Tap(*t));
    Say("tapped " + t->gameObject().name() + ": " + States());
    co_await WaitForSeconds(0.6);
  }
  if (win) co_await StartRoutine(Tap(*win));
  co_await WaitForSeconds(1);
  for (UIToggle* t : {sound.Get(), music.Get(), vibration.Get()})
    if (t) co_await StartRoutine(Tap(*t));
  Say("done: " + States());
}

void RegisterSoundCheckTypes() { RegisterComponent<SoundCheck>("SoundCheck"); }

}  // namespace mk::showcase
