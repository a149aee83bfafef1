#pragma once
// What a desktop player sees of the simulated services: a full-screen
// advert panel above everything (it takes every touch) with its placement,
// a countdown and then a close button; the banner strip and the MREC box at
// the bottom centre; the review dialog. Clearly marked as test adverts.
// Built from engine UI objects on a canvas of its own, on first use.
#include <functional>
#include <string>

#include "engine/Object.h"

namespace mk {
class GameObject;
class Text;
}  // namespace mk

namespace mk::detail {

class SimulatorHub;

class AdScreens {
 public:
  struct FullScreen {
    std::string kind;  // "Interstitial", "Rewarded video", "App-open advert"
    std::string placement, network;
    double closeAt = 0;   // run time from which the close button shows
    double rewardAt = -1;  // rewarded: run time of the reward
    std::function<void()> onClose;  // the player closed it (early or not)
    std::function<void()> onClick;  // the player tapped the advert
  };

  explicit AdScreens(SimulatorHub& hub);
  ~AdScreens();

  // Removes every panel (a fresh set of simulators).
  void Reset();
  void ShowFullScreen(FullScreen advert);
  void RewardEarned();
  void HideFullScreen();
  bool FullScreenShown() const;
  void SetBanner(bool visible, const std::string& network);
  void SetMrec(bool visible, const std::string& placement, const std::string& network);
  bool BannerShown() const;
  bool MrecShown() const;
  void ShowReview(std::function<void()> onDone);
  void HideReview();
  bool ReviewShown() const;
  // Each frame: countdowns and buttons.
  void Update(double now);

  // What the buttons do, for tests and the scripted player.
  void PressClose();
  void PressAdvert();
  void PressReview();

 private:
  GameObject* Root();
  GameObject* Panel(const char* name);
  void BuildFullScreen();
  void BuildBanner();
  void BuildMrec();
  void BuildReview();

  SimulatorHub& hub_;
  Ref<GameObject> root_, full_, banner_, mrec_, review_;
  Ref<GameObject> closeButton_;
  Ref<Text> title_, details_, countdown_, bannerText_, mrecText_;
  FullScreen shown_;
  bool rewarded_ = false;
  bool rewardEarned_ = false;
  std::function<void()> reviewDone_;
};

}  // namespace mk::detail
