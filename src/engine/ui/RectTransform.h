#pragma once
// The layout rectangle of a UI element, next to its Transform: anchors in
// the parent's rectangle, pivot, size delta and anchored position, as in
// mainstream engines. These fields are the truth; the Transform's local x
// and y follow them (written whenever the rectangle is read for drawing,
// hit tests or corners). A direct move of the Transform (a shake tween, a
// position set by game code) is kept: it is folded into anchoredPosition at
// the next sync. Local z, rotation and scale stay the Transform's own.
//
// Local space: canvas units, y up, origin at the pivot. Screen space:
// pixels, origin bottom-left, y up.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/ui/Rect.h"

namespace mk {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
  glm::vec2 anchorMax{0.5f, 0.5f};
  // The pivot relative to the anchor reference point (the anchors'
  // rectangle, interpolated by the pivot).
  glm::vec2 anchoredPosition{0.f, 0.f};
  glm::vec2 sizeDelta{100.f, 100.f};  // size minus the anchors' span
  glm::vec2 pivot{0.5f, 0.5f};        // fraction of the own rectangle, from its bottom-left

  // The rectangle in local space (relative to the pivot). A root canvas's
  // rectangle is the canvas itself: screen size over scale factor.
  Rect rect() const;
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot); }
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  // Makes the rectangle `size` long on `axis` with the anchors as they are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The layout rectangle of the parent object; null at a root or under a plain object.
  RectTransform* parentRect() const;
  // The root canvas this element is drawn by (it may be this very object); null when none.
  Canvas* canvas() const;

  // Local space to screen pixels, through every transform up to the root
  // canvas (world space when the element is under no canvas).
  glm::mat4 LocalToScreenMatrix() const;
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> ScreenCorners() const;
  // The same corners as 3D points, z as the transforms give it.
  void GetWorldCorners(glm::vec3 corners[4]) const;
  // The screen point in this element's local space; empty when the element is flattened to nothing.
  std::optional<glm::vec2> ScreenToLocal(glm::vec2 screenPoint) const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;

  // Where the layout fields put the pivot in the parent's local space.
  glm::vec2 LayoutLocalPosition() const;
  // Writes the layout position into the Transform (after folding in a
  // direct move). The canvas calls it for every element it walks.
  void SyncTransform();

  static void Describe(Fields<RectTransform>& f);

 protected:
  void Awake() override { SyncTransform(); }

 private:
  bool IsCanvasRoot() const;
  // The parent's RectTransform and this object's Canvas, looked up again
  // only after the scene's tree changed (layout asks for them all the time).
  struct Links {
    uint64_t version = 0;
    RectTransform* parent = nullptr;
    const Canvas* canvas = nullptr;
  };
  const Links& links() const;
  mutable Links links_;

  // What the last sync wrote, to tell a direct move of the Transform from
  // a change of the layout fields. Not copied: a copy syncs from its fields.
  bool synced_ = false;
  glm::vec2 writtenLocal_{0.f};
  glm::vec2 writtenAnchored_{0.f};
};

}  // namespace mk
