/*
 * Gives a level its adverts and base camera size through one pointer: Get returns the installed
 * object, or a static default that shows nothing, reports no interstitial due and returns 0.
 */
#include "level/LevelServices.h"

#include "engine/Trace.h"

namespace mk {

namespace {
LevelServices defaults;
LevelServices* installed = nullptr;
}  // namespace

void LevelServices::ShowMREC(const std::string& placement, const std::string&) {
  if (Trace::On()) Trace::Line("ad").Str("format", "mrec").Str("placement", placement).Str("result", "none");
}

void LevelServices::HideMREC() {}

bool LevelServices::IsInterstitialDueBetweenSteps() { return false; }

float LevelServices::OriginOrthoByScreen() { return 0.f; }

LevelServices& LevelServices::Get() { return installed ? *installed : defaults; }

void LevelServices::Install(LevelServices* services) { installed = services; }

}  // namespace mk
