/*
 * Registers the fields inherited from LayoutGroup and adds none of its own.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/content/Describe.h"

namespace mk {

void HorizontalLayoutGroup::Describe(Fields<HorizontalLayoutGroup>& f) { f.Inherit<LayoutGroup>(); }

}  // namespace mk
