#pragma once
// The advert enumerations (their values and names appear in log lines and
// reach the callers) and the result callback of every show request.
#include <functional>

namespace mk {

enum class AdMobile { ADMOD = 0, IRONSOURCE = 1, MAX = 2 };
enum class AdType { Interstitial = 0, VideoReward = 1, Banner = 2, MREC = 3 };
enum class AdEvent {
  Fail = -1,
  Load = 0,
  Offer = 1,
  Show = 2,
  Success = 3,
  Click = 4,
  Close = 5,
  Cancel = 6,
  NotInternet = 7,
  NotAvailable = 8,
  NotTimeToShow = 9,
};

const char* AdMobileName(AdMobile network);
const char* AdTypeName(AdType type);
const char* AdEventName(AdEvent event);

// Receives the request's answer; may be empty.
using AdCallback = std::function<void(AdEvent)>;

}  // namespace mk
