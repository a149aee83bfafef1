#pragma once
// A target area of a DRAW step: while active it tests every stroke the
// drawing recogniser reports (CheckDraw) against its shape and posts WinDraw
// when the stroke passed over a hint, touched no wall and has the right size.
#include <glm/vec4.hpp>
#include <vector>

#include "core/EventDispatcher.h"
#include "tools/MakeupStepInfo.h"

namespace mk {

class Collider2D;
class LineRenderer;
class SpriteRenderer;

class MakeupStepInfoDraw : public MakeupStepInfo {
 public:
  Ref<SpriteRenderer> drawObject;  // the shape; hidden on activation; its bounds are the reference size
  bool lineEnterWall = false;      // set and cleared by the trigger callbacks; nothing reads it
  Ref<GameObject> hintGroup;       // holds the hint sprites of the shape
  std::vector<Ref<SpriteRenderer>> hints;  // found under hintGroup on activation, hidden then
  glm::vec4 originColor{0.f, 0.f, 0.f, 1.f};
  glm::vec4 hideColor{0.f, 0.f, 0.f, 0.f};
  float minArea = 0.2f;  // the stroke's area ratio must lie strictly between these
  float maxArea = 2.f;

  // Bus handler of CheckDraw: a CheckData, or nothing (ignored).
  void OnCheckLevelDrawHandler(const EventParam& param);
  // Whether the stroke's bounding box, against the shape's, has an area
  // ratio strictly between minArea and maxArea. False without a line or a
  // measurable shape (logged).
  bool PassSize(const LineRenderer* line);
  void OnChildTriggerEnter(Collider2D* collider);
  void OnChildTriggerExit(Collider2D* collider);

  static void Describe(Fields<MakeupStepInfoDraw>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool warnedShape_ = false;
  EventConnection checkDraw_;  // held while active
};

}  // namespace mk
