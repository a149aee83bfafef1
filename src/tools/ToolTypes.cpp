/*
 * Ties the tools' component classes to the names that authored content uses for them, so it has to
 * run before content that uses them is loaded.
 */
#include "tools/ToolTypes.h"

#include "engine/content/Describe.h"
#include "engine/skeleton/SkeletonFields.h"
#include "tools/AutoSpawnObject.h"
#include "tools/Button2D.h"
#include "tools/ContactLens.h"
#include "tools/DragDrop.h"
#include "tools/DrawCondition.h"
#include "tools/MakeupStepInfo.h"
#include "tools/MakeupStepInfoDraw.h"
#include "tools/PageCurlStep.h"
#include "tools/SelectItem.h"
#include "tools/TimerGamePlay.h"

namespace mk {

void RegisterToolTypes() {
  // The string is the name content goes by and is separate from the C++ class name, so renaming a
  // class must leave its string alone.
  RegisterComponent<MakeupStepInfo>("MakeupStepInfo");
  RegisterComponent<MakeupStepInfoDraw>("MakeupStepInfoDraw");
  RegisterComponent<DrawCondition>("DrawCondition");
  RegisterComponent<DragDrop>("DragDrop");
  RegisterComponent<ContactLens>("ContactLens");
  RegisterComponent<TimerGamePlay>("TimerGamePlay");
  RegisterComponent<AutoSpawnObject>("AutoSpawnObject");
  RegisterComponent<Button2D>("Button2D");
  RegisterComponent<SelectItem>("SelectItem");
  RegisterComponent<PageCurlStep>("PageCurlStep");
}

}  // namespace mk
