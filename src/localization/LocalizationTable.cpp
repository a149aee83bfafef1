/*
 * All functions work on the one LocalizationState that Localization() returns. Read lists the
 * files and passes each to ReadTable, which parses it and merges its cells into the dictionary;
 * Localize looks a key up there and falls back to English or the key. SetLanguage stores the name
 * before it raises the change event, so listeners that call Localize get texts in the new
 * language.
 */
#include "localization/LocalizationTable.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/audio/Resources.h"
#include "localization/LocalizationCsv.h"
#include "localization/detail/LocalizationState.h"

namespace mk {

namespace detail {

// An engine that has the module supplies its own store; otherwise one static store serves the
// whole process, and its texts stay until Clear.
LocalizationState& Localization() {
  if (auto* s = Engine::CurrentModule<LocalizationState>()) return *s;
  // Tools and fuzzing without an engine.
  static LocalizationState outside;
  return outside;
}

}  // namespace detail

namespace {

using detail::Localization;

// Returns a view into the caller's text. Line breaks go too, because a quoted cell or a
// "[Newline]" marker can leave them at the ends.
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Null means the key or language is absent; a pointer to an empty string means the key exists
// without text. Localize logs only the first case.
const std::string* Find(const LocalizationTable::Dictionary& d, std::string_view language, std::string_view key) {
  auto lang = d.find(language);
  if (lang == d.end()) return nullptr;
  auto it = lang->second.find(key);
  return it == lang->second.end() ? nullptr : &it->second;
}

}  // namespace

void LocalizationTable::Read(std::string_view folder) {
  detail::LocalizationState& s = Localization();
  if (s.read) return;
  // Set before any file is opened, so a folder without tables is not searched again on each
  // lookup.
  s.read = true;
  static constexpr std::string_view kCsv[] = {".csv"};
  std::vector<std::string> files = Resources::ListFiles(folder, kCsv, 1);
  if (files.empty()) log::Warn("[Localization] no tables in Resources/" + std::string(folder) + "; texts show their keys");
  for (const std::string& file : files) {
    auto asset = ResourceType<TextAsset>::FromFile(file);
    if (asset) ReadTable(asset->text, file);
  }
  if (s.forced.empty()) s.language = "English";
}

std::vector<std::string> LocalizationTable::ReadTable(std::string_view text, const std::string& file) {
  detail::LocalizationState& s = Localization();
  // A table added directly also counts as the read, so a later Read does nothing.
  s.read = true;
  std::vector<std::string> problems;
  auto report = [&](int line, const std::string& what) {
    problems.push_back(file + ": row " + std::to_string(line) + ": " + what);
    log::Warn("[Localization] " + problems.back());
  };
  LocalizationCsv::Result csv = LocalizationCsv::Parse(text);
  for (auto& p : csv.problems) report(p.line, p.message);
  if (csv.rows.empty()) {
    report(1, "no header row of language names");
    return problems;
  }
  // Row 0 names the languages of columns 1 to n; column 0 holds the keys.
  const LocalizationCsv::Row& header = csv.rows.front();
  std::vector<std::string> languages;
  for (size_t j = 1; j < header.cells.size(); ++j) {
    languages.emplace_back(Trim(header.cells[j]));
    // Creates the language's table even when no row follows, which makes HasLanguage true for it.
    // A nameless column keeps its slot in languages, so languages[j] still matches cell j + 1.
    if (!languages.back().empty()) s.dictionary[languages.back()];
  }
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    const LocalizationCsv::Row& row = csv.rows[r];
    const std::string key(Trim(row.cells.front()));
    if (key.empty()) continue;
    if (row.cells.size() > header.cells.size())
      report(row.line, std::to_string(row.cells.size()) + " cells, more than the header's " +
                           std::to_string(header.cells.size()) + "; the extra ones are left out");
    else if (row.cells.size() < header.cells.size())
      report(row.line, "\"" + key + "\" has " + std::to_string(row.cells.size()) + " cells of " +
                           std::to_string(header.cells.size()) + "; the missing ones are empty");
    for (size_t j = 0; j < languages.size(); ++j) {
      if (languages[j].empty()) continue;
      // With a header of 11 cells and a row of 9, the languages at j = 8 and 9 get an empty text.
      const std::string cell = j + 1 < row.cells.size() ? row.cells[j + 1] : std::string();
      LocalizationTable::Table& table = s.dictionary[languages[j]];
      // A later file or row overwrites an earlier text, even with an empty cell.
      auto [it, added] = table.insert_or_assign(key, cell);
      (void)it;
      if (!added) report(row.line, "\"" + key + "\" is defined again for " + languages[j] + "; the later text wins");
    }
  }
  return problems;
}

bool LocalizationTable::IsRead() { return Localization().read; }

void LocalizationTable::Clear() {
  detail::LocalizationState& s = Localization();
  s.dictionary.clear();
  s.read = false;
  s.language = "English";
  s.forced.clear();
}

const LocalizationTable::Dictionary& LocalizationTable::dictionary() { return Localization().dictionary; }

bool LocalizationTable::HasLanguage(std::string_view language) {
  const Dictionary& d = Localization().dictionary;
  return d.find(language) != d.end();
}

const std::string& LocalizationTable::Language() { return Localization().language; }

void LocalizationTable::SetLanguage(const std::string& language, std::string_view source) {
  detail::LocalizationState& s = Localization();
  s.language = language;
  if (Trace::On()) Trace::Line("language").Str("name", language).Str("source", source);
  // A listener that sets the language again must not start an endless chain.
  if (s.raising > 4) {
    log::Error("[Localization] the language is set over and over from its own change notification; " + language +
               " stays without telling");
    return;
  }
  ++s.raising;
  try {
    s.changed.Invoke();
  } catch (...) {
    // Without this a throwing listener would leave the count raised, and after five of them no
    // change would be announced any more.
    --s.raising;
    throw;
  }
  --s.raising;
}

std::string LocalizationTable::Localize(std::string_view key) {
  detail::LocalizationState& s = Localization();
  if (!s.read) Read();
  // Only a change of language is announced, so a store without any table
  // settles on English instead of announcing it forever.
  if (!HasLanguage(s.language) && s.language != "English") SetLanguage("English", "fallback");
  const std::string* text = Find(s.dictionary, s.language, key);
  if (!text) log::Error("[Localization] Translation not found: " + std::string(key));
  if (s.language == "English") return text ? *text : std::string(key);
  if (!text || text->empty()) {
    const std::string* english = Find(s.dictionary, "English", key);
    return english ? *english : std::string(key);
  }
  return std::string(Trim(*text));
}

std::string LocalizationTable::Localize(std::string_view key, std::string_view argument) {
  std::string text = Localize(key);
  // Only the first "{0}" is replaced: "Level {0}" with "12" gives "Level 12". A text without it
  // ignores the argument.
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
  return text;
}

UiListenerId LocalizationTable::AddLocalizationChanged(const Object& owner, std::function<void()> callback) {
  return Localization().changed.AddListener(owner, std::move(callback));
}

void LocalizationTable::RemoveLocalizationChanged(UiListenerId id) { Localization().changed.RemoveListener(id); }

std::string LocalizationTable::SupportedName(std::string_view name) {
  for (std::string_view lang : kLanguages) {
    // Equal lengths keep name[i] in range in the loop below.
    if (lang.size() != name.size()) continue;
    bool same = true;
    // The casts matter because tolower is undefined for negative char values, which bytes outside
    // ASCII can have.
    for (size_t i = 0; i < lang.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(lang[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return std::string(lang);
  }
  return {};
}

}  // namespace mk
