#pragma once
// What a level asks of services that live outside the level engine: the
// advert facade (the medium rectangle beside a countdown, whether an
// interstitial is due between two steps) and the screen fit's base camera
// size that zooms are relative to. The game installs its own; without one
// the level uses LevelServices' defaults, which show no adverts (a trace
// line says what was asked) and take the camera's size at the level's start
// as the base. Main thread.
#include <string>

namespace mk {

class LevelServices {
 public:
  virtual ~LevelServices() = default;

  virtual void ShowMREC(const std::string& placement, const std::string& itemId);
  virtual void HideMREC();
  // Time for an advert and an interstitial ready: the level darkens and waits before the next step.
  virtual bool IsInterstitialDueBetweenSteps();
  // The main camera's orthographic size chosen by the screen fit; 0 when there is none.
  virtual float OriginOrthoByScreen();

  // The installed services, else the defaults.
  static LevelServices& Get();
  // Installs `services` (not owned; null puts the defaults back).
  static void Install(LevelServices* services);
};

}  // namespace mk
