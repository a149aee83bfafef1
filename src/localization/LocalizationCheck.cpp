/*
 * Two checks gather problem strings without stopping at the first. TableProblems parses one CSV
 * text by itself, without the store, and looks for language columns and texts that are absent.
 * LabelProblems needs the tables read into the store beforehand: it works out the string a label
 * would show in each language and lays it out in the label's box. TextIn reads the dictionary
 * directly rather than through LocalizationTable::Localize, so a check neither changes the current
 * language nor notifies listeners.
 */
#include "localization/LocalizationCheck.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "localization/LanguageObj.h"
#include "localization/LocalizationCsv.h"
#include "localization/LocalizationTable.h"
#include "localization/LocalizationText.h"

namespace mk {

namespace {

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// The label's box on the reference canvas, through the anchors of every parent.
glm::vec2 BoxOf(const RectTransform& rect) {
  const RectTransform* parent = rect.parentRect();
  const glm::vec2 outer = parent ? BoxOf(*parent) : glm::vec2(1080.f, 1920.f);
  if (!parent && rect.gameObject().transform().parent() == nullptr) return outer;
  // Anchors take a share of the parent and sizeDelta adds to it: anchors 0 to 1 with a sizeDelta
  // of -80 in a width of 1080 give 1000, while equal anchors give sizeDelta itself.
  return outer * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
}

// What the player sees for `key` in `language`: its text, else English, else the key.
std::string TextIn(std::string_view language, const std::string& key) {
  const LocalizationTable::Dictionary& d = LocalizationTable::dictionary();
  auto find = [&](std::string_view lang) -> const std::string* {
    auto l = d.find(lang);
    if (l == d.end()) return nullptr;
    auto it = l->second.find(key);
    // An empty text counts as absent, so it falls through to English just as an unknown key does.
    return it == l->second.end() || it->second.empty() ? nullptr : &it->second;
  };
  if (const std::string* t = find(language)) return Trim(*t);
  if (const std::string* t = find("English")) return *t;
  return key;
}

TextSettings SettingsOf(const Text& label, glm::vec2 box) {
  TextSettings s;
  s.bestFit = label.resizeTextForBestFit;
  s.fontSize = label.resizeTextForBestFit ? label.resizeTextMaxSize : label.fontSize;
  // The lower limit must not exceed the starting size: a size of 20 with a minimum of 30 uses 20
  // for both.
  s.minFontSize = std::min(s.fontSize, label.resizeTextMinSize);
  s.boxSize = box;
  s.wrap = label.horizontalOverflow == HorizontalWrapMode::Wrap;
  const glm::vec2 a = AnchorFractions(label.alignment);
  s.horizontal = a.x == 0.f ? HorizontalAlignment::Left : a.x == 1.f ? HorizontalAlignment::Right : HorizontalAlignment::Center;
  s.vertical = a.y == 0.f ? VerticalAlignment::Top : a.y == 1.f ? VerticalAlignment::Bottom : VerticalAlignment::Middle;
  s.lineSpacing = label.lineSpacing;
  return s;
}

void Check(Text& label, const std::string& key, bool upper, std::string_view argument, const std::string& file,
           std::vector<std::string>& problems) {
  RectTransform* rect = label.gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  const glm::vec2 box = BoxOf(*rect);
  if (box.x <= 0.f || box.y <= 0.f) return;  // sized at run time (a layout group)
  for (std::string_view language : LocalizationTable::kLanguages) {
    std::string text = TextIn(language, key);
    // Done before the capitals, in the order LocalizationText::Resolve uses, so the argument is
    // capitalized too. A label whose argument is still empty is measured with two digits: "Level
    // {0}" becomes "Level 99".
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument.empty() ? "99" : argument);
    if (upper) text = ToUpper(text);
    TextLayout layout = TextLayout::Build(Text::fontChain(), text, SettingsOf(label, box));
    if (!layout.fits)
      problems.push_back(file + ": " + label.gameObject().Path() + ": \"" + key + "\" does not fit its " +
                         std::to_string(static_cast<int>(box.x)) + " x " + std::to_string(static_cast<int>(box.y)) +
                         " box in " + std::string(language) + " (\"" + text + "\")");
  }
}

}  // namespace

std::vector<std::string> LocalizationCheck::TableProblems(std::string_view text, const std::string& file) {
  std::vector<std::string> problems;
  LocalizationCsv::Result csv = LocalizationCsv::Parse(text);
  for (const auto& p : csv.problems) problems.push_back(file + ": row " + std::to_string(p.line) + ": " + p.message);
  if (csv.rows.empty()) {
    problems.push_back(file + ": no header row of language names");
    return problems;
  }
  const auto& header = csv.rows.front().cells;
  // column[i] is the cell index of kLanguages[i], or -1 when the header lacks it, so the file may
  // order its columns freely. Cell 0 is the key column and is not searched.
  std::vector<int> column(LocalizationTable::kLanguages.size(), -1);
  for (size_t i = 0; i < LocalizationTable::kLanguages.size(); ++i) {
    for (size_t j = 1; j < header.size(); ++j)
      if (Trim(header[j]) == LocalizationTable::kLanguages[i]) column[i] = static_cast<int>(j);
    if (column[i] < 0)
      problems.push_back(file + ": row 1: no column for " + std::string(LocalizationTable::kLanguages[i]));
  }
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    const LocalizationCsv::Row& row = csv.rows[r];
    // front() is valid because the parser keeps a row only when one of its cells has text.
    const std::string key = Trim(row.cells.front());
    if (key.empty()) continue;
    for (size_t i = 0; i < column.size(); ++i) {
      if (column[i] < 0) continue;
      const size_t j = static_cast<size_t>(column[i]);
      // A row that ends before this column has no text for it either; testing the length first
      // keeps the index in range.
      if (j >= row.cells.size() || Trim(row.cells[j]).empty())
        problems.push_back(file + ": row " + std::to_string(row.line) + ": \"" + key + "\" has no " +
                           std::string(LocalizationTable::kLanguages[i]) + " text");
    }
  }
  return problems;
}

std::vector<std::string> LocalizationCheck::LabelProblems(GameObject& root, const std::string& file) {
  std::vector<std::string> problems;
  for (LocalizationText* loc : root.GetComponentsInChildren<LocalizationText>(true)) {
    Text* label = loc->gameObject().GetComponent<Text>();
    if (!label || loc->localizationID.empty()) continue;
    // Without tables the key test is skipped and the key itself is measured. With them, one
    // language having the key is enough; in the others Check measures the English text or the key.
    if (!LocalizationTable::dictionary().empty()) {
      bool known = false;
      for (const auto& [language, table] : LocalizationTable::dictionary()) known = known || table.count(loc->localizationID);
      if (!known) {
        problems.push_back(file + ": " + loc->gameObject().Path() + ": no table has the key \"" + loc->localizationID + "\"");
        continue;
      }
    }
    Check(*label, loc->localizationID, loc->isUpper, loc->argument, file, problems);
  }
  // A language button shows every language's name in every language.
  for (LanguageObj* button : root.GetComponentsInChildren<LanguageObj>(true)) {
    Text* label = button->txt.Get();
    if (!label) continue;
    // The language name doubles as the key, so a name without a translation is measured as it
    // stands. Ten entries mean 10 x 10 = 100 layouts for one button.
    for (const LanguageData& data : button->listLanguage) Check(*label, data.language, true, {}, file, problems);
  }
  return problems;
}

}  // namespace mk
