/*
 * Runs the HUD of a level: its buttons, the item bar, the special question and the adverts around
 * them. Start wires the fixed buttons, while each handler that opens the bar replaces the
 * listeners on it, so the latest event decides what a tap means. A tap on an item goes out as
 * ChooseItem, and RequestConfirmItem later reopens the bar to change or confirm the choice.
 * Rewarded requests share rewardPending and noReward_, which keep the bar locked until the advert
 * answers or Update finds none on its way. InitLevel puts everything back for a new level.
 */
#include "ui/UIIngame.h"

#include <algorithm>
#include <utility>

#include "audio/SoundManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/render/TextureCache.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/GameServices.h"
#include "level/SelectItemInfo.h"
#include "localization/LocalizationTable.h"
#include "localization/LocalizationText.h"
#include "tools/SelectItem.h"

namespace mk {

namespace {
constexpr float kBarFade = 0.5f;
constexpr int32_t kPreparedItems = 3;  // at most three items are wired and given thumbnails

void Post(EventID id, const EventParam& p = {}) { EventDispatcher::Instance()->PostEvent(id, p); }

void SetActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}
void SetActive(const Ref<Button>& b, bool on) {
  if (Button* g = b.Get()) g->gameObject().SetActive(on);
}

// Null without a DataManager or a current stage, so callers check before they use it.
std::shared_ptr<StageData> Stage() {
  return DataManager::HasInstance() ? DataManager::Instance()->CurrentStage() : nullptr;
}
}  // namespace

void UIIngame::Describe(Fields<UIIngame>& f) {
  f.Field("txtCurrentLevel", &UIIngame::txtCurrentLevel)
      .Field("lblCurrentLevel", &UIIngame::lblCurrentLevel)
      .Field("btnNext", &UIIngame::btnNext)
      .Field("btnHint", &UIIngame::btnHint)
      .Field("btnListLevel", &UIIngame::btnListLevel)
      .Field("btnSetting", &UIIngame::btnSetting)
      .Field("btnHome", &UIIngame::btnHome)
      .Field("btnReplay", &UIIngame::btnReplay)
      .Field("tick", &UIIngame::tick)
      .Field("hand", &UIIngame::hand)
      .Field("txtQuestion", &UIIngame::txtQuestion)
      .Field("bgText", &UIIngame::bgText)
      .Field("cgSelectItem", &UIIngame::cgSelectItem)
      .Field("btnNextStep", &UIIngame::btnNextStep)
      .Field("btnReplayStep", &UIIngame::btnReplayStep)
      .Field("btnSelectItems", &UIIngame::btnSelectItems)
      .Field("cvInter", &UIIngame::cvInter)
      .Field("popupAsk", &UIIngame::popupAsk)
      .Field("btnActionYes", &UIIngame::btnActionYes)
      .Field("btnActionNo", &UIIngame::btnActionNo);
}

// Gives "0" when there is no stage. The text serves as the label's number and as the level or
// placement in advert logs.
std::string UIIngame::LevelNumber() {
  auto s = Stage();
  return std::to_string(s ? s->level : 0);
}


void UIIngame::OnEnable() {
  auto& bus = *EventDispatcher::Instance();
  auto on = [&](EventID id, void (UIIngame::*h)(const EventParam&), EventType band = EventType::Normal) {
    connections_.push_back(bus.RegisterListener(id, EventCallback::Of(this, h), band));
  };
  on(EventID::InitLevel, &UIIngame::InitLevelHandler);
  on(EventID::FinishLevel, &UIIngame::FinishLevelHandler);
  // The one event taken in the Early band; GameUIManager handles the same WinLevel in the Normal
  // band.
  on(EventID::WinLevel, &UIIngame::WinLevelHandler, EventType::Early);
  on(EventID::SelectItem, &UIIngame::SelectItemHandler);
  on(EventID::ChooseItem, &UIIngame::ChooseItemHandler);
  on(EventID::RequestConfirmItem, &UIIngame::RequestConfirmItemHandler);
  on(EventID::SelectMainItem, &UIIngame::SelectMainItemHandler);
  on(EventID::ShowInterBetweenStep, &UIIngame::ShowInterBetweenStepHandler);
  on(EventID::AskSpecialStep, &UIIngame::AskSpecialStepHandler);
}

