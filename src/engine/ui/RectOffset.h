#pragma once
// Padding of a layout group or grid view, in canvas units, per edge.
#include "engine/content/Fields.h"

namespace mk {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }

  static void Describe(Fields<RectOffset>& f);
};

}  // namespace mk
