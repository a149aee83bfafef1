#pragma once
// Point probes over the live 2D colliders of the current engine's scene.
// Results come in scene order; enabled colliders on active objects only.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace mk {

class Collider2D;

class Physics2D {
 public:
  // The first collider at the point in scene order, or null.
  static Collider2D* OverlapPoint(glm::vec2 worldPoint);
  static Collider2D* OverlapPoint(glm::vec3 worldPoint) { return OverlapPoint(glm::vec2(worldPoint)); }
  static std::vector<Collider2D*> OverlapPointAll(glm::vec2 worldPoint);
  static std::vector<Collider2D*> OverlapPointAll(glm::vec3 worldPoint) { return OverlapPointAll(glm::vec2(worldPoint)); }
  // Fills `results` (cleared first, its storage reused) and returns the count.
  static int OverlapPointNonAlloc(glm::vec2 worldPoint, std::vector<Collider2D*>& results);
};

}  // namespace mk
