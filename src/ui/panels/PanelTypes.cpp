/*
 * Ties five panel component classes to the names content uses for them; each string stands apart
 * from its class, so renaming a class does not change the registered name.
 */
#include "ui/panels/PanelTypes.h"

#include "engine/content/Describe.h"
#include "engine/ui/UiEventField.h"
#include "engine/ui/UiTypes.h"
#include "ui/panels/UIAnimation.h"
#include "ui/panels/UICore.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIToggle.h"
#include "ui/panels/UIVibrate.h"
#include "ui/panels/detail/PanelEnumNames.h"

namespace mk {

void RegisterPanelTypes() {
  RegisterComponent<UIManager>("UIManager");
  RegisterComponent<UIAnimation>("UIAnimation");
  RegisterComponent<UICore>("UICore");
  RegisterComponent<UIToggle>("UIToggle");
  RegisterComponent<UIVibrate>("UIVibrate");
}

}  // namespace mk
