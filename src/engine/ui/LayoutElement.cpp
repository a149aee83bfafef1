/*
 * Registers LayoutElement's fields for content files; the size fields default to -1, which the
 * size lookup in LayoutUtility passes over in favour of the object's other elements.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/content/Describe.h"

namespace mk {

void LayoutElement::Describe(Fields<LayoutElement>& f) {
  f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace mk
