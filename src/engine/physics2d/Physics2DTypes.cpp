/*
 * Registers the three concrete collider shapes under their content names; the abstract base is
 * left out, as it cannot be instantiated.
 */
#include "engine/physics2d/Physics2DTypes.h"

#include "engine/content/Describe.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

namespace mk {

void RegisterPhysics2DTypes() {
  RegisterComponent<BoxCollider2D>("BoxCollider2D");
  RegisterComponent<CircleCollider2D>("CircleCollider2D");
  RegisterComponent<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace mk
