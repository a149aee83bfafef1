/*
 * Ties the screen, popup and toast classes to the names that authored content uses for them, so it
 * has to run before content that uses them is loaded.
 */
#include "ui/ScreenTypes.h"

#include "engine/content/Describe.h"
#include "ui/GameUIManager.h"
#include "ui/UIHome.h"
#include "ui/UIIngame.h"
#include "ui/UIListLevel.h"
#include "ui/UIPanelSpawner.h"
#include "ui/UIPopups.h"
#include "ui/UIToast.h"

namespace mk {

void RegisterScreenTypes() {
  // Content refers to these strings, so they must stay as they are when a class is renamed.
  RegisterComponent<UIToast>("UIToast");
  RegisterComponent<UISetting>("UISetting");
  RegisterComponent<UIPopupLanguage>("UIPopupLanguage");
  RegisterComponent<UIPopupRate>("UIPopupRate");
  RegisterComponent<UIPopupInternet>("UIPopupInternet");
  RegisterComponent<UISplash>("UISplash");
  RegisterComponent<UIPanelSpawner>("UIPanelSpawner");
  RegisterComponent<GameUIManager>("GameUIManager");
  RegisterComponent<UIIngame>("UIIngame");
  RegisterComponent<UIHome>("UIHome");
  RegisterComponent<UIListLevel>("UIListLevel");
  RegisterComponent<UILevel>("UILevel");
}

}  // namespace mk