void UIIngame::OnDisable() { connections_.clear(); }

void UIIngame::Start() {
  if (CanvasGroup* c = cvInter.Get()) c->gameObject().SetActive(false);
  adPosition = "level_" + LevelNumber();
  auto wire = [this](Ref<Button>& b, std::function<void()> fn) {
    if (Button* button = b.Get()) button->onClick.AddListener(*this, std::move(fn));
  };
  wire(btnNext, [this] {
    Post(EventID::InitLevel);
    Reset();
  });
  wire(btnReplay, [this] {
    Post(EventID::Replay);
    SoundManager::Play("Button");
    Reset();
  });
  wire(btnSetting, [] { Post(EventID::ShowSetting); });
  wire(btnHome, [] {
    // The win screen puts up a medium rectangle, which would otherwise stay over home.
    GameServices::Ads().HideMREC();
    Post(EventID::ShowHome);
  });
  wire(btnHint, [this] {
    // Hidden on the first tap, so a level takes one hint request; InitLevelHandler brings the
    // button back.
    SetActive(btnHint, false);
    HandleShowAdsForHint();
  });
  wire(btnListLevel, [this] {
    // The list stays closed from FinishLevel until the win or a Reset clears isOutro.
    if (!isOutro) Post(EventID::ShowListLevel);
  });
  wire(btnActionYes, [this] {
    SetActive(popupAsk, false);
    // False tells the listeners to go on without a reward; the other button sends true, and only
    // after its advert has succeeded.
    Post(EventID::ContinueFinish, false);
    SoundManager::Play("Button");
  });
  wire(btnActionNo, [this] {
    SetActive(popupAsk, false);
    // Without the reward the question comes back: the level waits for an answer.
    Ref<GameObject> ask = popupAsk;
    ShowRewardChoseItem([] { Post(EventID::ContinueFinish, true); }, [ask] { SetActive(ask, true); });
    SoundManager::Play("Button");
  });
  // Puts the HUD into its between-levels state, whatever visibility the scene was authored with.
  Reset();
  LocalizationTable::AddLocalizationChanged(*this, [this] { UpdateText(); });
}

void UIIngame::Update() {
  // A rewarded video closed before its reward never answers, and neither does
  // a network that shows nothing: once no full-screen advert is on its way the
  // request is over, and the bar takes taps again.
  if (rewardPending && !GameServices::Ads().FullScreenPending()) {
    // Taken out before it is called, so it runs once, and it may start a new request without its
    // own fallback being wiped afterwards.
    auto miss = std::exchange(noReward_, {});
    EndRewardRequest();
    if (miss) miss();
  }
}

// Unlocks the bar only if it is shown and fully faded in. During a fade the flag alone is cleared,
// and the fade's completion does the unlocking.
void UIIngame::EndRewardRequest() {
  rewardPending = false;
  if (CanvasGroup* c = cgSelectItem.Get(); c && barShown_ && c->alpha >= 1) c->interactable = true;
}

void UIIngame::Reset() {
  SetActive(btnNext, false);
  SetActive(btnReplay, false);
  SetActive(tick, false);
  SetActive(hand, false);
  isOutro = false;
  // The hand's tween is stopped along with hiding it, so it does not go on moving a hidden object.
  if (GameObject* h = hand.Get()) Tweens::KillTarget(&h->transform());
  HideItemBar();
  listSelectItemsUnlock.clear();
  // No button has index -1, so the next call switches the marks off.
  shownItem_ = -1;
  MarkShownItem();
}

void UIIngame::MarkShownItem() {
  for (size_t i = 0; i < btnSelectItems.size(); ++i)
    if (SelectItem* item = btnSelectItems[i].Get())
      if (GameObject* mark = item->selected.Get()) mark->SetActive(static_cast<int32_t>(i) == shownItem_);
}

