/*
 * Registers the camera and the two drawables included here under the names by which content refers
 * to them.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/Describe.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace mk {

void RegisterRenderTypes() {
  RegisterComponent<SpriteRenderer>("SpriteRenderer");
  RegisterComponent<LineRenderer>("LineRenderer");
  RegisterComponent<Camera>("Camera");
}

}  // namespace mk
