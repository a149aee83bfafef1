#pragma once

#include "engine/Paths.h"
#include "engine/text/FontChain.h"
#include "engine/text/TextLayout.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mk::test {

inline constexpr std::array<std::string_view, 10> LanguageNames = {
    "English", "Tiếng Việt", "Русский", "Español", "Italiano", "日本語", "Deutsch", "中文", "한국어", "Français"};

// The fonts the build put into its generated content, found like the game finds them.
inline std::string FontsDir() { return Paths::Content("fonts"); }

// One chain for the whole test program: opening the CJK font is not free.
inline FontChain& GameChain() {
  static FontChain chain(FontChain::DefaultFiles(FontsDir()));
  return chain;
}

// Positions in FontChain::DefaultFiles.
inline constexpr std::size_t DisplayFont = 0;  // Comfortaa-Bold
inline constexpr std::size_t HangulFont = 2;   // NanumSquareRoundB
inline constexpr std::size_t CjkFont = 3;      // DroidSansFallbackFull

// The text of each line, runs joined.
inline std::vector<std::string> LineTexts(const TextLayout& layout) {
  std::vector<std::string> lines(layout.lines.size());
  for (const GlyphRun& run : layout.runs) {
    lines.at(run.line) += run.text;
  }
  return lines;
}

}  // namespace mk::test
