/*
 * Shows and hides a panel by sliding or fading it, together with its child panels. Show and Hide
 * hand ShowAsync or HideAsync to the UIManager; these wait out a running motion, set the status
 * and call Play, which registers the panel and picks the motion. On a show the children start
 * after the panel's own motion and the last one completes it; on a hide they start alongside it.
 * Failed or unsupported motions are finished at once, so they too end in CompleteShow or
 * CompleteHide, which set the final status and run the callbacks.
 */
#include "ui/panels/UIAnimation.h"

#include <exception>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/content/Describe.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventField.h"
#include "engine/ui/UiTweens.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/detail/PanelEnumNames.h"
#include "ui/panels/detail/UIManagerState.h"

namespace mk {

namespace {

// The anchored position of every panel at rest.
constexpr glm::vec2 kRest{0.f, 0.f};

bool AnimatingIn(const std::vector<Ref<UIAnimation>>& list, UIAnimation::NavigationType navigation) {
  for (const Ref<UIAnimation>& p : list)
    if (p && p->navigation == navigation && p->Status() == UIAnimStatus::IsAnimationShow) return true;
  return false;
}

// Play registers the panel each time it runs, so without this check repeated shows would pile up
// duplicates.
void AddOnce(std::vector<Ref<UIAnimation>>& list, UIAnimation* panel) {
  for (const Ref<UIAnimation>& p : list)
    if (p.Get() == panel) return;
  list.emplace_back(panel);
}

}  // namespace

const char* UIAnimStatusName(UIAnimStatus status) {
  switch (status) {
    case UIAnimStatus::IsHide: return "IsHide";
    case UIAnimStatus::IsAnimationShow: return "IsAnimationShow";
    case UIAnimStatus::IsAnimationHide: return "IsAnimationHide";
    case UIAnimStatus::IsShow: return "IsShow";
  }
  return "Unknown";
}

// Returns a pointer into the name table, so the names there must be null-terminated and outlast
// the caller's use.
const char* MovePositionName(UIAnimation::MovePosition position) {
  for (auto& [name, value] : EnumNames<UIAnimation::MovePosition>::Get())
    if (value == position) return name.data();
  return "Unknown";
}

// The status is a content field too, so a panel can begin in a state other than IsHide; Start then
// leaves its active flag alone.
void UIAnimation::Describe(Fields<UIAnimation>& f) {
  f.Field("navigation", &UIAnimation::navigation)
      .Field("dontPlayWithParent", &UIAnimation::dontPlayWithParent)
      .Field("hideAtStart", &UIAnimation::hideAtStart)
      .Field("hideAtEnd", &UIAnimation::hideAtEnd)
      .Field("animationAtStart", &UIAnimation::animationAtStart)
      .Field("status", &UIAnimation::status_)
      .Field("animationIn", &UIAnimation::animationIn)
      .Field("startPos", &UIAnimation::startPos)
      .Field("timeAnimationIn", &UIAnimation::timeAnimationIn)
      .Field("timeDelayIn", &UIAnimation::timeDelayIn)
      .Field("m_StartEvent", &UIAnimation::m_StartEvent)
      .Field("m_ShowCompletedEvent", &UIAnimation::m_ShowCompletedEvent)
      .Field("animationOut", &UIAnimation::animationOut)
      .Field("endPos", &UIAnimation::endPos)
      .Field("timeAnimationOut", &UIAnimation::timeAnimationOut)
      .Field("timeDelayOut", &UIAnimation::timeDelayOut)
      .Field("m_HideCompletedEvent", &UIAnimation::m_HideCompletedEvent);
}

// Listeners hear real changes, not repeats, and the new value is stored first so that a listener
// reading Status() sees it.
void UIAnimation::SetStatus(UIAnimStatus status) {
  if (status_ == status) return;
  status_ = status;
  OnStatusChanged.Invoke(status);
}

RectTransform* UIAnimation::GetRectTransform() {
  if (!rectTransform_) rectTransform_ = gameObject().GetComponent<RectTransform>();
  return rectTransform_.Get();
}

// With add false the result may be null and callers must check it; the fades pass true because
// they cannot work without a group.
CanvasGroup* UIAnimation::GetCanvasGroup(bool add) {
  if (!canvasGroup_) canvasGroup_ = gameObject().GetComponent<CanvasGroup>();
  if (!canvasGroup_ && add) canvasGroup_ = gameObject().AddComponent<CanvasGroup>();
  return canvasGroup_.Get();
}

void UIAnimation::Awake() { rectTransform_ = gameObject().GetComponent<RectTransform>(); }

void UIAnimation::Start() {
  try {
    // A show asked for before this first run has already put the panel up.
    if (status_ == UIAnimStatus::IsHide) gameObject().SetActive(!hideAtStart);
    // Comes after the line above, which may have switched the object off; the show switches it on
    // again.
    if (animationAtStart) Show({}, {}, false);
  } catch (const std::exception& e) {
    log::Error("[UIAnimation] " + gameObject().name() + "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!" + e.what());
  }
}

void UIAnimation::Show(Callback onStart, Callback onCompleted, bool playback) {
  Show(std::move(onStart), std::move(onCompleted), {}, playback);
}

void UIAnimation::Show(Callback onStart, Callback onCompleted, Callback onHide, bool playback) {
  // Replaces the callback of an earlier show, so passing none clears it. CompleteHide runs it
  // once.
  onHideCompleted = std::move(onHide);
  UIManager* host = UIManager::instance();
  if (!host || !host->isActiveAndEnabled()) {
    // Show and Hide share this flag, so a panel without a manager warns once rather than on every
    // call.
    if (!warnedNoHost_) log::Warn("[UIAnimation] " + gameObject().Path() + ": no active UIManager, so it cannot show");
    warnedNoHost_ = true;
    return;
  }
  UIManager::DoStartRoutine(ShowAsync(playback, std::move(onStart), std::move(onCompleted)), *this);
}

void UIAnimation::Hide(Callback onCompleted) {
  UIManager* host = UIManager::instance();
  if (!host || !host->isActiveAndEnabled()) {
    if (!warnedNoHost_) log::Warn("[UIAnimation] " + gameObject().Path() + ": no active UIManager, so it cannot hide");
    warnedNoHost_ = true;
    return;
  }
  UIManager::DoStartRoutine(HideAsync(std::move(onCompleted)), *this);
}

// A screen or popup that has played is in these lists itself, so a second show during its own way
// in is dropped as well. Without panel state nothing is blocked.
bool UIAnimation::ShowBlockedByOther() const {
  detail::UIManagerState* state = detail::PanelState();
  if (!state) return false;
  return AnimatingIn(state->listScreen, navigation) || AnimatingIn(state->listPopup, navigation);
}

// The blocking check runs once, before the wait, so a dropped show never queues. Neither a dropped
// show nor one that finds the panel already shown runs its callbacks. No wait lies between the
// status check and SetStatus, so another routine cannot slip in there.
Routine UIAnimation::ShowAsync(bool playback, Callback onStart, Callback onCompleted) {
  // While one screen (or popup) is animating in, another show of that kind is dropped.
  if (ShowBlockedByOther()) co_return;
  while (IsAnimation()) co_await NextFrame{};
  if (status_ == UIAnimStatus::IsShow) co_return;
  SetStatus(UIAnimStatus::IsAnimationShow);
  Play(true, animationIn, playback, std::move(onStart), std::move(onCompleted));
}

Routine UIAnimation::HideAsync(Callback onCompleted) {
  while (IsAnimation()) co_await NextFrame{};
  // Hiding a hidden panel ends here without running onCompleted.
  if (status_ == UIAnimStatus::IsHide) co_return;
  SetStatus(UIAnimStatus::IsAnimationHide);
  Play(false, animationOut, false, {}, std::move(onCompleted));
}

// Play calls this for hides as well as shows, so a popup or screen also becomes the current one
// when it starts to leave.
void UIAnimation::Register() {
  detail::UIManagerState* state = detail::PanelState();
  if (!state) return;
  if (navigation == NavigationType::Popup) {
    AddOnce(state->listPopup, this);
    UIManager::SetCurPopup(this);
  } else if (navigation == NavigationType::Screen) {
    AddOnce(state->listScreen, this);
    UIManager::SetCurScreen(this);
  }
}

// playBack swaps the two slide places: a show normally comes in from startPos, but with playBack
// from endPos. A motion that does not fit the direction, such as SlideOut on a show, breaks out of
// the switch to the at-once ending.
void UIAnimation::Play(bool show, Type type, bool playBack, Callback onStart, Callback onCompleted) {
  Register();
  try {
    switch (type) {
      case Type::SlideIn:
        // The callbacks are passed as copies, not moved, because the catch below still needs them
        // if the motion throws.
        if (show) return SlideIn(GetPosition(playBack ? endPos : startPos), onStart, onCompleted);
        break;
      case Type::FadeIn:
        if (show) return FaceIn(onStart, onCompleted);
        break;
      case Type::SlideOut:
        if (!show) return SlideOut(GetPosition(playBack ? startPos : endPos), onCompleted);
        break;
      case Type::FadeOut:
        if (!show) return FaceOut(onCompleted);
        break;
      case Type::None: break;
    }
    // None, a value this build does not know, or an out motion asked to show:
    // no motion, but a complete show (or hide) all the same.
    if (type != Type::None)
      log::Warn(std::string("[UIAnimaion] ") + MovePositionName(startPos) + " not implemented! (" +
                gameObject().Path() + ": animation " + std::to_string(static_cast<int>(type)) + " cannot " +
                (show ? "show" : "hide") + ", done at once)");
    if (show) ShowAtOnce(onStart, onCompleted, true);
    else HideAtOnce(onCompleted, true);
  } catch (const std::exception& e) {
    log::Error(std::string("[UIAnimaion] SlideIn: ") + (IsAlive() ? "false" : "true") + "  " + gameObject().name() +
               " | " + e.what());
    // Done at once, so the panel never stays half way and later shows still run.
    if (show) ShowAtOnce(onStart, onCompleted, false);
    else HideAtOnce(onCompleted, false);
  }
}

// Both show motions keep the same timing and end the same way: the elements come in, then the panel is shown.
void UIAnimation::RunShowTween(Tween tween, Callback onStart, Callback onCompleted) {
  // The tween may outlive the panel, so the callbacks hold a Ref instead of this. With a delay of
  // 0.1 s, a motion of 0.3 s and a last child that takes 0.2 s, the panel counts as shown after
  // 0.6 s.
  Ref<UIAnimation> self(this);
  tween
      .SetDelay(timeDelayIn)
      .SetEase(Ease::OutCubic)
      .SetRealTime()
      .OnStart([self, onStart] {
        if (UIAnimation* a = self.Get()) a->Started(onStart);
      })
      .OnComplete([self, onCompleted] {
        if (UIAnimation* a = self.Get()) a->ShowElements([self, onCompleted] {
            if (UIAnimation* b = self.Get()) b->CompleteShow(onCompleted);
          });
      });
}

void UIAnimation::RunHideTween(Tween tween, Callback onCompleted) {
  Ref<UIAnimation> self(this);
  tween
      .SetDelay(timeDelayOut)
      .SetEase(Ease::InCubic)
      .SetRealTime()
      .OnComplete([self, onCompleted] {
        if (UIAnimation* a = self.Get()) a->CompleteHide(onCompleted);
      });
}

void UIAnimation::SlideIn(glm::vec2 from, Callback onStart, Callback onCompleted) {
  RectTransform* rect = GetRectTransform();
  // Play catches this and shows the panel at once instead.
  if (!rect) throw std::runtime_error("no layout rectangle to slide");
  // An earlier fade-out may have left the group at alpha 0, and the slide would then move an
  // invisible panel.
  if (CanvasGroup* group = GetCanvasGroup(false)) group->alpha = 1.f;
  Tweens::CompleteTarget(rect, false);
  gameObject().SetActive(true);
  // The tween is given a target and a duration but no origin, so the starting place must be set
  // before it is made.
  rect->anchoredPosition = from;
  RunShowTween(Tweens::AnchorPos(*rect, kRest, timeAnimationIn), std::move(onStart), std::move(onCompleted));
}

void UIAnimation::SlideOut(glm::vec2 to, Callback onCompleted) {
  RectTransform* rect = GetRectTransform();
  if (!rect) throw std::runtime_error("no layout rectangle to slide");
  Tweens::KillTarget(rect, true);
  RunHideTween(Tweens::AnchorPos(*rect, to, timeAnimationOut), std::move(onCompleted));
  // The children leave at the same time, and the empty callback means the hide ends with the
  // panel's own tween, not with theirs.
  HideElements({});
}

// A missing CanvasGroup is added, while a missing rectangle is tolerated. Alpha goes to 0 before
// the object is activated, so it does not flash up fully visible, and the position returns to rest
// because an earlier slide-out may have left it elsewhere.
void UIAnimation::FaceIn(Callback onStart, Callback onCompleted) {
  CanvasGroup* group = GetCanvasGroup(true);
  RectTransform* rect = GetRectTransform();
  Tweens::KillTarget(group, true);
  if (rect) Tweens::KillTarget(rect, true);
  group->alpha = 0.f;
  gameObject().SetActive(true);
  if (rect) rect->anchoredPosition = kRest;
  RunShowTween(Tweens::Fade(*group, 1.f, timeAnimationIn), std::move(onStart), std::move(onCompleted));
}

void UIAnimation::FaceOut(Callback onCompleted) {
  CanvasGroup* group = GetCanvasGroup(true);
  Tweens::KillTarget(group, true);
  RunHideTween(Tweens::Fade(*group, 0.f, timeAnimationOut), std::move(onCompleted));
  HideElements({});
}

void UIAnimation::ShowAtOnce(Callback onStart, Callback onCompleted, bool withChildren) {
  // Each step on its own: whatever failed before must not stop the completion.
  try {
    if (RectTransform* rect = GetRectTransform()) {
      Tweens::CompleteTarget(rect, false);
      rect->anchoredPosition = kRest;
    }
    if (CanvasGroup* group = GetCanvasGroup(false)) {
      Tweens::CompleteTarget(group, false);
      group->alpha = 1.f;
    }
    gameObject().SetActive(true);
  } catch (const std::exception& e) {
    log::Error("[UIAnimation] " + gameObject().name() + ": " + e.what());
  }
  Started(onStart);
  // Play passes false after an exception, so the completion then does not depend on the children.
  if (withChildren) {
    Ref<UIAnimation> self(this);
    ShowElements([self, onCompleted] {
      if (UIAnimation* a = self.Get()) a->CompleteShow(onCompleted);
    });
  } else {
    CompleteShow(onCompleted);
  }
}

void UIAnimation::HideAtOnce(Callback onCompleted, bool withChildren) {
  // The children are told to hide, but the completion below does not wait for their motions.
  if (withChildren) HideElements({});
  CompleteHide(onCompleted);
}

void UIAnimation::Started(const Callback& onStart) {
  Invoke(onStart, "start callback");
  Invoke([this] { m_StartEvent.Invoke(); }, "OnStart");
}

void UIAnimation::ShowElements(Callback onCompleted) { PlayChildren(true, std::move(onCompleted)); }
void UIAnimation::HideElements(Callback onCompleted) { PlayChildren(false, std::move(onCompleted)); }

// The children are gathered as Refs first, because callbacks run by Play may change the hierarchy.
// If three listed children take 0.2, 0.5 and 0.3 s, onCompleted runs after 0.3 s while the second
// is still moving. With no children it runs at once.
void UIAnimation::PlayChildren(bool show, Callback onCompleted) {
  // Direct children only: each plays its own children in turn.
  std::vector<Ref<UIAnimation>> children;
  for (const auto& child : gameObject().children())
    if (UIAnimation* a = child->GetComponent<UIAnimation>(); a && !a->dontPlayWithParent) children.emplace_back(a);
  if (children.empty()) {
    if (onCompleted) onCompleted();
    return;
  }
  // The parent is complete when the last-listed child is, whatever the others take.
  for (size_t i = 0; i < children.size(); ++i) {
    UIAnimation* child = children[i].Get();
    if (!child) continue;
    const bool last = i + 1 == children.size();
    // Calling Play directly skips the blocking and status checks of ShowAsync and HideAsync. The
    // child's status therefore goes straight to its final value on completion, without an
    // animating state.
    child->Play(show, show ? child->animationIn : child->animationOut, false, {}, last ? onCompleted : Callback{});
  }
}

// The status is set first, so the callback and the event already find the panel shown.
void UIAnimation::CompleteShow(const Callback& onCompleted) {
  SetStatus(UIAnimStatus::IsShow);
  Invoke(onCompleted, "show callback");
  Invoke([this] { m_ShowCompletedEvent.Invoke(); }, "OnShowCompleted");
  Report("shown");
}

void UIAnimation::CompleteHide(const Callback& onCompleted) {
  SetStatus(UIAnimStatus::IsHide);
  Invoke(onCompleted, "hide callback");
  Invoke([this] { m_HideCompletedEvent.Invoke(); }, "OnHideCompleted");
  if (onHideCompleted) {
    // Moved out and cleared before the call, since the callback may show the panel again and store
    // a new hide callback; clearing afterwards would wipe that one.
    Callback once = std::move(onHideCompleted);
    onHideCompleted = nullptr;
    Invoke(once, "hide callback of the show");
  }
  // A callback that showed the panel again keeps it up.
  if (status_ == UIAnimStatus::IsHide) gameObject().SetActive(!hideAtEnd);
  Report("hidden");
}

// Keeps an exception inside the one callback that threw it, so the steps after it, such as the
// event, the active flag and the report, still run. An empty callback is skipped.
void UIAnimation::Invoke(const Callback& callback, const char* what) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    log::Error("[UIAnimation] " + gameObject().name() + " " + what + ": " + e.what());
  } catch (...) {
    log::Error("[UIAnimation] " + gameObject().name() + " " + what + ": unknown exception");
  }
}

void UIAnimation::Report(const char* what) {
  if (navigation == NavigationType::None) return;
  log::Debug("[UIAnimation] " + gameObject().name() + " " + what);
  if (Trace::On()) {
    // Indexed by the number of the navigation value, so the order must match the enum. A negative
    // value turns into a huge size_t and reads as Unknown.
    static constexpr const char* kKinds[] = {"None", "Screen", "Menu", "Popup", "Toast"};
    const auto kind = static_cast<size_t>(navigation);
    Trace::Line("panel").Str("name", gameObject().name()).Str("kind", kind < 5 ? kKinds[kind] : "Unknown").Str("state", what);
  }
}

// Falls back to the rest place when the position cannot be worked out; a slide then runs for its
// full time without visible movement, and still completes.
glm::vec2 UIAnimation::GetPosition(MovePosition position) {
  RectTransform* rect = GetRectTransform();
  if (!rect) return kRest;
  try {
    return detail::SlidePosition(*rect, static_cast<int>(position));
  } catch (const std::exception& e) {
    log::Error("[UIAnimaion] GetPosition: " + gameObject().name() + " " + e.what() + "\n");
    return kRest;
  }
}

}  // namespace mk
