#pragma once
// A polyline of constant width and colour, its positions in world space (or
// in the object's space when useWorldSpace is off). The position count may
// grow every frame: storage grows geometrically, so a stroke that gains one
// point per frame does not reallocate each frame.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/Bounds.h"
#include "engine/render/Drawable.h"

namespace mk {

class LineRenderer : public Drawable {
 public:
  float width = 0.1f;  // world units
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New positions start at (0, 0, 0); a smaller count drops the tail.
  void SetPositionCount(int count);
  glm::vec3 GetPosition(int index) const;
  // Out-of-range indices are ignored (and logged once per line), as authors expect from engines.
  void SetPosition(int index, glm::vec3 position);
  void SetPositions(std::span<const glm::vec3> positions);
  std::span<const glm::vec3> positions() const { return positions_; }
  // World-space box around the positions (width not included).
  Bounds bounds() const;

  void Draw(RenderContext& ctx) override;

  static void Describe(Fields<LineRenderer>& f);

 private:
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec2> screenPoints_;  // reused every frame
  bool warnedRange_ = false;
};

}  // namespace mk
