/*
 * Registers the component types a level file can hold by calling each module's registration
 * function in turn, with the level's own last, after those of the modules it builds on.
 */
#include "level/LevelTypes.h"

#include "core/CoreTypes.h"
#include "data/DataTypes.h"
#include "engine/book/PageCurlBook.h"
#include "engine/content/Describe.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/UiTypes.h"
#include "level/LevelMakeUp.h"
#include "tools/ToolTypes.h"

namespace mk {

void RegisterLevelTypes() { RegisterComponent<LevelMakeUp>("LevelMakeUp"); }

void RegisterLevelContentTypes() {
  RegisterCoreTypes();
  RegisterDataTypes();
  RegisterRenderTypes();
  RegisterPhysics2DTypes();
  RegisterSkeletonTypes();
  RegisterScratchTypes();
  RegisterUiTypes();
  RegisterBookTypes();
  RegisterToolTypes();
  RegisterLevelTypes();
}

}  // namespace mk
