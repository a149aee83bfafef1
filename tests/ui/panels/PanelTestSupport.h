#pragma once
// A UI test scene with the interface's root set up as the game sets it up:
// the canvas object carries its layout rectangle and the UIManager.
#include <string>
#include <vector>

#include "engine/ui/UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/panels/PanelTypes.h"
#include "ui/panels/UIAnimation.h"
#include "ui/panels/UIManager.h"

namespace mk::test {

class PanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    static const bool registered = [] {
      RegisterPanelTypes();
      return true;
    }();
    (void)registered;
    canvasObject->AddComponent<RectTransform>();
    manager = canvasObject->AddComponent<UIManager>();
  }

  // A 400 x 300 panel in the middle of the canvas, hidden at start.
  UIAnimation* MakePanel(const char* name, UIAnimation::NavigationType navigation = UIAnimation::NavigationType::Popup,
                         Transform* parent = nullptr) {
    RectTransform* rt = MakeRect(name, parent, {0, 0}, {400, 300});
    AddImage(rt);
    auto* a = rt->gameObject().AddComponent<UIAnimation>();
    a->navigation = navigation;
    return a;
  }

  // Callbacks that write what ran into `events`.
  UIAnimation::Callback Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }

  // Frames at 60 Hz until `panel` reaches `status`; -1 when it has not after `limit`.
  int FramesUntil(UIAnimation& panel, UIAnimStatus status, int limit = 240) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (panel.Status() == status) return i;
    }
    return -1;
  }

  UIManager* manager = nullptr;
  std::vector<std::string> events;
};

}  // namespace mk::test
