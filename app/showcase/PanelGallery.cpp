/*
 * Shows the popups and toasts outside the game's own flow. Start finds the panels, ties each
 * button to one of them and, in headless runs or when always is set, begins the tour. While
 * enabled, it also listens on the event bus and shows or hides panels when the popups post their
 * events. Buttons, events and tour all work on the same four panel references, any of which may be
 * missing.
 */
#include "showcase/PanelGallery.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "localization/LocalizationTable.h"
#include "ui/UIPopups.h"
#include "ui/UIToast.h"
#include "ui/panels/UICore.h"

namespace mk::showcase {

void PanelGallery::Describe(Fields<PanelGallery>& f) {
  f.Field("setting", &PanelGallery::setting)
      .Field("language", &PanelGallery::language)
      .Field("rate", &PanelGallery::rate)
      .Field("internet", &PanelGallery::internet)
      .Field("openSetting", &PanelGallery::openSetting)
      .Field("openLanguage", &PanelGallery::openLanguage)
      .Field("openRate", &PanelGallery::openRate)
      .Field("openInternet", &PanelGallery::openInternet)
      .Field("openToast", &PanelGallery::openToast)
      .Field("always", &PanelGallery::always);
}

// Accepts null, so a button or event whose panel was not found does nothing.
void PanelGallery::Open(UICore* panel) {
  if (panel) panel->Show();
}

void PanelGallery::OnEnable() {
  EventDispatcher* bus = EventDispatcher::Instance();
  if (!bus) return;
  auto on = [&](EventID id, std::function<void()> fn) {
    // The event's number goes into the callback's name, so each of the four listeners has a name
    // of its own. fn is copied into the callback because the local one is gone when the event
    // arrives.
    connections_.push_back(bus->RegisterListener(
        id, EventCallback::Custom(this, "PanelGallery" + std::to_string(static_cast<int>(id)),
                                  [fn](const EventParam&) { fn(); })));
  };
  // What the navigation does with the popups' events.
  on(EventID::HideSetting, [this] {
    if (setting) setting->Hide();
  });
  on(EventID::ShowLanguage, [this] { Open(language.Get()); });
  on(EventID::HideLanguage, [this] {
    if (language) language->Hide();
  });
  on(EventID::InternetConnection, [this] {
    if (internet) internet->Hide();
  });
}

// OnEnable appends to this list, so it must be empty before the component is enabled again.
void PanelGallery::OnDisable() { connections_.clear(); }

void PanelGallery::Start() {
  // The popups are built from their prefabs; find them by kind.
  Scene& scene = gameObject().scene();
  // A panel set in the content wins; the search only fills the references left empty.
  if (!setting) setting = scene.FindObjectOfType<UISetting>(true);
  if (!language) language = scene.FindObjectOfType<UIPopupLanguage>(true);
  if (!rate) rate = scene.FindObjectOfType<UIPopupRate>(true);
  if (!internet) internet = scene.FindObjectOfType<UIPopupInternet>(true);
  // The panel is looked up at the click, not captured here, so the button follows whatever the
  // reference holds by then.
  if (Button* b = openSetting.Get()) b->onClick.AddListener(*this, [this] { Open(setting.Get()); });
  if (Button* b = openLanguage.Get()) b->onClick.AddListener(*this, [this] { Open(language.Get()); });
  if (Button* b = openRate.Get()) b->onClick.AddListener(*this, [this] { Open(rate.Get()); });
  if (Button* b = openInternet.Get()) b->onClick.AddListener(*this, [this] { Open(internet.Get()); });
  if (Button* b = openToast.Get()) b->onClick.AddListener(*this, [this] { StartRoutine(Notices()); });
  Renderer* r = Renderer::Current();
  // With no renderer at all, only always starts the tour.
  if (always || (r && r->headless())) StartRoutine(Tour());
}

// Spaces the three toasts one second apart, in the order notice, error, unlock. The openToast
// button and the end of the tour both run it.
Routine PanelGallery::Notices() {
  UIToast::ShowNotice(LocalizationTable::Localize("ToastSaved"));
  co_await WaitForSeconds(1.0);
  UIToast::ShowError(LocalizationTable::Localize("ToastNoVideo"));
  co_await WaitForSeconds(1.0);
  UIToast::ShowUnlock(LocalizationTable::Localize("ToastUnlock"));
}

// Each panel takes 1.5 s on show and 0.5 s to close, so the openings lie 2 s apart: 0.3, 2.3, 4.3,
// 6.3. Changing a wait shifts everything after it, and with it what a screenshot at a given second
// shows.
Routine PanelGallery::Tour() {
  co_await WaitForSeconds(0.3);
  for (UICore* panel : {setting.Get(), language.Get(), rate.Get(), internet.Get()}) {
    if (panel) {
      log::Info("[PanelGallery] " + panel->gameObject().name());
      panel->Show();
    }
    // Waited for a missing panel too, so its place in the tour is not skipped outright.
    co_await WaitForSeconds(1.5);
    if (panel == rate.Get()) {
      // Four stars: lit, remembered, and the popup closes itself.
      if (auto* r = dynamic_cast<UIPopupRate*>(panel)) r->Rate(4);
      co_await WaitForSeconds(0.5);
    } else if (panel) {
      panel->Hide();
      co_await WaitForSeconds(0.5);
    }
  }
  // Starts after the last panel's 0.5 s, at 8.3 s; the toasts then follow at 8.3, 9.3 and 10.3 s.
  co_await StartRoutine(Notices());
}

void RegisterPanelGalleryTypes() { RegisterComponent<PanelGallery>("PanelGallery"); }

}  // namespace mk::showcase