// The running fade is stopped first, or it would raise the alpha again. Raycasts are switched off
// as well, since a bar at alpha 0 could still catch touches meant for the level.
void UIIngame::HideItemBar() {
  barShown_ = false;
  if (CanvasGroup* c = cgSelectItem.Get()) {
    Tweens::KillTarget(c);
    c->alpha = 0;
    c->interactable = false;
    c->blocksRaycasts = false;
  }
}

// The bar catches touches from the start but reacts to them only after the fade, so an early tap
// neither picks an item nor falls through to the level. The fade starts from the present alpha, so
// a bar that is already visible does not blink.
void UIIngame::FadeInItemBar() {
  CanvasGroup* c = cgSelectItem.Get();
  if (!c) return;
  barShown_ = true;
  Tweens::KillTarget(c);
  c->interactable = false;
  c->blocksRaycasts = true;
  Ref<UIIngame> self(this);
  Tweens::Fade(*c, 1, kBarFade).SetTarget(*c).OnComplete([self] {
    UIIngame* h = self.Get();
    // The bar may have been hidden or the HUD destroyed since the fade began.
    if (!h || !h->barShown_) return;
    // With a reward still pending the bar stays locked, and EndRewardRequest unlocks it later.
    if (CanvasGroup* g = h->cgSelectItem.Get()) g->interactable = !h->rewardPending;
  });
}

void UIIngame::InitLevelHandler(const EventParam&) {
  GameServices::Ads().HideMREC();
  adPosition = "level_" + LevelNumber();
  Reset();
  // Arms the win handling again; without this the next level's win would be ignored.
  winHandled = false;
  rewardPending = false;
  // A fallback left from the last level must not bring its question back in this one.
  noReward_ = {};
  SetActive(popupAsk, false);
  SetActive(btnHint, true);
  // The localised label is preferred and gets the bare number; the plain text is the fallback,
  // such as "LEVEL 7".
  if (LocalizationText* l = lblCurrentLevel.Get()) l->SetArgument(LevelNumber());
  else if (Text* t = txtCurrentLevel.Get()) t->text = "LEVEL " + LevelNumber();
  GameServices::Ads().ResetLastTimeShowAd();
}

void UIIngame::FinishLevelHandler(const EventParam&) {
  SetActive(btnHint, false);
  SetActive(tick, true);
  // The delayed call holds a Ref to the tick alone and so does not depend on the HUD still being
  // there after 1.5 seconds.
  Ref<GameObject> t = tick;
  Tweens::DelayedCall(1.5f, [t] { SetActive(t, false); }, true).SetTarget(*this);
  SetActive(hand, false);
  isOutro = true;
}

void UIIngame::WinLevelHandler(const EventParam&) {
  // A second WinLevel of the same level would show the win advert again.
  if (winHandled) return;
  winHandled = true;
  isOutro = false;
  // Whoever answered the last choice, its bar never stands over the win's buttons; nor is
  // there a hint to ask for once the level is won.
  HideItemBar();
  SetActive(btnHint, false);
  SetActive(btnNext, true);
  SetActive(btnReplay, true);
  GameServices::Ads().ShowMREC("EndScreen", "EndScreen");
  ShowInterFinish();
}

// An item counts as paid once it is in the unlock list, which also holds the free first item.
// Reset and the confirm button empty the list.
bool UIIngame::Paid(int32_t index) const {
  return std::find(listSelectItemsUnlock.begin(), listSelectItemsUnlock.end(), index) != listSelectItemsUnlock.end();
}

// The smallest of three limits: 5 items on 4 buttons give 3, and 2 items give 2. It cannot exceed
// the number of buttons, so the loop that uses it stays inside btnSelectItems.
int32_t UIIngame::Buttons(int32_t count) const {
  return std::min({kPreparedItems, count, static_cast<int32_t>(btnSelectItems.size())});
}

