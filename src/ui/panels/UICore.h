#pragma once
// Base of the full-screen panels and popups (home, level list, settings,
// language, rate, no internet): a thin wrapper around the UIAnimation on the
// same object. Screens show with playback, so a sliding panel enters from
// the side it leaves by.
#include <functional>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "ui/panels/UIAnimStatus.h"

namespace mk {

class UIAnimation;

class UICore : public Component {
 public:
  // The animator of this panel (taken from the object on first need).
  UIAnimation* anim();
  // IsHide when the panel has no animator.
  UIAnimStatus state();
  // anim.Show(no start callback, onDone, playback true).
  virtual void Show(std::function<void()> onDone);
  void Show() { Show({}); }
  virtual void Hide();

  static void Describe(Fields<UICore>& f);

 protected:
  // Derived panels extend it and call it first.
  void Awake() override;

 private:
  Ref<UIAnimation> anim_;
};

}  // namespace mk
