#pragma once
// A finished stroke, as the drawing recogniser reports it with CheckDraw.
#include "engine/Object.h"

namespace mk {

class LineRenderer;

struct CheckData {
  Ref<LineRenderer> lineRenderer;  // the stroke, its points in world space
  bool touchHint = false;          // the finger passed over a "Hint" area
  bool touchWall = false;          // the finger passed over a "Wall" area
};

}  // namespace mk
