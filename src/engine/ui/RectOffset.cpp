/*
 * Lists the four edges by name, each tied directly to its integer member.
 */
#include "engine/ui/RectOffset.h"

#include "engine/content/Describe.h"

namespace mk {

void RectOffset::Describe(Fields<RectOffset>& f) {
  f.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

}  // namespace mk
