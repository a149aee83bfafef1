#pragma once
// The localization store of one engine. Internal to the localization library.
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UiEvent.h"
#include "localization/LocalizationTable.h"

namespace mk::detail {

struct LocalizationState : EngineModule {
  LocalizationTable::Dictionary dictionary;
  std::string language = "English";
  bool read = false;     // a read was made (even one that found nothing)
  std::string forced;    // the language this run was told to use, if any
  UiEvent<> changed;
  int raising = 0;       // nested change notifications running
};

LocalizationState& Localization();

}  // namespace mk::detail
