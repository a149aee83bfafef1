/*
 * Binds an item button's references to their content keys; it adds no behaviour, only data for
 * other code to use.
 */
#include "tools/SelectItem.h"

#include "engine/content/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace mk {

void SelectItem::Describe(Fields<SelectItem>& f) {
  f.Field("button", &SelectItem::button)
      .Field("rewardVideo", &SelectItem::rewardVideo)
      .Field("thumbnail", &SelectItem::thumbnail)
      .Field("selected", &SelectItem::selected);
}

}  // namespace mk
