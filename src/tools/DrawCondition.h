#pragma once
// The finger-drawing recogniser of DRAW steps: from press to lift it traces
// the finger with a line made from `lineTemplate`, notes whether the finger
// passed over "Hint" or "Wall" areas, and on lift posts the stroke with
// CheckDraw for the draw target areas to judge. Presses the UI takes draw
// nothing.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/ui/Rect.h"
#include "platform/RuntimePlatform.h"

namespace mk {

class Collider2D;
class LineRenderer;

class DrawCondition : public Component {
 public:
  Ref<GameObject> lineTemplate;  // its root carries the stroke's line renderer
  Ref<GameObject> currentLine;   // the stroke being drawn
  glm::vec3 virtualKeyPosition{0.f};       // last finger position, screen pixels, z = 0
  std::vector<glm::vec2> fingerPositions;  // screen positions of the current stroke
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  Ref<LineRenderer> lineRenderer;  // of currentLine
  Rect drawArea;                   // screen rectangle in which drawing counts: the whole screen
  float DefaultZ = 9;              // distance from the camera of the stroke's points
  bool isDrawing = false;
  bool touchHint = false;
  bool touchWall = false;

  // The steps of one frame's input handling, in the order Update runs them.
  void CreateLine();
  void UpdateLine();
  void CheckTouch();
  void DetectShape();

  static void Describe(Fields<DrawCondition>& f);

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 FingerWorld(float depth) const;
  Rect screenArea_;                  // the screen drawArea was last set to
  std::vector<Collider2D*> probe_;  // reused by every probe
  bool warnedTemplate_ = false;
  bool warnedRenderer_ = false;
  bool warnedCamera_ = false;
};

}  // namespace mk
