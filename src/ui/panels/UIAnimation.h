#pragma once
// Makes a panel appear and disappear: slide in from an edge or fade in, slide
// out or fade out, with child panels playing together with their parent.
// Show and hide requests run as routines hosted by the UIManager (so they go
// on while the panel deactivates itself) and wait for a running animation to
// end; every motion runs on real time, untouched by the game's time scale.
//
// A panel whose animation is None (or a value this build does not know), or
// whose animation fails to start, completes at once with all its callbacks:
// it never stays half shown and never blocks the next show of its kind.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"
#include "ui/panels/UIAnimStatus.h"

namespace mk {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
class Transform;

class UIAnimation : public Component {
 public:
  enum class Type : int32_t { None = 0, SlideIn = 1, SlideOut = 2, FadeIn = 3, FadeOut = 4 };
  enum class MovePosition : int32_t {
    ParentPosition = 0,
    LocalPosition = 1,
    TopScreenEdge = 2,
    RightScreenEdge = 3,
    BottomScreenEdge = 4,
    LeftScreenEdge = 5
  };
  enum class NavigationType : int32_t { None = 0, Screen = 1, Menu = 2, Popup = 3, Toast = 4 };
  using Callback = std::function<void()>;

  // Screens and popups enter the UIManager's registry on their first play.
  NavigationType navigation = NavigationType::None;
  bool dontPlayWithParent = false;  // the parent's show and hide leave this panel alone
  bool hideAtStart = true;          // inactive when it first runs (active when false)
  bool hideAtEnd = true;            // inactive after a hide (left active, off-screen or transparent, when false)
  bool animationAtStart = false;    // shows itself (playback false) when it first runs
  Type animationIn = Type::FadeIn;
  MovePosition startPos = MovePosition::ParentPosition;  // where a slide-in starts
  float timeAnimationIn = 0.25f;
  float timeDelayIn = 0.f;
  UiEvent<> m_StartEvent;          // the show animation starts
  UiEvent<> m_ShowCompletedEvent;  // the show is complete, children included
  Type animationOut = Type::FadeOut;
  MovePosition endPos = MovePosition::ParentPosition;  // where a slide-out ends
  float timeAnimationOut = 0.175f;
  float timeDelayOut = 0.f;
  UiEvent<> m_HideCompletedEvent;
  // Heard after every change of status.
  UiEvent<UIAnimStatus> OnStatusChanged;
  // One-shot: given with the last Show, run after the next completed hide.
  Callback onHideCompleted;

  UIAnimStatus Status() const { return status_; }
  // Raises OnStatusChanged when the value changes.
  void SetStatus(UIAnimStatus status);
  bool IsAnimation() const {
    return status_ == UIAnimStatus::IsAnimationShow || status_ == UIAnimStatus::IsAnimationHide;
  }
  UiEvent<>& OnStart() { return m_StartEvent; }
  UiEvent<>& OnShowCompleted() { return m_ShowCompletedEvent; }
  UiEvent<>& OnHideCompleted() { return m_HideCompletedEvent; }
  // The panel's layout rectangle, fetched from its object when not known yet.
  RectTransform* GetRectTransform();
  // The panel's opacity group; with `add`, one is added when it has none.
  CanvasGroup* GetCanvasGroup(bool add);

  // With playback a slide-in enters from endPos and a slide-out leaves to
  // startPos (fades are unchanged). Nothing runs without a UIManager.
  virtual void Show(Callback onStart, Callback onCompleted, bool playback);
  // Also stores `onHide` (replacing any earlier one, also with nothing).
  virtual void Show(Callback onStart, Callback onCompleted, Callback onHide, bool playback);
  virtual void Hide(Callback onCompleted);
  void Show() { Show({}, {}, false); }
  void Show(bool playback) { Show({}, {}, playback); }
  void Hide() { Hide({}); }

  // The anchored position a slide starts from or ends at; (0, 0) is the rest position.
  glm::vec2 GetPosition(MovePosition position);

  // Motion helpers for any element, on the tween engine's default (game) time.
  // An empty target logs an error naming the helper and does nothing.
  static Tween DoScale(Transform* tran, float scaleTo, float timeAnimation, float delayTime = 0.f,
                       bool autoRevese = true);
  static Tween DoMoveZ(Transform* tran, float from, float to, float timeAnimation, float delayTime = 0.f,
                       bool autoRevese = true, Callback onDone = {});
  static Tween DoRotateZ(Transform* tran, float to, float timeAnimation, float delayTime = 0.f, Callback onDone = {});
  static Tween DoAlpha(Graphic* img, float from, float to, float timeAnimation, float delayTime = 0.f,
                       bool autoRevese = true, Callback onDone = {});
  static Tween DoShakeScreen(Transform* tran, float timeAnimation, float strength, float timeDelay = 0.f,
                             Callback onDone = {});
  // Counts a label from startValue to endValue in endValue x timeAnimationScale
  // seconds (0.25 s to 1.5 s), formatting with `fomat` ("{}" is the number).
  static Tween DoNumber(Text* text, int startValue, int endValue, const std::string& fomat, Callback onDone = {});
  static Tween DoNumber(Text* text, int startValue, int endValue, const std::string& fomat, float timeAnimationScale,
                        Callback onDone);
  // The length DoNumber gives a count: endValue x scale, from 0.25 s to 1.5 s.
  static float NumberDuration(int endValue, float timeAnimationScale = 0.01f);

  static void Describe(Fields<UIAnimation>& f);

 protected:
  void Awake() override;
  void Start() override;

 private:
  Routine ShowAsync(bool playback, Callback onStart, Callback onCompleted);
  Routine HideAsync(Callback onCompleted);
  bool ShowBlockedByOther() const;
  // Plays `type` as the show (or hide) of this panel; `onCompleted` ends it.
  void Play(bool show, Type type, bool playBack, Callback onStart, Callback onCompleted);
  void Register();
  void SlideIn(glm::vec2 from, Callback onStart, Callback onCompleted);
  void SlideOut(glm::vec2 to, Callback onCompleted);
  void FaceIn(Callback onStart, Callback onCompleted);
  void FaceOut(Callback onCompleted);
  void RunShowTween(Tween tween, Callback onStart, Callback onCompleted);
  void RunHideTween(Tween tween, Callback onCompleted);
  // Shows or hides without motion: the None type, an unknown type, a failure.
  void ShowAtOnce(Callback onStart, Callback onCompleted, bool withChildren);
  void HideAtOnce(Callback onCompleted, bool withChildren);
  void Started(const Callback& onStart);
  void ShowElements(Callback onCompleted);
  void HideElements(Callback onCompleted);
  void PlayChildren(bool show, Callback onCompleted);
  void CompleteShow(const Callback& onCompleted);
  void CompleteHide(const Callback& onCompleted);
  // Runs a callback of game code; a throw is logged and the panel goes on.
  void Invoke(const Callback& callback, const char* what);
  void Report(const char* what);

  UIAnimStatus status_ = UIAnimStatus::IsHide;
  Ref<RectTransform> rectTransform_;
  Ref<CanvasGroup> canvasGroup_;
  bool warnedNoHost_ = false;
};

const char* MovePositionName(UIAnimation::MovePosition position);

}  // namespace mk