void UIIngame::SelectItemHandler(const EventParam& param) {
  const auto* info = std::any_cast<SelectItemInfo>(&param);
  if (!info) return;
  if (info->multipleCount < 1) {
    log::Warn("[UIIngame] SelectItem with " + std::to_string(info->multipleCount) + " items; ignored");
    return;
  }
  FadeInItemBar();
  // There is nothing to confirm before an item has been chosen.
  SetActive(btnNextStep, false);
  SetActive(btnReplayStep, false);
  shownItem_ = -1;
  MarkShownItem();
  for (size_t i = 0; i < btnSelectItems.size(); ++i)
    if (SelectItem* item = btnSelectItems[i].Get()) item->gameObject().SetActive(static_cast<int32_t>(i) < info->multipleCount);
  // The first item is free. Listing it as unlocked keeps RequestConfirmItemHandler from putting a
  // video badge on it or asking for an advert.
  if (!Paid(0)) listSelectItemsUnlock.push_back(0);
  const ThumbnailManager* pictures =
      DataManager::HasInstance() ? DataManager::Instance()->thumbnailAsset.get() : nullptr;
  auto stage = Stage();
  const std::string stageName = stage ? stage->name.value_or("") : "";
  for (int32_t i = 0; i < Buttons(info->multipleCount); ++i) {
    SelectItem* item = btnSelectItems[static_cast<size_t>(i)].Get();
    if (!item) continue;
    if (Button* b = item->button.Get()) {
      // The buttons are reused from step to step, so the old listeners must go or one tap would
      // act twice.
      b->onClick.RemoveAllListeners();
      if (i == 0) b->onClick.AddListener(*this, [this] { SelectItemClick(0); });
      else b->onClick.AddListener(*this, [this, i] { ShowRewardChoseItem([this, i] { SelectItemClick(i); }); });
    }
    if (Image* im = item->thumbnail.Get()) {
      const PictureRef* pic =
          pictures ? pictures->GetSpriteItem(stageName, MakeupStepName(info->step), std::to_string(i)) : nullptr;
      // Cleared first, so the last step's picture cannot linger. If there is no usable file the
      // image is switched off, so no empty one is drawn.
      im->sprite = Sprite{};
      if (pic && !TextureCache::Current().IsMissing(pic->file)) im->sprite.path = pic->file;
      im->SetEnabled(!im->sprite.empty());
    }
    if (GameObject* badge = item->rewardVideo.Get()) badge->SetActive(i > 0);
  }
}

void UIIngame::SelectItemClick(int32_t index) {
  if (!Paid(index)) listSelectItemsUnlock.push_back(index);
  HideItemBar();
  // Sent as a plain int because ChooseItemHandler reads it with any_cast<int>, which matches the
  // exact type only.
  Post(EventID::ChooseItem, static_cast<int>(index));
}

void UIIngame::ChooseItemHandler(const EventParam& param) {
  // Whoever chose (a tap here or the bot), the bar marks that item when it comes back.
  if (const int* index = std::any_cast<int>(&param)) shownItem_ = *index;
}

// Reopens the bar after a choice, with the button to confirm it. Which items are visible is left
// as SelectItemHandler set it; just the listeners, the badges and the mark are renewed.
void UIIngame::RequestConfirmItemHandler(const EventParam&) {
  FadeInItemBar();
  SetActive(btnNextStep, true);
  SetActive(btnReplayStep, false);
  MarkShownItem();
  if (Button* next = btnNextStep.Get()) {
    next->onClick.RemoveAllListeners();
    next->onClick.AddListener(*this, [this] {
      // What was unlocked counts for this choice only, so the next one starts with its first item
      // free and the others behind an advert.
      listSelectItemsUnlock.clear();
      Post(EventID::ConfirmItem);
      HideItemBar();
    });
  }
  for (size_t k = 0; k < btnSelectItems.size(); ++k) {
    SelectItem* item = btnSelectItems[k].Get();
    if (!item) continue;
    const auto i = static_cast<int32_t>(k);
    if (Button* b = item->button.Get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener(*this, [this, i] {
        // Checked at the tap. With 0 and 2 in the unlock list, a tap on 2 picks it at once, while
        // a tap on 1 asks for an advert first.
        if (Paid(i)) SelectItemClick(i);
        else ShowRewardChoseItem([this, i] { SelectItemClick(i); });
      });
    }
    if (GameObject* badge = item->rewardVideo.Get()) badge->SetActive(!Paid(i));
  }
}

