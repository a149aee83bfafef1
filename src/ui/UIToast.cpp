/*
 * Drives the notice strip from three shared values: status_, slidingOut_ and elapsedTime_. The
 * static calls find the toast that Awake put in an engine module and pass on to the member Show,
 * which sets icon, sound and time, then chooses a slide-in, a turn-round or a cross-fade and
 * starts AutoHide. AutoHide counts elapsedTime_ down and slides the strip out, so Hide and Close
 * merely zero that number. Tween callbacks hold a Ref to the toast and check it, since the toast
 * may be gone when they run.
 */
#include "ui/UIToast.h"

#include "audio/SoundManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Utf8.h"
#include "engine/content/Describe.h"
#include "engine/render/SpriteField.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace mk {

namespace {

constexpr glm::vec2 kRest{0.f, 0.f};
constexpr float kSlideTime = 0.125f;
constexpr float kSlideDelay = 0.05f;
constexpr float kFadeTime = 0.15f;

struct ToastState : EngineModule {
  Ref<UIToast> instance;
};

UIToast* Instance() {
  ToastState* s = Engine::CurrentModule<ToastState>();
  return s ? s->instance.Get() : nullptr;
}

UIToast* InstanceOrWarn() {
  UIToast* t = Instance();
  if (!t) log::Warn("[UIToast]  instance NULL");
  return t;
}

// For " Hi\n", b stops at 1 and e at 3, giving "Hi". In an all-blank string b meets e, so the
// result is empty.
std::string Trim(const std::string& s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void TraceToast(const char* state, ToastType type, const std::string& text) {
  if (Trace::On())
    Trace::Line("panel").Str("name", "UIToast").Str("kind", "Toast").Str("state", state).Str("toast", ToastTypeName(type)).Str(
        "message", text);
}

}  // namespace

const char* ToastTypeName(ToastType type) {
  switch (type) {
    case ToastType::Loading: return "Loading";
    case ToastType::Notification: return "Notification";
    case ToastType::Error: return "Error";
    case ToastType::Unlock: return "Unlock";
  }
  return "Unknown";
}

void UIToast::Describe(Fields<UIToast>& f) {
  f.Field("mainTransform", &UIToast::mainTransform)
      .Field("contentTransform", &UIToast::contentTransform)
      .Field("contentStartPos", &UIToast::contentStartPos)
      .Field("contents", &UIToast::contents)
      .Field("horizontalLayoutGroup", &UIToast::horizontalLayoutGroup)
      .Field("closeButton", &UIToast::closeButton)
      .Field("message", &UIToast::message)
      .Field("maxLengthToSplit", &UIToast::maxLengthToSplit)
      .Field("deActive", &UIToast::deActive)
      .Field("iconImage", &UIToast::iconImage)
      .Field("iconLoading", &UIToast::iconLoading)
      .Field("iconNotification", &UIToast::iconNotification)
      .Field("iconError", &UIToast::iconError)
      .Field("iconUnlock", &UIToast::iconUnlock)
      .Field("iconTip", &UIToast::iconTip)
      .Field("soundNotification", &UIToast::soundNotification)
      .Field("soundError", &UIToast::soundError)
      .Field("soundUnlock", &UIToast::soundUnlock)
      .Field("grids", &UIToast::grids);
}

UIToast* UIToast::instance() { return Instance(); }
ToastType UIToast::toastType() {
  UIToast* t = Instance();
  return t ? t->toastType_ : ToastType::Notification;
}
UIAnimStatus UIToast::Status() {
  UIToast* t = Instance();
  return t ? t->status_ : UIAnimStatus::IsHide;
}
float UIToast::elapsedTime() {
  UIToast* t = Instance();
  return t ? t->elapsedTime_ : 0.f;
}

void UIToast::ShowNotice(const std::string& mes) {
  if (UIToast* t = InstanceOrWarn()) t->Show(mes, ToastType::Notification, 3.f, nullptr, {});
}
void UIToast::ShowError(const std::string& mes) {
  if (UIToast* t = InstanceOrWarn()) t->Show(mes, ToastType::Error, 5.f, nullptr, {});
}
void UIToast::ShowUnlock(const std::string& mes, const Sprite* sprite) {
  if (UIToast* t = InstanceOrWarn()) t->Show(mes, ToastType::Unlock, 5.f, sprite, {});
}
void UIToast::ShowLoading(const std::string& mes, float timeAutoHide, const Sprite* icon) {
  if (UIToast* t = InstanceOrWarn()) t->Show(mes, ToastType::Loading, timeAutoHide, icon, {});
}
// The icon comes second here but fourth in the member Show, whose empty last argument means the
// caller brings no sound.
void UIToast::Show(const std::string& mes, const Sprite* icon, ToastType type, float timeAutoHide) {
  if (UIToast* t = InstanceOrWarn()) t->Show(mes, type, timeAutoHide, icon, {});
}
void UIToast::Hide(bool /*active: the running slide-out decides for itself*/) {
  if (UIToast* t = InstanceOrWarn()) t->elapsedTime_ = 0.f;
}

// Points into the toast itself, as the next three do, so the pointer must not be kept beyond the
// toast's life.
const Sprite* UIToast::IconNotification() {
  UIToast* t = Instance();
  return t ? &t->iconNotification : nullptr;
}
const Sprite* UIToast::IconError() {
  UIToast* t = Instance();
  return t ? &t->iconError : nullptr;
}
const Sprite* UIToast::IconUnlock() {
  UIToast* t = Instance();
  return t ? &t->iconUnlock : nullptr;
}
const Sprite* UIToast::IconTip() {
  UIToast* t = Instance();
  return t ? &t->iconTip : nullptr;
}

void UIToast::Awake() { Engine::Current()->Module<ToastState>().instance = Ref<UIToast>(this); }

void UIToast::OnDestroy() {
  // The slot is cleared only while it still holds this toast; otherwise destroying an old toast
  // would unregister a newer one.
  if (ToastState* s = Engine::CurrentModule<ToastState>(); s && s->instance.Get() == this) s->instance = {};
}

void UIToast::Start() {
  if (Button* b = closeButton.Get()) b->onClick.AddListener(*this, [] { Hide(true); });
  if (GameObject* d = deActive.Get()) d->SetActive(false);
  if (RectTransform* strip = contentTransform.Get()) strip->gameObject().SetActive(false);
  if (RectTransform* main = mainTransform.Get()) main->anchoredPosition = kRest;
}

void UIToast::Show(const std::string& mes) { Show(mes, ToastType::Notification, 3.f, nullptr, {}); }

void UIToast::Close() {
  if (toastType_ != ToastType::Loading) elapsedTime_ = 0.f;
}

// Length is counted in decoded characters, not bytes. With maxLength 5, "One. Two" has 8; ". " is
// found at 3, and "One", ".\n" and "Two" join to "One.\nTwo". A long message without any of the
// separators comes back unchanged.
std::string UIToast::BreakLines(const std::string& mes, int maxLength) {
  if (mes.empty() || static_cast<int64_t>(DecodeUtf8All(mes).size()) <= maxLength) return mes;
  // Order matters: "... " ends in ". " and "...! " ends in "! ", so the longer forms must be tried
  // before the shorter ones.
  static constexpr std::string_view kSeparators[] = {"...! ", "... ", ". ", "!? ", "! "};
  for (std::string_view sep : kSeparators) {
    if (mes.find(sep) == std::string::npos) continue;
    const std::string broken = std::string(sep.substr(0, sep.size() - 1)) + "\n";
    std::string out;
    size_t from = 0;
    for (size_t at; (at = mes.find(sep, from)) != std::string::npos; from = at + sep.size())
      out.append(mes, from, at - from).append(broken);
    out.append(mes, from, std::string::npos);
    return out;
  }
  return mes;
}

void UIToast::Show(const std::string& mesIn, ToastType type, float timeAutoHide, const Sprite* icon,
                   std::string soundEffect) {
  toastType_ = type;
  const std::string mes = BreakLines(mesIn, maxLengthToSplit);
  // Set before the duplicate check below, so repeating the notice on screen refreshes the
  // countdown of the AutoHide already running.
  elapsedTime_ = timeAutoHide;
  if (Image* img = iconImage.Get()) {
    if (!icon) {
      const Sprite* fallback = nullptr;
      const std::string* sound = nullptr;
      switch (type) {
        case ToastType::Loading: fallback = &iconLoading; break;
        case ToastType::Notification: fallback = &iconNotification, sound = &soundNotification; break;
        case ToastType::Error: fallback = &iconError, sound = &soundError; break;
        case ToastType::Unlock: fallback = &iconUnlock, sound = &soundUnlock; break;
      }
      if (fallback && !fallback->empty()) img->sprite = *fallback;
      // A configured default sound replaces the one passed in. This applies when the caller gave
      // no icon; a loading notice has no default sound.
      if (sound && !sound->empty()) soundEffect = *sound;
    } else {
      img->sprite = *icon;
    }
  }
  if (!soundEffect.empty()) SoundManager::Play(soundEffect);
  const std::string text = Trim(mes);
  Text* label = message.Get();
  // The trimmed, broken text is compared because that is the form the label holds. A strip sliding
  // out can still have the status IsShow, so the flag must rule it out here for the turn-round
  // below to happen.
  if (status_ == UIAnimStatus::IsShow && !slidingOut_ && label && label->text == text) {
    log::Warn("Sample mes... return");
    return;
  }
  // Ends the previous AutoHide; two at once would both subtract from elapsedTime_ and use the time
  // up twice as fast.
  StopAllRoutines();
  if (slidingOut_) {
    // Caught on its way out: turn the strip round, or the new notice would
    // vanish with the old one.
    strip_.Kill();
    // Reset by hand, because the callback that otherwise clears it belongs to the slide-out just
    // killed.
    slidingOut_ = false;
    SlideIn(text, true);
  } else if (status_ != UIAnimStatus::IsHide) {
    CrossFade(text);
  } else {
    SlideIn(text, false);
  }
  // The countdown starts along with the slide-in, so a fresh 3 s notice spends its first 0.175 s
  // (0.05 delay plus 0.125 slide) arriving.
  StartRoutine(AutoHide(true));
  if (GameObject* d = deActive.Get()) d->SetActive(toastType_ == ToastType::Loading);
  TraceToast("show", type, text);
}

// Undoes the switching-off that SlideIn and CrossFade do first. It runs at both the start and the
// end of a motion, so it must stay harmless to repeat.
void UIToast::ShowContent(bool withText) {
  if (Text* label = message.Get()) label->gameObject().SetActive(true);
  if (HorizontalLayoutGroup* layout = horizontalLayoutGroup.Get()) layout->SetEnabled(withText);
}

// Fades out in 0.15 s, swaps the text while the group is at alpha 0, then fades in over another
// 0.15 s. With an empty text the second fade also goes to 0, leaving the content invisible.
void UIToast::CrossFade(const std::string& text) {
  CanvasGroup* group = contents.Get();
  if (!group) {
    if (Text* label = message.Get()) label->text = text;
    return;
  }
  Tweens::KillTarget(group, true);
  Ref<UIToast> self(this);
  Tweens::Fade(*group, 0.f, kFadeTime).SetEase(Ease::Linear).OnComplete([self, text] {
    UIToast* t = self.Get();
    if (!t) return;
    const bool withText = !text.empty();
    if (Text* label = t->message.Get()) {
      label->text = text;
      label->gameObject().SetActive(false);
    }
    if (HorizontalLayoutGroup* layout = t->horizontalLayoutGroup.Get()) layout->SetEnabled(false);
    if (CanvasGroup* g = t->contents.Get())
      Tweens::Fade(*g, withText ? 1.f : 0.f, kFadeTime)
          .SetEase(Ease::Linear)
          .OnStart([self, withText] {
            if (UIToast* u = self.Get()) u->ShowContent(withText);
          })
          .OnComplete([self, withText] {
            if (UIToast* u = self.Get()) u->ShowContent(withText);
          });
  });
}

// With fromWhereItIs the strip keeps its present position and skips the delay, so a strip caught
// leaving reverses without a jump.
void UIToast::SlideIn(const std::string& text, bool fromWhereItIs) {
  RectTransform* strip = contentTransform.Get();
  SetStatus(UIAnimStatus::IsAnimationShow);
  const bool withText = !text.empty();
  if (Text* label = message.Get()) {
    label->text = text;
    label->gameObject().SetActive(false);
  }
  if (HorizontalLayoutGroup* layout = horizontalLayoutGroup.Get()) layout->SetEnabled(false);
  if (!strip) {
    log::Warn("[UIToast] " + gameObject().Path() + ": no strip to slide (contentTransform); the notice shows in place");
    ShowContent(withText);
    SetStatus(UIAnimStatus::IsShow);
    return;
  }
  strip->gameObject().SetActive(true);
  Tweens::KillTarget(strip, true);
  if (!fromWhereItIs) strip->anchoredPosition = HiddenPosition();
  Ref<UIToast> self(this);
  strip_ = Tweens::AnchorPos(*strip, kRest, kSlideTime)
               .SetDelay(fromWhereItIs ? 0.f : kSlideDelay)
               .OnStart([self, withText] {
                 UIToast* t = self.Get();
                 if (!t) return;
                 // A cross-fade to an empty text leaves the alpha at 0, so it is set afresh before
                 // the content appears.
                 if (CanvasGroup* g = t->contents.Get()) g->alpha = withText ? 1.f : 0.f;
                 t->ShowContent(withText);
               })
               .OnComplete([self, withText] {
                 UIToast* t = self.Get();
                 if (!t) return;
                 t->ShowContent(withText);
                 t->StartRoutine(t->OptimizeLayout());
                 t->SetStatus(UIAnimStatus::IsShow);
                 TraceToast("shown", t->toastType_, t->message ? t->message->text : std::string());
               });
}

// Without a start marker the hidden place equals the rest place: the strip does not travel and is
// just switched on and off.
glm::vec2 UIToast::HiddenPosition() const {
  RectTransform* start = contentStartPos.Get();
  return start ? start->anchoredPosition : kRest;
}

// Counts down once a frame: 1 s at 0.25 s per frame takes four passes. A time of zero or less
// skips the loop.
Routine UIToast::AutoHide(bool active) {
  while (elapsedTime_ > 0.f) {
    elapsedTime_ -= Time::deltaTime();
    co_await NextFrame{};
  }
  if (GameObject* d = deActive.Get()) d->SetActive(!active);
  RectTransform* strip = contentTransform.Get();
  if (!strip) {
    SetStatus(UIAnimStatus::IsHide);
    co_return;
  }
  // status_ is not changed until the tween ends, so this flag is what tells Show that the strip is
  // leaving.
  slidingOut_ = true;
  Ref<UIToast> self(this);
  strip_ = Tweens::AnchorPos(*strip, HiddenPosition(), kSlideTime).OnComplete([self] {
    UIToast* t = self.Get();
    if (!t) return;
    t->slidingOut_ = false;
    t->SetStatus(UIAnimStatus::IsHide);
    if (RectTransform* s = t->contentTransform.Get()) s->gameObject().SetActive(false);
    TraceToast("hidden", t->toastType_, t->message ? t->message->text : std::string());
  });
}

// Switches the fitters off and on one after another, each across a frame end, so three live
// fitters take three waits plus the final one.
Routine UIToast::OptimizeLayout() {
  for (const Ref<ContentSizeFitter>& ref : grids) {
    if (!ref) continue;
    ref->SetEnabled(false);
    co_await WaitForEndOfFrame{};
    // Fetched again after the wait, since the fitter may have been destroyed in between.
    if (ContentSizeFitter* fitter = ref.Get()) {
      fitter->SetEnabled(true);
      fitter->SetLayoutVertical();
    }
  }
  co_await WaitForEndOfFrame{};
}

void UIToast::SetStatus(UIAnimStatus status) { status_ = status; }

}  // namespace mk
