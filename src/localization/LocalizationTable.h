#pragma once
// The store of every localized text: the tables of content/Resources/
// Localization (CSV, a header row of language names, then one row per key),
// read once into one dictionary per language, the current language and the
// notification raised whenever it is set. The store belongs to the running
// engine (without one, to the process). Main thread.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/UiEvent.h"

namespace mk {

class LocalizationTable {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;
  using Dictionary = std::map<std::string, Table, std::less<>>;

  // The languages the game is made in: header names and stored preference values.
  static constexpr std::array<std::string_view, 10> kLanguages{
      "English", "Vietnamese", "Russian", "Spanish", "Italian", "Japanese", "German", "Chinese", "Korean", "French"};
  static constexpr std::string_view kFolder = "Localization";

  // Reads every table (*.csv) in content/Resources/`folder` unless a read
  // already happened in this engine; then the language is "English".
  // Problems are logged with the file and row; the good rows are kept.
  static void Read(std::string_view folder = kFolder);
  // Adds one table's text to the dictionary; returns its problems, each
  // "file: row N: what", logged too.
  static std::vector<std::string> ReadTable(std::string_view text, const std::string& file);
  static bool IsRead();
  // Forgets every table and the language (a test starting over).
  static void Clear();

  static const Dictionary& dictionary();
  // A table for `language` was read.
  static bool HasLanguage(std::string_view language);

  static const std::string& Language();
  // Stores the value and raises LocalizationChanged, also when it is the same.
  // The trace's language line names `source`: "run" (--lang), "stored",
  // "system", "player" or "fallback".
  static void SetLanguage(const std::string& language, std::string_view source = "set");

  // The text of `key` in the current language: a key the language lacks, or
  // whose text is empty, falls back to English, then to the key itself (a
  // missing key is logged). With no table for the current language the store
  // switches to English once; without any table it answers keys.
  static std::string Localize(std::string_view key);
  // The same with "{0}" in the text replaced by `argument`.
  static std::string Localize(std::string_view key, std::string_view argument);

  // The listener lives while `owner` does.
  static UiListenerId AddLocalizationChanged(const Object& owner, std::function<void()> callback);
  static void RemoveLocalizationChanged(UiListenerId id);

  // One of kLanguages, matched without regard to case ("vietnamese"), or empty.
  static std::string SupportedName(std::string_view name);
};

}  // namespace mk
