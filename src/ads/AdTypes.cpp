/*
 * Maps each advert enum value to a string literal spelled like its enumerator, so the returned
 * pointer is never null, stays valid for the whole run and must not be freed.
 */
#include "ads/AdTypes.h"

namespace mk {

const char* AdMobileName(AdMobile network) {
  switch (network) {
    case AdMobile::ADMOD: return "ADMOD";
    case AdMobile::IRONSOURCE: return "IRONSOURCE";
    case AdMobile::MAX: return "MAX";
  }
  // Reached only by a value with no case above, such as AdMobile cast from 3; with no default
  // label, compilers can warn about an unhandled enumerator.
  return "?";
}

const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::Interstitial: return "Interstitial";
    case AdType::VideoReward: return "VideoReward";
    case AdType::Banner: return "Banner";
    case AdType::MREC: return "MREC";
  }
  return "?";
}

const char* AdEventName(AdEvent event) {
  switch (event) {
    // Fail is -1, so these values could not index a name array directly.
    case AdEvent::Fail: return "Fail";
    case AdEvent::Load: return "Load";
    case AdEvent::Offer: return "Offer";
    case AdEvent::Show: return "Show";
    case AdEvent::Success: return "Success";
    case AdEvent::Click: return "Click";
    case AdEvent::Close: return "Close";
    case AdEvent::Cancel: return "Cancel";
    case AdEvent::NotInternet: return "NotInternet";
    case AdEvent::NotAvailable: return "NotAvailable";
    case AdEvent::NotTimeToShow: return "NotTimeToShow";
  }
  return "?";
}

}  // namespace mk
