#pragma once
// A small stage for the music, sound and vibration: the settings panel's
// three persistent switches and three buttons (a tap, the hair dryer's loop,
// a win). Headless, a scripted finger taps through it with the same pointer
// input a player uses, so a run shows every switch and sound in use.
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class Button;
class Text;
class UIToggle;

namespace showcase {

class SoundCheck : public Component {
 public:
  Ref<UIToggle> music;
  Ref<UIToggle> sound;
  Ref<UIToggle> vibration;
  Ref<Button> tap;   // an interface sound
  Ref<Button> loop;  // starts or stops the hair dryer's loop
  Ref<Button> win;   // the win's jingle and vibration
  Ref<Text> status;
  bool always = false;  // script the finger in windowed runs too

  static void Describe(Fields<SoundCheck>& f);

 protected:
  void Start() override;
  void Update() override;

 private:
  Routine StartMusic();
  Routine Script();
  Routine Tap(const Component& target);
  void Say(const std::string& line);
  std::string States();
};

void RegisterSoundCheckTypes();

}  // namespace showcase
}  // namespace mk
