/*
 * Describes the fields inherited from LayoutGroup to content, adding none.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/content/Describe.h"

namespace mk {

void VerticalLayoutGroup::Describe(Fields<VerticalLayoutGroup>& f) { f.Inherit<LayoutGroup>(); }

}  // namespace mk
