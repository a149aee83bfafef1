#include "level/LevelTypes.h"

#include "engine/content/Describe.h"
#include "engine/skeleton/SkeletonFields.h"
#include "level/LevelMakeUp.h"
#include "level/detail/LevelEnumNames.h"

namespace mk {

void RegisterLevelTypes() { RegisterComponent<LevelMakeUp>("LevelMakeUp"); }

}  // namespace mk
