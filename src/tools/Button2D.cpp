/*
 * Runs the configured action when the pointer goes down; the release does nothing.
 */
#include "tools/Button2D.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/UiEventField.h"

namespace mk {

void Button2D::Describe(Fields<Button2D>& f) { f.Field("action", &Button2D::action); }

void Button2D::Start() {
  // A collider on a child object is enough. Without one the component stays in place and only a
  // warning is logged.
  if (!gameObject().GetComponentInChildren<Collider2D>(true))
    log::Warn("[Button2D] " + gameObject().Path() + " has no 2D collider; it cannot be pressed");
}

void Button2D::OnPointerDown(const PointerEvent&) { action.Invoke(); }

void Button2D::OnPointerUp(const PointerEvent&) {}

}  // namespace mk
