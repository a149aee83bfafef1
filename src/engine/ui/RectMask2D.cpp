/*
 * Describes no fields, as the mask has no settings of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/content/Describe.h"

namespace mk {

void RectMask2D::Describe(Fields<RectMask2D>&) {}

}  // namespace mk
