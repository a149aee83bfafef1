/*
 * Drives a demo screen's widgets: a fading panel, a capitalised label, a grid of numbers and a
 * control panel tied to a character, a mask and two audio sources. ShowcaseControls wires itself
 * in Start, where widget events lead to its private methods and the toggle and slider values are
 * applied once at once. The erased percentage has no event, so Update polls it. References are
 * looked up at each use, and a missing one switches off just the part that needs it.
 */
#include "showcase/ShowcaseUi.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Describe.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonError.h"
#include "engine/text/Utf8.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"

namespace mk::showcase {

void FadeInPanel::Describe(Fields<FadeInPanel>& f) { f.Field("duration", &FadeInPanel::duration); }

void FadeInPanel::Start() {
  auto* group = gameObject().GetComponent<CanvasGroup>();
  if (!group) return;
  // Alpha drops to zero before the tween is made, so the panel starts out transparent; without a
  // CanvasGroup nothing fades.
  group->alpha = 0;
  Tweens::Fade(*group, 1.f, duration).SetEase(Ease::OutQuad);
}

void UppercaseText::Describe(Fields<UppercaseText>&) {}

// Converts only the text present at this moment; a string assigned later keeps its own case.
void UppercaseText::Awake() {
  if (auto* text = gameObject().GetComponent<Text>()) text->text = ToUpper(text->text);
}

void NumberGrid::Describe(Fields<NumberGrid>& f) { f.Field("count", &NumberGrid::count); }

void NumberGrid::Start() {
  auto* grid = gameObject().GetComponent<GridView>();
  if (!grid) return;
  // The callback captures nothing, so it does not depend on this component staying alive. Indexes
  // start at 0 and labels at 1: with count 40, index 0 shows "1" and index 39 shows "40".
  grid->Init(count, [](GridView& g, int index, int, int) -> GameObject* {
    GameObject* cell = g.GetCell("Cell");
    if (!cell) return nullptr;
    if (auto* label = cell->GetComponentInChildren<Text>(true)) label->text = std::to_string(index + 1);
    return cell;
  });
}

void ShowcaseControls::Describe(Fields<ShowcaseControls>& f) {
  f.Field("skinButton", &ShowcaseControls::skinButton)
      .Field("soundButton", &ShowcaseControls::soundButton)
      .Field("modeToggle", &ShowcaseControls::modeToggle)
      .Field("modeLabel", &ShowcaseControls::modeLabel)
      .Field("volumeSlider", &ShowcaseControls::volumeSlider)
      .Field("volumeLabel", &ShowcaseControls::volumeLabel)
      .Field("erasedLabel", &ShowcaseControls::erasedLabel)
      .Field("character", &ShowcaseControls::character)
      .Field("mask", &ShowcaseControls::mask)
      .Field("music", &ShowcaseControls::music)
      .Field("effects", &ShowcaseControls::effects)
      .Field("clickSound", &ShowcaseControls::clickSound);
}

void ShowcaseControls::Start() {
  // Owned by the panel: a destroyed panel is never called.
  if (auto* b = skinButton.Get()) {
    b->onClick.AddListener(*this, [this] {
      Click();
      SwapSkin();
    });
  }
  if (auto* b = soundButton.Get()) b->onClick.AddListener(*this, [this] { Click(); });
  if (auto* t = modeToggle.Get()) {
    t->onValueChanged.AddListener(*this, [this](bool on) {
      Click();
      SetMode(on);
    });
    // Calls SetMode directly, not through the listener, so the mask and label match the toggle
    // from the start without a click sound.
    SetMode(t->isOn());
  }
  if (auto* s = volumeSlider.Get()) {
    s->onValueChanged.AddListener(*this, [this](float v) { SetVolume(v); });
    SetVolume(s->value());
  }
}

void ShowcaseControls::Update() {
  ScratchLayer* layer = mask.Get();
  Text* label = erasedLabel.Get();
  if (!layer || !label) return;
  // Rounds to the nearest whole percent, so a fraction of 0.996 already reads 100%.
  int percent = static_cast<int>(std::lround(layer->trueErasedFraction() * 100));
  // The text is rebuilt only when the shown number changes. shownPercent_ starts at -1, which no
  // real percentage equals, so even 0% is written the first time.
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  label->text = "ERASED " + std::to_string(percent) + "%";
}

void ShowcaseControls::Click() {
  if (auto* fx = effects.Get(); fx && clickSound) fx->PlayOneShot(clickSound);
}

void ShowcaseControls::SwapSkin() {
  SkeletonAnimation* c = character.Get();
  if (!c || !c->skeleton()) return;
  // The flag starts false, so the first press asks for "redhead" and the second for "default".
  redhead_ = !redhead_;
  try {
    c->skeleton()->SetSkin(redhead_ ? "redhead" : "default");
    // Slots are reset after the skin change and before the tints, because a later reset could
    // overwrite the colours set below.
    c->skeleton()->SetSlotsToSetupPose();
    // Tint a slot too, so both kinds of change show at once.
    if (Slot* blush = c->skeleton()->FindSlot("cheek_l")) blush->color = redhead_ ? glm::vec4(1, 0.55f, 0.6f, 1) : glm::vec4(1);
    if (Slot* blush = c->skeleton()->FindSlot("cheek_r")) blush->color = redhead_ ? glm::vec4(1, 0.55f, 0.6f, 1) : glm::vec4(1);
    c->RefreshPose();
  } catch (const SkeletonError& e) {
    log::Warn(std::string("[Showcase] ") + e.what());
  }
}

void ShowcaseControls::SetMode(bool restore) {
  if (auto* layer = mask.Get()) layer->SetMode(restore ? ScratchMode::Restore : ScratchMode::Erase);
  if (auto* label = modeLabel.Get()) label->text = restore ? "RESTORE" : "ERASE";
}

void ShowcaseControls::SetVolume(float v) {
  if (auto* m = music.Get()) m->volume = v;
  // Only the label is rounded: 0.456 shows "MUSIC 46%" while the source keeps 0.456.
  if (auto* label = volumeLabel.Get()) label->text = "MUSIC " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

void RegisterShowcaseUiTypes() {
  RegisterComponent<FadeInPanel>("FadeInPanel");
  RegisterComponent<UppercaseText>("UppercaseText");
  RegisterComponent<NumberGrid>("NumberGrid");
  RegisterComponent<ShowcaseControls>("ShowcaseControls");
}

}  // namespace mk::showcase
