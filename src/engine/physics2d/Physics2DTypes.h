#pragma once
// Makes the collider components known to content files and Instantiate
// ("BoxCollider2D", "CircleCollider2D", "PolygonCollider2D"). Call once at start-up.
namespace mk {
void RegisterPhysics2DTypes();
}  // namespace mk
