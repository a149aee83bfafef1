#pragma once
// Payload of the choice events: which kind of step is offered and how many items.
#include <cstdint>

#include "data/MakeupStep.h"

namespace mk {

struct SelectItemInfo {
  MakeupStep step = MakeupStep::FACIAL_FOAM_SPRAY;
  int32_t multipleCount = 0;
};

}  // namespace mk
