/*
 * Takes interstitial and rewarded requests through a wait and on to a failure answer. The Show
 * methods park the callback in a member and start WaitThen; its continuation takes the callback
 * back and hands it to the matching DoNotWait method, which traces the failure and answers. The
 * two formats have separate callbacks and waiting flags, so they do not disturb each other.
 */
#include "ads/IronHelper.h"

#include "engine/content/Describe.h"

namespace mk {

namespace {
// A pointer to an inherited member has the base class's type; the cast gives it the IronHelper
// type that this field list works with.
template <class M>
M IronHelper::*Own(M AdsBase<IronHelper>::*member) {
  return static_cast<M IronHelper::*>(member);
}
}  // namespace

void IronHelper::Describe(Fields<IronHelper>& f) {
  f.Field("sdkKey", Own(&AdsBase<IronHelper>::sdkKey))
      .Field("appIdANDROID", Own(&AdsBase<IronHelper>::appIdANDROID))
      .Field("interIdANDROID", Own(&AdsBase<IronHelper>::interIdANDROID))
      .Field("rewardIdANDROID", Own(&AdsBase<IronHelper>::rewardIdANDROID));
}

void IronHelper::Init(bool) { TAG = "[IRON] "; }

void IronHelper::ShowInterstitial(AdCallback callback, const std::string& placement, const std::string& item,
                                  float waitAvaibale) {
  if (!instance()) {
    log::Info(TAG + "instance NULL");
    return;
  }
  onInterShowSuccess = std::move(callback);
  interWaiting_ = true;
  // Placement and item are captured by value because the caller's references may be gone when the
  // wait ends.
  StartRoutine(WaitThen(waitAvaibale, interWaiting_, [] { return InterIsReady; }, [this, placement, item] {
    AdCallback cb = std::move(onInterShowSuccess);
    onInterShowSuccess = {};
    ShowInterstitialDoNotWait(std::move(cb), placement, item);
  }));
}

void IronHelper::ShowRewarded(AdCallback callback, const std::string& placement, const std::string& item,
                              float waitAvaibale) {
  if (!instance()) {
    log::Info(TAG + "instance NULL");
    return;
  }
  onRewardShowSuccess = std::move(callback);
  rewardWaiting_ = true;
  StartRoutine(WaitThen(waitAvaibale, rewardWaiting_, [] { return RewardIsReady; }, [this, placement, item] {
    AdCallback cb = std::move(onRewardShowSuccess);
    onRewardShowSuccess = {};
    ShowRewardedDoNotWait(std::move(cb), placement, item);
  }));
}

// Nothing is ever loaded here: every request that gets this far fails.
void IronHelper::ShowInterstitialDoNotWait(AdCallback callback, const std::string& placement, const std::string&) {
  // Cleared before the callback runs, so a new request made from inside the callback keeps its own
  // waiting flag.
  interWaiting_ = false;
  if (!instance()) log::Info(TAG + "instance NULL");
  ServiceTrace::Ad("interstitial", "showfail", placement, Network());
  if (callback) callback(AdEvent::Fail);
}

void IronHelper::ShowRewardedDoNotWait(AdCallback callback, const std::string& placement, const std::string&) {
  rewardWaiting_ = false;
  if (!instance()) log::Info(TAG + "instance NULL");
  ServiceTrace::Ad("rewarded", "showfail", placement, Network());
  if (callback) callback(AdEvent::Fail);
}

}  // namespace mk