// Offers a single item behind an advert. The next button declines it with false, and a finished
// advert accepts it with true. The event must carry a value, though the value itself is not read.
void UIIngame::SelectMainItemHandler(const EventParam& param) {
  if (!param.has_value()) return;
  FadeInItemBar();
  SetActive(btnNextStep, true);
  SetActive(btnReplayStep, false);
  if (Button* next = btnNextStep.Get()) {
    next->onClick.RemoveAllListeners();
    next->onClick.AddListener(*this, [this] {
      Post(EventID::ConfirmMainItem, false);
      HideItemBar();
    });
  }
  for (size_t k = 0; k < btnSelectItems.size(); ++k)
    if (SelectItem* item = btnSelectItems[k].Get()) item->gameObject().SetActive(k == 0);
  if (btnSelectItems.empty()) return;
  SelectItem* first = btnSelectItems[0].Get();
  // The next button is already wired by now, so the player can go on even without an item button.
  if (!first) return;
  if (Button* b = first->button.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(*this, [this] {
      ShowRewardChoseItem([this] {
        Post(EventID::ConfirmMainItem, true);
        HideItemBar();
      });
    });
  }
  if (Image* im = first->thumbnail.Get()) {
    const ThumbnailManager* pictures =
        DataManager::HasInstance() ? DataManager::Instance()->thumbnailAsset.get() : nullptr;
    auto stage = Stage();
    const PictureRef* pic = pictures && stage ? pictures->GetSpriteItem(stage->name.value_or(""), "", "") : nullptr;
    im->sprite = Sprite{};
    if (pic) im->sprite.path = pic->file;
  }
  if (GameObject* badge = first->rewardVideo.Get()) badge->SetActive(true);
}

// Locks the bar and asks for a rewarded advert: callback runs on success, noReward on other
// outcomes. Both are optional. If the advert layer does not answer, Update ends the request and
// runs noReward.
void UIIngame::ShowRewardChoseItem(std::function<void()> callback, std::function<void()> noReward) {
  // One request at a time: taps while it is pending change nothing.
  if (rewardPending) return;
  rewardPending = true;
  noReward_ = std::move(noReward);
  if (CanvasGroup* c = cgSelectItem.Get()) c->interactable = false;
  const std::string placement = LevelNumber();
  Ref<UIIngame> self(this);
  GameServices::Ads().ShowVideoReward(
      [self, placement, callback](AdEvent status) {
        GameServices::Ads().SetAdShowing(false);
        std::function<void()> miss;
        if (UIIngame* h = self.Get()) {
          // If Update has already given up on this request, noReward_ is empty here and the
          // fallback does not run a second time.
          miss = std::exchange(h->noReward_, {});
          // The request is closed before either callback runs, so a callback can hide the bar or
          // start another request without this undoing it.
          h->EndRewardRequest();
        }
        if (status == AdEvent::Success) {
          GameServices::LogEvent("FEATURE_ADS_REWARD_SHOW", {{"placement", placement}});
          GameServices::LogAttribution("af_rewarded_displayed");
          // Both callbacks may use the HUD through a captured this, so they run only while it
          // still exists.
          if (self && callback) callback();
          return;
        }
        // NotTimeToShow is not logged as a failure, but it still runs the fallback, as no reward
        // was earned.
        if (status != AdEvent::NotTimeToShow)
          GameServices::LogEvent("FEATURE_ADS_REWARD_FAIL", {{"placement", placement}, {"errormsg", AdEventName(status)}});
        if (self && miss) miss();
      },
      adPosition, placement);
}

// The level is the one the advert was asked for: the answer comes later, and
// after the win's advert the next stage is already current.
void UIIngame::InterResult(AdEvent status, const std::string& level) {
  GameServices::Ads().SetAdShowing(false);
  // The advert was held back rather than shown or failed, so nothing is logged.
  if (status == AdEvent::NotTimeToShow) return;
  if (status == AdEvent::Success) {
    GameServices::LogEvent("FEATURE_AD_INTER_SHOW");
    GameServices::LogAttribution("af_inters_displayed", {{"level", level}});
    return;
  }
  GameServices::LogEvent("FEATURE_AD_INTER_FAIL", {{"errormsg", AdEventName(status)}});
}

