#pragma once
// Base of the 2D hit areas: a shape in its object's space (moved by
// `offset`), placed in the world by the transform's position, rotation and
// scale. Colliders are recognised by their object's tag ("Hint", "Wall").
#include <glm/vec2.hpp>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class Collider2D : public Component {
 public:
  glm::vec2 offset{0.f, 0.f};
  // Authored for trigger areas; probes and pointer hits treat both kinds alike.
  bool isTrigger = false;

  // Whether `worldPoint` lies inside the shape (the boundary counts). It
  // answers for the shape alone: enabled and active are the caller's test.
  virtual bool OverlapPoint(glm::vec2 worldPoint) const = 0;
  // World-space box around the shape.
  virtual Bounds bounds() const = 0;

  static void Describe(Fields<Collider2D>& f);
};

}  // namespace mk
