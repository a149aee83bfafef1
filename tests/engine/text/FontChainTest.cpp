#include "engine/text/FontChain.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

#include "engine/text/TextTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace mk {
namespace {

using test::CjkFont;
using test::DisplayFont;
using test::GameChain;
using test::HangulFont;
using test::LanguageNames;

std::size_t ExpectedFont(char32_t cp) {
  if (cp >= 0xAC00 && cp <= 0xD7A3) {
    return HangulFont;
  }
  return cp >= 0x3000 ? CjkFont : DisplayFont;
}

TEST(TextFontChain, EveryLanguageNameInCapitalsIsCovered) {
  for (const std::string_view name : LanguageNames) {
    const std::string upper = ToUpper(name);
    EXPECT_TRUE(GameChain().MissingGlyphs(upper).empty()) << upper;
  }
}

TEST(TextFontChain, CjkNamesUseTheCjkFontAndTheOthersTheDisplayFont) {
  for (const std::string_view name : LanguageNames) {
    for (const char32_t cp : DecodeUtf8All(ToUpper(name))) {
      if (cp == U' ') {
        continue;
      }
      // The rounded display font holds Vietnamese and Cyrillic itself,
      // so every non-CJK name stays in one typeface.
      EXPECT_EQ(GameChain().FontFor(cp), ExpectedFont(cp)) << name << " U+" << std::hex << static_cast<unsigned>(cp);
    }
  }
}

TEST(TextFontChain, ReportsWhatNoFontDraws) {
  FontChain& chain = GameChain();
  struct Case {
    std::string_view text;
    std::u32string_view missing;
  };
  const Case cases[] = {
      {"ABC \U0010FFFD x \U0010FFFD \u0378", U"\U0010FFFD\u0378"},  // each once, in order
      {"line\nbreak\ttab\u200Bzero-width\u00ADsoft", U""},          // controls and ignorables are not drawn
      {"bad \xFF bytes", U""},                                      // U+FFFD comes from DejaVu
      {"Ελληνικά ЁЖ 漢字 かな 한글", U""},
  };
  for (const Case& c : cases) {
    const std::vector<char32_t> missing = chain.MissingGlyphs(c.text);
    EXPECT_EQ(std::u32string(missing.begin(), missing.end()), c.missing) << c.text;
  }
  EXPECT_EQ(chain.FontFor(U'\U0010FFFD'), chain.FallbackFont());
  EXPECT_EQ(chain.FallbackFont(), 0u);
  EXPECT_EQ(chain.FontFor(ReplacementCharacter), 1u);
}

// The CJK fallback holds U+AC00 but hardly any other Hangul syllable: Hangul
// goes to the font that has the script, or every Korean word would mix fonts.
TEST(TextFontChain, AFontServesAScriptOnlyWithItsCommonLetters) {
  FontChain& chain = GameChain();
  ASSERT_TRUE(chain.Provides(CjkFont, U'가'));
  EXPECT_FALSE(chain.Serves(CjkFont, U'가'));
  EXPECT_EQ(chain.FontFor(U'가'), HangulFont);

  // Without a Hangul font the partial one is still better than a box.
  FontChain noHangul({test::FontsDir() + "/Comfortaa-Bold.ttf", test::FontsDir() + "/DroidSansFallbackFull.ttf"});
  EXPECT_EQ(noHangul.FontFor(U'가'), 1u);
  EXPECT_EQ(noHangul.MissingGlyphs("가한"), std::vector<char32_t>{U'한'});
}

TEST(TextFontChain, UnreadableFontIsSkipped) {
  FontChain chain({"/nonexistent/font.ttf", test::FontsDir() + "/DejaVuSans.ttf"});
  EXPECT_FALSE(chain.IsUsable(0));
  EXPECT_EQ(chain.Font(0, 20), nullptr);
  EXPECT_EQ(chain.FallbackFont(), 1u);
  EXPECT_EQ(chain.FontFor(U'A'), 1u);
  EXPECT_EQ(chain.FontFor(U'\U0010FFFD'), 1u);

  FontChain empty({});
  EXPECT_EQ(empty.FallbackFont(), 0u);  // == FontCount(): nothing can draw
  EXPECT_EQ(empty.MissingGlyphs("A"), std::vector<char32_t>{U'A'});
  EXPECT_EQ(empty.MeasureWidth(0, 20, "A"), 0);
  const TextLayout layout = TextLayout::Build(empty, "A B", TextSettings{});
  EXPECT_EQ(layout.textSize, glm::vec2(0.f, 0.f));
  const RenderedText rendered = TextRenderer::Render(empty, layout, {255, 255, 255, 255});
  ASSERT_NE(rendered.surface, nullptr);
  EXPECT_EQ(rendered.surface->w * rendered.surface->h, 1);
}

TEST(TextFontChain, OneOpenFontPerFileAndSize) {
  FontChain& chain = GameChain();
  _TTF_Font* font = chain.Font(0, 20);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(chain.Font(0, 20), font);
  EXPECT_NE(chain.Font(0, 21), font);
  EXPECT_NE(chain.Font(1, 20), font);
  EXPECT_GT(chain.Metrics(0, 40).ascent, chain.Metrics(0, 20).ascent);
}

}  // namespace
}  // namespace mk
