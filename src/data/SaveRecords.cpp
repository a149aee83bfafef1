/*
 * Fills a save record from its parts and maps unlock types to and from names, with the spellings
 * kept in one switch.
 */
#include "data/SaveRecords.h"

#include <utility>

namespace mk {

// Id comes before name and selected before unlocked; each pair shares a type, so swapped arguments
// still compile.
SaveData::SaveData(int32_t newIndex, std::optional<std::string> newId, std::optional<std::string> newName,
                   std::optional<std::string> newDescription, bool selected, bool unlocked, int32_t price,
                   UnlockType type)
    : name(std::move(newName)),
      id(std::move(newId)),
      index(newIndex),
      description(std::move(newDescription)),
      unlockType(type),
      unlockPrice(price),
      isUnlocked(unlocked),
      isSelected(selected) {}

bool ItemExtend::IsCanUnlock(const SaveData&) { return true; }

namespace {
// A type left out here still prints its name but cannot be found by it.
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
  // Reached by values outside the enum, since the save reader casts integers unchecked.
  return "?";
}

// Matching is exact: "Gold" is found, "gold" and "?" give nullopt.
std::optional<UnlockType> UnlockTypeFromName(std::string_view name) {
  for (UnlockType t : kUnlockTypes)
    if (name == UnlockTypeName(t)) return t;
  return std::nullopt;
}

}  // namespace mk
