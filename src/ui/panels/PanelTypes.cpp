#include "ui/panels/PanelTypes.h"

#include "engine/content/Describe.h"
#include "ui/panels/UIToggle.h"
#include "ui/panels/UIVibrate.h"

namespace mk {

void RegisterPanelTypes() {
  RegisterComponent<UIToggle>("UIToggle");
  RegisterComponent<UIVibrate>("UIVibrate");
}

}  // namespace mk
