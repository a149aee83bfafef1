/*
 * Gives the event raisers, the object pool and the self-recycling component their names in the
 * content format, one registration for each.
 */
#include "core/CoreTypes.h"

#include "core/EventDispatcher.h"
#include "core/ObjectPool.h"
#include "core/TimerManager.h"
#include "engine/content/Describe.h"

namespace mk {

void RegisterCoreTypes() {
  RegisterComponent<RaiseEventHelper>("RaiseEventHelper");
  RegisterComponent<RaiseEventInListHelper>("RaiseEventInListHelper");
  RegisterComponent<ObjectPool>("ObjectPool");
  RegisterComponent<SelfRecycle>("SelfRecycle");
}

}  // namespace mk