// A backfill is logged under the same names as an interstitial, so the figures count the two
// together.
void UIIngame::BackfillDone(const std::string& level) {
  GameServices::Ads().SetAdShowing(false);
  GameServices::LogEvent("FEATURE_AD_INTER_SHOW");
  GameServices::LogAttribution("af_inters_displayed", {{"level", level}});
}

void UIIngame::ShowInterstitialFor(const std::string& placement) {
  IGameAds& ads = GameServices::Ads();
  // Copied into the callback, which therefore needs neither the HUD nor the stage of that later
  // moment.
  const std::string level = LevelNumber();
  ads.ShowInterstitial([level](AdEvent status) { InterResult(status, level); }, placement, level);
}

void UIIngame::ShowBackfillFor() {
  const std::string level = LevelNumber();
  GameServices::Ads().ShowBackfill([level] { BackfillDone(level); }, &UIIngame::BackfillFailed);
}

void UIIngame::BackfillFailed() { GameServices::LogEvent("FEATURE_AD_INTER_FAIL", {{"errormsg", "fail show backfill"}}); }

// A ready interstitial goes first. The backfill is shown only if IsTimeToShowAds agrees, a test
// that InterBetweenStep does not make for its own backfill.
void UIIngame::ShowInterFinish() {
  IGameAds& ads = GameServices::Ads();
  if (ads.InterstitialIsReady()) ShowInterstitialFor(adPosition);
  else if (ads.IsTimeToShowAds()) ShowBackfillFor();
}

void UIIngame::ShowInterBetweenStepHandler(const EventParam&) { StartRoutine(InterBetweenStep()); }

Routine UIIngame::InterBetweenStep() {
  CanvasGroup* c = cvInter.Get();
  if (c) {
    c->gameObject().SetActive(true);
    c->alpha = 0;
    // The cover darkens to 0.8 over 1.5 seconds, which is the sum of the two waits below: the
    // advert is asked for at 1.2 seconds and the cover goes at 1.5.
    Tweens::Fade(*c, 0.8f, 1.5f).SetTarget(*c);
  }
  co_await WaitForSeconds{1.2f};
  IGameAds& ads = GameServices::Ads();
  if (ads.InterstitialIsReady()) ShowInterstitialFor("ingame");
  else ShowBackfillFor();
  co_await WaitForSeconds{0.3f};
  // Looked up again, because the cover may have been destroyed during the waits.
  if (CanvasGroup* g = cvInter.Get()) g->gameObject().SetActive(false);
}

// The popup stays until one of its two buttons, wired in Start, or the next InitLevel closes it.
void UIIngame::AskSpecialStepHandler(const EventParam&) { SetActive(popupAsk, true); }

// Posts ShowHint only on the stage whose level is 2, and only while the stage at index 2 is still
// locked. A stage that is not null means DataManager has an instance, so the calls here need no
// further check.
void UIIngame::HandleShowAdsForHint() {
  auto stage = Stage();
  if (!stage || stage->level != 2 || !DataManager::Instance()->stagesAsset) return;
  // The exact stage of index 2; a shorter catalogue has none, which counts as locked.
  auto gate = DataManager::Instance()->stagesAsset->GetCurrent(2);
  if (!gate || !gate->isUnlocked) Post(EventID::ShowHint);
}

void UIIngame::UpdateText() {
  Text* q = txtQuestion.Get();
  if (!q) return;
  // No hint asked for yet: nothing to look up (a language change refreshes this too).
  q->text = currentHint.empty() ? std::string() : LocalizationTable::Localize(currentHint);
  // Measured after the text is set, so the plate fits the new words: a text of 300 by 50 gets a
  // plate of 450 by 90.
  if (RectTransform* plate = bgText.Get()) plate->sizeDelta = {q->preferredWidth() + 150, q->preferredHeight() + 40};
}

}  // namespace mk
