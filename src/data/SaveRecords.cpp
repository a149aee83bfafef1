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

namespace {
constexpr UnlockType kUnlockTypes[] = {UnlockType::None, UnlockType::Gold, UnlockType::Gem,
                                       UnlockType::Ads,  UnlockType::Star, UnlockType::All};
}  // namespace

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

std::optional<UnlockType> UnlockTypeFromName(std::string_view name) {
  for (UnlockType t : kUnlockTypes)
    if (name == UnlockTypeName(t)) return t;
  return std::nullopt;
}

}  // namespace mk
