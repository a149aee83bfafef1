#pragma once
// The one notice strip of the interface: it slides in, shows an icon and a
// message for a while and slides back. A new notice while one is up
// cross-fades the content instead of sliding again; the same notice again
// only restarts its time; a notice raised while the strip is sliding out
// turns it round and slides it back in, so no notice is lost. A loading
// notice also blocks input. Anything may raise a notice through the static
// operations; without a toast in the scene they warn and do nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "ui/panels/UIAnimStatus.h"

namespace mk {

class Button;
class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;

enum class ToastType : int32_t { Loading = 0, Notification = 1, Error = 2, Unlock = 3 };
const char* ToastTypeName(ToastType type);

class UIToast : public Component {
 public:
  Ref<RectTransform> mainTransform;     // put at rest when it first runs
  Ref<RectTransform> contentTransform;  // the strip that slides; inactive while nothing shows
  Ref<RectTransform> contentStartPos;   // its anchored position is the strip's hidden place
  Ref<CanvasGroup> contents;            // fades the strip's content
  Ref<HorizontalLayoutGroup> horizontalLayoutGroup;
  Ref<Button> closeButton;
  Ref<Text> message;
  int32_t maxLengthToSplit = 36;  // longer messages break into lines at their sentence ends
  Ref<GameObject> deActive;       // blocks input under a loading notice
  Ref<Image> iconImage;
  Sprite iconLoading, iconNotification, iconError, iconUnlock, iconTip;
  std::string soundNotification, soundError, soundUnlock;
  std::vector<Ref<ContentSizeFitter>> grids;  // re-measured once a notice has slid in

  // The toast of the running scene, or null.
  static UIToast* instance();
  static ToastType toastType();
  // IsHide, IsAnimationShow (sliding in) or IsShow (also while sliding out).
  static UIAnimStatus Status();
  // Seconds the current notice has left.
  static float elapsedTime();

  static void ShowNotice(const std::string& mes);                                   // 3 s
  static void ShowError(const std::string& mes);                                    // 5 s
  static void ShowUnlock(const std::string& mes, const Sprite* sprite = nullptr);   // 5 s
  static void ShowLoading(const std::string& mes, float timeAutoHide, const Sprite* icon = nullptr);
  static void Show(const std::string& mes, const Sprite* icon, ToastType type, float timeAutoHide);
  // Ends the current notice: it slides out on the next frame.
  static void Hide(bool active);
  static const Sprite* IconNotification();
  static const Sprite* IconError();
  static const Sprite* IconUnlock();
  static const Sprite* IconTip();

  // A notification for 3 s.
  void Show(const std::string& mes);
  // Ends the current notice unless it is a loading one (the close button ends any).
  void Close();
  void Show(const std::string& mes, ToastType type, float timeAutoHide, const Sprite* icon, std::string soundEffect);

  // `mes` with its sentence ends turned into line breaks when it is longer
  // than `maxLength` characters: the first of "...! ", "... ", ". ", "!? ",
  // "! " that occurs, every occurrence of that one.
  static std::string BreakLines(const std::string& mes, int maxLength);
  // The strip is on its way out.
  bool slidingOut() const { return slidingOut_; }

  static void Describe(Fields<UIToast>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SlideIn(const std::string& text, bool fromWhereItIs);
  void CrossFade(const std::string& text);
  void ShowContent(bool withText);
  Routine AutoHide(bool active);
  Routine OptimizeLayout();
  glm::vec2 HiddenPosition() const;
  void SetStatus(UIAnimStatus status);

  ToastType toastType_ = ToastType::Notification;
  UIAnimStatus status_ = UIAnimStatus::IsHide;
  float elapsedTime_ = 0.f;
  bool slidingOut_ = false;
  Tween strip_;
};

}  // namespace mk
