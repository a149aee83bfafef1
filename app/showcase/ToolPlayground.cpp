/*
 * Runs a short guided scene as one coroutine: the brush drops in, is dragged to a target, a heart
 * is traced, then a timer runs out. Play waits on conditions that other code fulfils: Reached
 * compares positions, and won_ is raised by the WinDraw event. Restart cancels the running
 * routines and resets the stage before starting Play again. When scripted, Finger runs beside Play
 * and injects pointer input, so the same waits serve a player and the script. Tool sounds arrive
 * through a handler installed only while the component is enabled.
 */
#include "showcase/ToolPlayground.h"

#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Resources.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiActions.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"
#include "tools/TimerGamePlay.h"
#include "tools/ToolSounds.h"

namespace mk::showcase {

void ToolPlayground::Describe(Fields<ToolPlayground>& f) {
  f.Field("tool", &ToolPlayground::tool)
      .Field("tip", &ToolPlayground::tip)
      .Field("area", &ToolPlayground::area)
      .Field("drawing", &ToolPlayground::drawing)
      .Field("timer", &ToolPlayground::timer)
      .Field("message", &ToolPlayground::message)
      .Field("effects", &ToolPlayground::effects)
      .Field("heart", &ToolPlayground::heart)
      .Field("always", &ToolPlayground::always);
}

void ToolPlayground::OnEnable() {
  ToolSounds::Install([this](ToolSounds::Kind kind, std::string_view name, bool) {
    PlayToolSound(name, kind == ToolSounds::Kind::StepSound);
  });
  EventDispatcher* bus = EventDispatcher::Instance();
  if (!bus) return;
  winDraw_ = bus->RegisterListener(EventID::WinDraw, EventCallback::Of(this, &ToolPlayground::OnWinDraw));
  // Late: the draw targets have judged the stroke by then.
  checkDraw_ =
      bus->RegisterListener(EventID::CheckDraw, EventCallback::Of(this, &ToolPlayground::OnCheckDraw), EventType::Late);
}

// The sound handler and both listeners point at this object, so all three are taken down here;
// OnEnable sets them up again.
void ToolPlayground::OnDisable() {
  winDraw_.Disconnect();
  checkDraw_.Disconnect();
  ToolSounds::Install(nullptr);
}

void ToolPlayground::PlayToolSound(std::string_view name, bool stepSound) {
  AudioSource* source = effects.Get();
  if (!source) return;
  const std::string key(name);
  // A step sound still playing is not started again (the stroke asks every frame).
  if (stepSound) {
    auto it = busyUntil_.find(key);
    if (it != busyUntil_.end() && Time::unscaledTime() < it->second) return;
  }
  // The gameplay folder wins when both folders hold a clip of this name; the general one is the
  // fallback.
  AudioClipRef clip = Resources::Load<AudioClip>("Sounds/GamePlay/" + key);
  if (!clip) clip = Resources::Load<AudioClip>("Sounds/" + key);
  if (!clip) return;
  source->PlayOneShot(clip);
  // A 1.2 s clip started at 10.0 blocks further requests for that name until 11.2. Other sounds
  // are not recorded and may overlap themselves.
  if (stepSound) busyUntil_[key] = Time::unscaledTime() + clip->length();
}

void ToolPlayground::Start() { Restart(); }

void ToolPlayground::Restart() {
  // Stops the old Play and Finger first, so two runs never drive the stage together.
  StopAllRoutines();
  if (GameObject* d = drawing.Get()) d->SetActive(false);
  if (TimerGamePlay* t = timer.Get()) {
    t->number = 3;
    t->gameObject().SetActive(false);
  }
  if (MakeupStepInfo* a = area.Get()) {
    // Undoes what Play does to the area on success: the finished flag and the hidden target.
    a->isFinish = false;
    if (GameObject* point = a->target.Get()) point->SetActive(true);
  }
  StartRoutine(Play());
}

bool ToolPlayground::Scripted() const {
  Renderer* r = Renderer::Current();
  return always || (r && r->headless());
}

void ToolPlayground::Say(const char* text) {
  if (TextMesh* m = message.Get()) m->text = text;
  log::Info(std::string("[Playground] ") + text);
}

// Compares x and y only, so depth does not matter. With a distance of 0.5, an offset of (0.3, 0.3)
// is about 0.42 away and counts. A missing reference gives false, so the wait simply goes on.
bool ToolPlayground::Reached() const {
  const MakeupStepInfo* a = area.Get();
  const GameObject* point = a ? a->target.Get() : nullptr;
  if (!point || !tip) return false;
  return glm::distance(glm::vec2(tip->transform().position()), glm::vec2(point->transform().position())) <= a->distance;
}

void ToolPlayground::OnWinDraw(const EventParam&) {
  won_ = true;
  Say("Well drawn!");
}

void ToolPlayground::OnCheckDraw(const EventParam&) {
  // Being a late listener, this runs after a win has set won_, so a good stroke does not also
  // bring up the retry message.
  if (!won_) Say("Try again:\nround the heart, not through it");
}

Routine ToolPlayground::Play() {
  DragDrop* brush = tool.Get();
  if (!brush || !area || !drawing || !timer) co_return;
  brush->gameObject().SetActive(true);
  brush->Lock(true);
  Say("Here comes the brush");
  // The fall's returned time is the length of the wait, and the brush stays locked until it is
  // over.
  co_await WaitForSeconds(brush->DisplayToolFall(false));
  brush->Lock(false);
  Say("Drag the brush to her cheek");
  if (Scripted() && tip) {
    const glm::vec2 grab = glm::vec2(brush->transform().position()) + glm::vec2(0.f, 0.4f);
    // The finger must travel as far as the tip has to, not to the target itself. With the grab at
    // (0, -2.6), the tip at (-0.5, -2) and the target at (1, 1), the shift is (1.5, 3) and the
    // finger ends at (1.5, 0.4).
    const glm::vec2 to = grab + glm::vec2(area->target->transform().position() - tip->transform().position());
    // Not awaited, so Play can watch Reached while the finger is still moving.
    StartRoutine(Finger({grab, grab + glm::vec2(-0.6f, 0.9f), to}, 0.8f));
  }
  co_await WaitUntil{[this] { return Reached(); }};
  brush->Lock(true);
  area->isFinish = true;
  if (GameObject* point = area->target.Get()) point->SetActive(false);
  Say("Lovely!");
  co_await WaitForSeconds(brush->DisplayToolFlyAway(false) + 0.5f);
  brush->gameObject().SetActive(false);

  // Cleared before the drawing appears; a win left from an earlier run would end this step at
  // once.
  won_ = false;
  drawing->SetActive(true);
  Say("Trace the heart");
  if (Scripted() && !heart.empty()) StartRoutine(Finger(heart, 1.5f));
  co_await WaitUntil{[this] { return won_; }};
  co_await WaitForSeconds(0.6);
  drawing->SetActive(false);

  Say("Wait for the bell");
  timer->gameObject().SetActive(true);
  co_await StartRoutine(timer->TimerStart());
  Say("All done!\nTap the star to play again");
}

// A finger pressed on the path's first point, moved along it over `seconds`
// (a point a frame) and lifted on its last.
Routine ToolPlayground::Finger(std::vector<glm::vec2> path, float seconds) {
  Camera* cam = Camera::main();
  if (!cam || path.size() < 2) co_return;
  auto screen = [cam](glm::vec2 w) { return glm::vec2(cam->WorldToScreenPoint(glm::vec3(w, 0.f))); };
  Input::InjectPointer(PointerPhase::Down, screen(path.front()));
  co_await NextFrame{};
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
  // Time advances by a fixed 1/60 s per frame, whatever the real frame length: 0.8 s makes about
  // 47 moves.
  for (float elapsed = 1.f / 60.f; elapsed < seconds; elapsed += 1.f / 60.f) {
    // The point `elapsed / seconds` of the way along the path.
    float left = elapsed / seconds * length;
    size_t i = 1;
    // Uses up whole segments until the remainder falls inside one. With segments of length 1 and
    // 3, three quarters of the way is 3: the first takes 1, and the remaining 2 is two thirds
    // along the second. The last segment is never skipped.
    while (i + 1 < path.size() && left > glm::distance(path[i - 1], path[i])) {
      left -= glm::distance(path[i - 1], path[i]);
      ++i;
    }
    const float part = glm::distance(path[i - 1], path[i]);
    // Repeated points make a segment of length zero, which would otherwise divide by zero; the
    // clamp keeps rounding from passing the segment's end.
    const glm::vec2 at = path[i - 1] + (path[i] - path[i - 1]) * (part > 0 ? std::min(1.f, left / part) : 0.f);
    Input::InjectPointer(PointerPhase::Move, screen(at));
    co_await NextFrame{};
  }
  // The loop stops just short of the end, so the exact last point is sent before the lift.
  Input::InjectPointer(PointerPhase::Move, screen(path.back()));
  co_await NextFrame{};
  Input::InjectPointer(PointerPhase::Up, screen(path.back()));
}

void RegisterPlaygroundTypes() { RegisterComponent<ToolPlayground>("ToolPlayground"); }

void RegisterPlaygroundActions() {
  UiActions::Register<ToolPlayground>("ToolPlayground.Restart", &ToolPlayground::Restart);
}

}  // namespace mk::showcase
