#pragma once
// One target area of a makeover step: the point a tool must reach, the
// scratch layer it rubs, the animations it plays and its thresholds. The
// level controller reads and sets these fields; the area itself only finds
// its point and its layer.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "tools/MakeupAnimation.h"

namespace mk {

class ScratchLayer;

class MakeupStepInfo : public Component {
 public:
  std::vector<MakeupAnimation> makeupAnimation;  // played when the tool acts here
  float distance = 0.5f;                          // DRAG: trigger radius around `target` (x and y)
  bool hideToolBeforeNextStep = false;
  Ref<GameObject> target;  // its transform is the point to reach: the area's first child
  Ref<ScratchLayer> sc;    // ERASE/RESTORE: the first scratch layer among the children; may be empty
  bool hideScratch = false;
  bool hideFirst = true;
  float ratio = 0;
  int32_t soundType = 0;
  bool isFinish = false;

  // Finds `target` and `sc`; runs when the area wakes. Level set-up may call
  // it earlier (an area that is inactive in the level file wakes only when
  // shown); it does its work once. A missing first child is logged.
  void Init();

  static void Describe(Fields<MakeupStepInfo>& f);

 protected:
  void Awake() override;

 private:
  bool initialised_ = false;
};

}  // namespace mk
