#pragma once
// A stage for the popups and the toast: five buttons open the settings, the
// languages, the rate popup, the no-internet popup and a run of notices,
// and the popups' own buttons are answered as the navigation answers them.
// Headless, a scripted tour opens each in turn (settings at 0.3 s, languages
// at 2.3 s, rate at 4.3 s (four stars at 5.8 s), no internet at 6.3 s,
// notices from 8.3 s), so a
// screenshot at a chosen second shows one of them.
#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class Button;
class UICore;

namespace showcase {

class PanelGallery : public Component {
 public:
  Ref<UICore> setting, language, rate, internet;
  Ref<Button> openSetting, openLanguage, openRate, openInternet, openToast;
  bool always = false;  // take the tour in windowed runs too

  static void Describe(Fields<PanelGallery>& f);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Tour();
  Routine Notices();
  void Open(UICore* panel);
  std::vector<EventConnection> connections_;
};

void RegisterPanelGalleryTypes();

}  // namespace showcase
}  // namespace mk
