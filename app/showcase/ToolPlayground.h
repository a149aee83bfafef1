#pragma once
// A small stage for the tools: drop the brush in, drag it to the cheek,
// trace the heart, wait for the countdown's bell; the star starts it over.
// In headless runs a scripted finger plays it through the same pointer input
// a player's finger uses, so screenshots show every part in use.
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class AudioSource;
class DragDrop;
class MakeupStepInfo;
class TextMesh;
class TimerGamePlay;

namespace showcase {

class ToolPlayground : public Component {
 public:
  Ref<DragDrop> tool;
  Ref<GameObject> tip;  // the tool's working point
  Ref<MakeupStepInfo> area;
  Ref<GameObject> drawing;  // the drawing recogniser and the heart's draw target
  Ref<TimerGamePlay> timer;
  Ref<TextMesh> message;
  Ref<AudioSource> effects;  // plays what the tools ask for, until the game's sound manager does
  std::vector<glm::vec2> heart;  // the outline the scripted finger traces, world space
  bool always = false;           // script the finger in windowed runs too

  void Restart();
  static void Describe(Fields<ToolPlayground>& f);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Play();
  Routine Finger(std::vector<glm::vec2> path, float seconds);
  bool Reached() const;
  bool Scripted() const;
  void Say(const char* text);
  void OnWinDraw(const EventParam&);
  void OnCheckDraw(const EventParam&);

  void PlayToolSound(std::string_view name, bool stepSound);

  bool won_ = false;
  std::map<std::string, double, std::less<>> busyUntil_;  // step sounds still playing
  EventConnection winDraw_;
  EventConnection checkDraw_;
};

void RegisterPlaygroundTypes();
// The playground's UI actions, in the current engine.
void RegisterPlaygroundActions();

}  // namespace showcase
}  // namespace mk
