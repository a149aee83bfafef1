#pragma once
// Clips everything below its object to its rectangle, for drawing and for
// touches: the viewport of a scroll area.
#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class RectMask2D : public Component {
 public:
  static void Describe(Fields<RectMask2D>& f);
};

}  // namespace mk
