/*
 * Maps an unlock kind to a fixed label for log lines, with "?" for a value outside those listed.
 */
#include "data/BaseAsset.h"

namespace mk {

const char* UnlockTypeName(UnlockType type) {
  switch (type) {
    case UnlockType::None: return "None";
    case UnlockType::Gold: return "Gold";
    case UnlockType::Gem: return "Gem";
    case UnlockType::Ads: return "Ads";
    case UnlockType::Star: return "Star";
    case UnlockType::All: return "All";
  }
  return "?";
}

}  // namespace mk
