#pragma once
// The showcase's UI behaviours: a fading panel, live labels, the controls
// that drive the character, the mask and the music, numbered grid cells and
// upper-cased language names.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"

namespace mk {

class AudioSource;
class Button;
class CanvasGroup;
class GridView;
class ScratchLayer;
class SkeletonAnimation;
class Slider;
class Text;
class Toggle;

namespace showcase {

// Fades its opacity group in from 0 when it starts.
class FadeInPanel : public Component {
 public:
  float duration = 0.8f;
  static void Describe(Fields<FadeInPanel>& f);

 protected:
  void Start() override;
};

// Shows its Text in capitals (Unicode-correct), whatever the content wrote.
class UppercaseText : public Component {
 public:
  static void Describe(Fields<UppercaseText>& f);

 protected:
  void Awake() override;
};

// Fills a grid view with `count` numbered cells made from the template "Cell".
class NumberGrid : public Component {
 public:
  int count = 40;
  static void Describe(Fields<NumberGrid>& f);

 protected:
  void Start() override;
};

class ShowcaseControls : public Component {
 public:
  Ref<Button> skinButton;
  Ref<Button> soundButton;
  Ref<Toggle> modeToggle;
  Ref<Text> modeLabel;
  Ref<Slider> volumeSlider;
  Ref<Text> volumeLabel;
  Ref<Text> erasedLabel;
  Ref<SkeletonAnimation> character;
  Ref<ScratchLayer> mask;
  Ref<AudioSource> music;
  Ref<AudioSource> effects;
  AudioClipRef clickSound;
  static void Describe(Fields<ShowcaseControls>& f);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Click();
  void SwapSkin();
  void SetMode(bool restore);
  void SetVolume(float v);
  bool redhead_ = false;
  int shownPercent_ = -1;
};

void RegisterShowcaseUiTypes();

}  // namespace showcase
}  // namespace mk
