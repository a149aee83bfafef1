// The game's texts as shipped: each table of content/Resources/Localization
// is translated, not left in English, keeps the number slot its English text
// has, is written in its language's script, and every character of it, as
// shown or in capitals, has a glyph in the game's fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "TestSupport.h"
#include "engine/FileIo.h"
#include "engine/Paths.h"
#include "engine/text/FontChain.h"
#include "engine/Utf8.h"
#include "engine/text/Utf8.h"
#include "localization/LocalizationTable.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

// Texts that are the same word in English and in the language: loanwords a
// native speaker writes so.
const std::set<std::pair<std::string, std::string>> kSameAsEnglish = {
    {"Vibration", "German"}, {"Vibration", "French"},  // the same word
    {"Version", "German"},   {"Version", "French"},
    {"Level", "German"},     // "Level 3": the word German games use
    {"Home", "Italian"},     // the home screen is "Home" in Italian apps
    {"No", "Spanish"},       {"No", "Italian"},
};

class GameTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalizationTable::Clear();
    const fs::path folder = SourceDir() / "content/Resources/Localization";
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().extension() != ".csv") continue;
      auto text = ReadTextFile(e.path().string());
      ASSERT_TRUE(text) << e.path();
      EXPECT_EQ(LocalizationTable::ReadTable(*text, e.path().filename().string()), std::vector<std::string>{});
    }
    ASSERT_TRUE(LocalizationTable::HasLanguage("English"));
  }
  void TearDown() override { LocalizationTable::Clear(); }

  static const LocalizationTable::Table& In(std::string_view language) {
    return LocalizationTable::dictionary().find(language)->second;
  }
};

TEST_F(GameTexts, EveryLanguageIsTranslatedAndKeepsTheNumberSlot) {
  const auto& english = In("English");
  for (std::string_view language : LocalizationTable::kLanguages) {
    if (language == "English") continue;
    ASSERT_TRUE(LocalizationTable::HasLanguage(language)) << language;
    const auto& table = In(language);
    for (const auto& [key, source] : english) {
      SCOPED_TRACE(key + " in " + std::string(language));
      auto it = table.find(key);
      ASSERT_NE(it, table.end());
      const bool same = it->second == source;
      EXPECT_EQ(same, kSameAsEnglish.count({key, std::string(language)}) > 0)
          << (same ? "left in English: " : "listed as the same as English but is not: ") << it->second;
      EXPECT_EQ(it->second.find("{0}") != std::string::npos, source.find("{0}") != std::string::npos) << it->second;
    }
  }
}

// A text pasted into the wrong column, or a Western language's text typed
// without its accents into an Asian one, shows here.
TEST_F(GameTexts, EachLanguageIsWrittenInItsScript) {
  struct Script {
    const char* language;
    char32_t from, to;  // a block every text of the language uses at least once
  } scripts[] = {
      {"Russian", 0x0400, 0x04FF},
      {"Korean", 0xAC00, 0xD7A3},
      {"Japanese", 0x3040, 0x9FFF},  // kana and kanji
      {"Chinese", 0x4E00, 0x9FFF},
  };
  for (const Script& s : scripts) {
    for (const auto& [key, text] : In(s.language)) {
      bool found = false;
      for (char32_t c : DecodeUtf8All(text)) found = found || (c >= s.from && c <= s.to);
      EXPECT_TRUE(found) << s.language << " " << key << ": " << text;
    }
  }
  // Chinese is written in simplified characters: none of the kana a Japanese text would bring.
  for (const auto& [key, text] : In("Chinese"))
    for (char32_t c : DecodeUtf8All(text)) EXPECT_FALSE(c >= 0x3040 && c <= 0x30FF) << key << ": " << text;
}

// A character no font has would be a box on screen; labels and the language
// buttons also show their text in capitals.
TEST_F(GameTexts, EveryCharacterHasAGlyphAsShownAndInCapitals) {
  FontChain chain(FontChain::DefaultFiles(Paths::Content("fonts")));
  for (const auto& [language, table] : LocalizationTable::dictionary())
    for (const auto& [key, text] : table)
      for (const std::string& shown : {text, ToUpper(text)}) {
        const std::vector<char32_t> missing = chain.MissingGlyphs(shown);
        EXPECT_TRUE(missing.empty()) << language << " " << key << ": no glyph for U+" << std::hex
                                     << static_cast<unsigned>(missing.empty() ? 0 : missing.front()) << " in " << shown;
      }
}

}  // namespace
}  // namespace mk::test
