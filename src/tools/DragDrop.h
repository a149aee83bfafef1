#pragma once
// The tool the player moves with one finger. It follows the finger while
// pressed (keeping the offset it was grabbed with, lifted a little so it
// reads as picked up), knows its resting place, and can drop in from above,
// fly away and return. The level controller locks it while the step is not
// waiting for the player; a locked tool ignores the finger completely. The
// tool's object needs a 2D collider (on it or a child) for presses to reach it.
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"

namespace mk {

class MakeupStepInfo;

class DragDrop : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  bool isDragging = false;  // pressed and not yet released
  bool isPlaying = false;   // set when the component first runs; dragging needs it
  bool isLock = false;      // the level controller sets it directly, or through Lock
  bool alreadyPlaySound = false;  // cleared on release; for once-per-drag sounds of the level
  bool autoBack = true;     // on release: post CheckDrag and snap back 0.1 s later
  int32_t flyAwayType = 4;  // departure: 1 up, 2 down, 3 left, 4 right, else no offset
  glm::vec3 mouseDragStartPosition{0.f};   // world point under the finger at the press
  glm::vec3 spriteDragStartPosition{0.f};  // the tool's world position at the press
  glm::vec3 originPos{0.f};                // resting place, world space
  float moveDistance = 30;                 // world units of the drop-in and the departure
  Ref<MakeupStepInfo> belongStep;          // the target area the tool belongs to; unused

  // The current world position becomes the resting place.
  void NewOriginPos();
  // Back to the resting place over `time` seconds (at once for 0), and the
  // skeleton on the tool's object, if any, to its "idle" animation.
  void BackToOriginPos(float time);
  // The arrival from `moveDistance` above the resting place; seconds it takes.
  virtual float DisplayToolFall(bool skip);
  // The departure in the `flyAwayType` direction after a 0.5 s pause; seconds
  // it takes, the pause not included.
  virtual float DisplayToolFlyAway(bool skip);
  void Lock(bool lock);

  // Starts a move of the tool's world position over `duration` seconds (the
  // tween engine's default ease), ending any earlier move of this tool, so
  // a new arrival or return never fights a flight still under way. Chain
  // ease, delay or callbacks on the handle.
  Tween MoveTo(glm::vec3 destination, float duration);
  // Ends the move under way, if any, where it stands.
  void StopMove();

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  static void Describe(Fields<DragDrop>& f);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateLift();
  void SetDown();
  void KnowOrigin();

  Tween move_;
  Tween snapBack_;
  bool held_ = false;    // the finger that grabbed the tool is still down
  float lift_ = 0.f;     // 0 at rest, 1 fully lifted
  glm::vec3 restScale_{1.f};
  bool warnedIdle_ = false;
  bool originKnown_ = false;
};

}  // namespace mk
