#include "data/SaveRecords.h"

#include <utility>

namespace mk {

SaveData::SaveData(int32_t index, std::optional<std::string> id, std::optional<std::string> name,
                   std::optional<std::string> description, bool isSelected, bool isUnlocked, int32_t unlockPrice,
                   UnlockType unlockType)
    : name(std::move(name)),
      id(std::move(id)),
      index(index),
      description(std::move(description)),
      unlockType(unlockType),
      unlockPrice(unlockPrice),
      isUnlocked(isUnlocked),
      isSelected(isSelected) {}

bool ItemExtend::IsCanUnlock(const SaveData&) { return true; }

}  // namespace mk
