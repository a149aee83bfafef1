// Localization tables are text files anyone can edit: any bytes must read
// as rows and problems, and the store must answer lookups from whatever it
// kept, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "localization/LocalizationCsv.h"
#include "localization/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    mk::log::SetConsoleLevel(mk::log::Level::Error);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  mk::LocalizationCsv::Result csv = mk::LocalizationCsv::Parse(text);
  for (auto& row : csv.rows)
    if (row.cells.empty()) __builtin_trap();  // every row has its key cell
  mk::LocalizationTable::Clear();
  (void)mk::LocalizationTable::ReadTable(text, "fuzz.csv");
  // Keys the tables hold, looked up in every language they name.
  const auto& dictionary = mk::LocalizationTable::dictionary();
  for (const auto& [language, table] : dictionary) {
    mk::LocalizationTable::SetLanguage(language);
    int looked = 0;
    for (const auto& [key, value] : table) {
      (void)mk::LocalizationTable::Localize(key, "3");
      if (++looked == 4) break;
    }
  }
  return 0;
}
