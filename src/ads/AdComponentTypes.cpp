/*
 * Registers the advert facade, both mediation adapters and GoogleMobileAdsManager as components,
 * under the names that scene files use for them.
 */
#include "ads/AdComponentTypes.h"

#include "ads/AdsManager.h"
#include "ads/GoogleMobileAdsManager.h"
#include "ads/IronHelper.h"
#include "ads/MaxHelper.h"
#include "engine/content/Describe.h"

namespace mk {

void RegisterAdTypes() {
  RegisterComponent<AdsManager>("AdsManager");
  RegisterComponent<MaxHelper>("MaxHelper");
  RegisterComponent<IronHelper>("IronHelper");
  RegisterComponent<GoogleMobileAdsManager>("GoogleMobileAdsManager");
}

}  // namespace mk
