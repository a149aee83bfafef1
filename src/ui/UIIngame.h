#pragma once
// The overlay while a level is played: the level label, the next and replay
// buttons after a win, the settings, level list, home and hint buttons, and
// the player's half of the item choice (the item bar with up to three
// thumbnails, the first free and the others behind a rewarded advert, then
// a confirm button), the special-step question and the interstitials (one
// between steps behind a darkening overlay, one at the win). It changes the
// level only through events.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class Button;
class CanvasGroup;
class Image;
class LocalizationText;
class RectTransform;
class SelectItem;
class Text;
enum class AdEvent;

class UIIngame : public Component {
 public:
  Ref<Text> txtCurrentLevel;
  Ref<LocalizationText> lblCurrentLevel;  // the label's localized form ("LEVEL {0}"), when there is one
  Ref<Button> btnNext;
  Ref<Button> btnHint;
  Ref<Button> btnListLevel;
  Ref<Button> btnSetting;
  Ref<Button> btnHome;
  Ref<Button> btnReplay;
  Ref<GameObject> tick;
  Ref<GameObject> hand;
  Ref<Text> txtQuestion;
  Ref<RectTransform> bgText;
  Ref<CanvasGroup> cgSelectItem;
  Ref<Button> btnNextStep;
  Ref<Button> btnReplayStep;
  std::vector<Ref<SelectItem>> btnSelectItems;
  Ref<CanvasGroup> cvInter;
  Ref<GameObject> popupAsk;
  Ref<Button> btnActionYes;
  Ref<Button> btnActionNo;

  std::vector<int32_t> listSelectItemsUnlock;
  std::string adPosition;
  std::string currentHint;
  bool isOutro = false;
  bool winHandled = false;      // one WinLevel per level start
  bool rewardPending = false;   // a rewarded advert was asked for and has not answered

  void Reset();
  void SelectItemClick(int32_t index);
  // `callback` once the reward is earned; `noReward` (may be empty) when the
  // request ends without it: failed, refused, or closed before the reward.
  void ShowRewardChoseItem(std::function<void()> callback, std::function<void()> noReward = {});
  void ShowInterFinish();
  void UpdateText();
  void HandleShowAdsForHint();

  static void Describe(Fields<UIIngame>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void InitLevelHandler(const EventParam&);
  void FinishLevelHandler(const EventParam&);
  void WinLevelHandler(const EventParam&);
  void SelectItemHandler(const EventParam&);
  void RequestConfirmItemHandler(const EventParam&);
  void SelectMainItemHandler(const EventParam&);
  void ShowInterBetweenStepHandler(const EventParam&);
  void AskSpecialStepHandler(const EventParam&);
  Routine InterBetweenStep();
  void FadeInItemBar();
  void HideItemBar();
  void EndRewardRequest();
  bool Paid(int32_t index) const;
  int32_t Buttons(int32_t count) const;
  static std::string LevelNumber();
  static void InterResult(AdEvent status, const std::string& level);
  static void BackfillDone(const std::string& level);
  static void ShowInterstitialFor(const std::string& placement);
  static void ShowBackfillFor();
  static void BackfillFailed();

  std::vector<EventConnection> connections_;
  bool barShown_ = false;  // faded in and not yet answered
  std::function<void()> noReward_;  // of the pending rewarded request
  int32_t shownItem_ = -1;  // the item last chosen on the bar, marked while its choice is confirmed
  void MarkShownItem();
  void ChooseItemHandler(const EventParam& param);
};

}  // namespace mk
