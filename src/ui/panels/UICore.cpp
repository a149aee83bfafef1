/*
 * Forwards show, hide and status requests to the UIAnimation on the same object, which is looked
 * up in Awake and again whenever the stored reference is empty.
 */
#include "ui/panels/UICore.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "ui/panels/UIAnimation.h"

namespace mk {

void UICore::Describe(Fields<UICore>&) {}

void UICore::Awake() { anim_ = gameObject().GetComponent<UIAnimation>(); }

UIAnimation* UICore::anim() {
  if (!anim_) anim_ = gameObject().GetComponent<UIAnimation>();
  return anim_.Get();
}

UIAnimStatus UICore::state() {
  UIAnimation* a = anim();
  return a ? a->Status() : UIAnimStatus::IsHide;
}

// Without an animator a warning is logged and onDone is not run, so callers must not rely on it.
void UICore::Show(std::function<void()> onDone) {
  if (UIAnimation* a = anim()) a->Show({}, std::move(onDone), true);
  else log::Warn("[UICore] " + gameObject().Path() + " has no UIAnimation to show it");
}

void UICore::Hide() {
  if (UIAnimation* a = anim()) a->Hide({});
  else log::Warn("[UICore] " + gameObject().Path() + " has no UIAnimation to hide it");
}

}  // namespace mk
