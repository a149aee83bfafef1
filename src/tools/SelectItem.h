#pragma once
// One item button of the HUD's item bar; the HUD fills and wires it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"

namespace mk {

class Button;
class Image;

class SelectItem : public Component {
 public:
  Ref<Button> button;
  Ref<GameObject> rewardVideo;  // the mark of an item unlocked by a rewarded advert
  Ref<Image> thumbnail;
  Ref<GameObject> selected;     // the mark of the item on show while the choice waits for confirmation

  static void Describe(Fields<SelectItem>& f);
};

}  // namespace mk
