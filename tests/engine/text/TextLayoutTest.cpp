/*
 * Builds layouts from short strings with the shared font chain and checks how text is split into
 * lines and runs, where these are placed, and how the font size shrinks to fit a box. Expected
 * values are mostly taken from the same chain's metrics and measured widths instead of fixed pixel
 * numbers, so box sizes follow the fonts in use. Several tests build one layout as a reference and
 * compare others against it. The last test feeds broken byte sequences through layout and on into
 * the renderer.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/FontChain.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

#include "engine/text/TextTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace mk {
namespace {

using test::GameChain;
using test::LineTexts;

// A box extent of zero means no limit on that axis. Fields not set here keep their defaults, and
// the tests count on those: wrapping on, left and top alignment, single line spacing.
TextSettings Settings(int fontSize, glm::vec2 box = {0.f, 0.f}) {
  TextSettings settings;
  settings.fontSize = fontSize;
  settings.boxSize = box;
  return settings;
}

// Measured without a box, so nothing wraps and the result is the natural width of the text.
float Width(std::string_view text, int fontSize) {
  return TextLayout::PreferredSize(GameChain(), text, Settings(fontSize)).x;
}

TEST(TextLayout, RunsOfOneLineShareTheLargestAscentAsBaseline) {
  FontChain& chain = GameChain();
  const TextLayout layout = TextLayout::Build(chain, "TIẾNG 日本語 РУССКИЙ 한국어", Settings(40));
  ASSERT_EQ(layout.lines.size(), 1u);
  const TextLine& line = layout.lines[0];

  std::set<std::size_t> fonts;
  int ascent = 0;
  int descent = 0;
  for (std::size_t i = 0; i < layout.runs.size(); ++i) {
    const GlyphRun& run = layout.runs[i];
    fonts.insert(run.font);
    ascent = std::max(ascent, chain.Metrics(run.font, 40).ascent);
    descent = std::max(descent, chain.Metrics(run.font, 40).descent);
    EXPECT_EQ(run.origin.y, line.baseline) << run.text;
    // Runs must join without a gap, and neighbours must differ in font, so a stretch of text in
    // one font is never split in two.
    if (i + 1 < layout.runs.size()) {
      EXPECT_EQ(layout.runs[i + 1].origin.x, run.origin.x + run.width) << run.text;
      EXPECT_NE(layout.runs[i + 1].font, run.font);
    }
  }
  EXPECT_EQ(fonts, (std::set<std::size_t>{test::DisplayFont, test::HangulFont, test::CjkFont}));
  EXPECT_EQ(layout.runs.size(), 4u);  // "TIẾNG " | "日本語" | " РУССКИЙ " | "한국어"
  EXPECT_EQ(line.baseline - line.top, static_cast<float>(ascent));
  EXPECT_EQ(line.height, static_cast<float>(ascent + descent));
  // The line starts at x 0, so the right end of its last run is also its width.
  EXPECT_EQ(line.width, layout.runs.back().origin.x + layout.runs.back().width);
}

TEST(TextLayout, WrapsAtTheWidth) {
  struct Case {
    std::string_view text;
    std::string_view widest;  // the box is just wider than this text
    std::vector<std::string> lines;
  };
  // In the full stop case three characters fit, but breaking after 日本語 would put 。 at the start of
  // a line. So 語 moves down with it, giving 日本, then 語。中, then 文. In the newline case the empty
  // paragraph keeps its own line and \r\n counts as one break.
  const Case cases[] = {
      {"ONE TWO THREE", "ONE TWO", {"ONE TWO", "THREE"}},
      {"ONE TWO THREE", "THREE", {"ONE", "TWO", "THREE"}},
      {"ONE     TWO", "ONE  ", {"ONE", "TWO"}},                      // spaces at the break vanish
      {"  INDENT", "  INDENT", {"  INDENT"}},                        // leading spaces of a paragraph stay
      {"MMMMMMMMMM", "MMMM", {"MMMM", "MMMM", "MM"}},                // a word too long on its own
      {"日本語中文한국어", "日本語", {"日本語", "中文한", "국어"}},  // CJK breaks anywhere
      {"日本語。中文", "日本語", {"日本", "語。中", "文"}},          // but not before a full stop
      {"「日本」語", "「日", {"「日", "本」", "語"}},                // nor after an opening bracket
      {"한국어 한국어", "한국어", {"한국어", "한국어"}},
      {"HELLO日本", "HELLO日", {"HELLO日", "本"}},
      {"ONE\nTWO THREE", "TWO THREE", {"ONE", "TWO THREE"}},
      {"A\n\nB\r\nC", "ABC", {"A", "", "B", "C"}},
      {"ZERO\u200BWIDTH", "WIDTH", {"ZERO", "WIDTH"}},
      {"NO\u00A0BREAK HERE", "NO\u00A0BREAK", {"NO\u00A0BREAK", "HERE"}},
  };
  for (const Case& c : cases) {
    // The extra pixel gives the widest text some slack while staying too narrow for another
    // character.
    const float width = Width(c.widest, 32) + 1.f;
    const TextLayout layout = TextLayout::Build(GameChain(), c.text, Settings(32, {width, 0.f}));
    EXPECT_EQ(LineTexts(layout), c.lines) << c.text;
    for (const TextLine& line : layout.lines) {
      EXPECT_LE(line.width, width) << c.text;
    }
  }
}

TEST(TextLayout, NoWrapWhenDisabledOrUnbounded) {
  TextSettings settings = Settings(32, {50.f, 0.f});
  settings.wrap = false;
  const TextLayout narrow = TextLayout::Build(GameChain(), "ONE TWO THREE", settings);
  EXPECT_EQ(LineTexts(narrow), std::vector<std::string>{"ONE TWO THREE"});
  // The single line stays whole even though it is wider than 50, and the layout reports that
  // through fits.
  EXPECT_FALSE(narrow.fits);
  const TextLayout unbounded = TextLayout::Build(GameChain(), "ONE TWO THREE", Settings(32));
  EXPECT_EQ(unbounded.lines.size(), 1u);
  EXPECT_TRUE(unbounded.fits);
}

TEST(TextLayout, AlignsLinesInTheBox) {
  const glm::vec2 box{400.f, 200.f};
  // Line widths and text height do not depend on alignment, so this layout supplies the numbers
  // for the expected positions below.
  const TextLayout reference = TextLayout::Build(GameChain(), "HI\nWIDER LINE", Settings(32, box));
  ASSERT_EQ(reference.lines.size(), 2u);
  const float w0 = reference.lines[0].width;
  const float w1 = reference.lines[1].width;
  const float h = reference.textSize.y;
  // Different widths make the two left edges differ, which shows that each line is aligned by
  // itself and not the block as a whole.
  ASSERT_LT(w0, w1);

  struct Case {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float left0, left1, top;
  };
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, 0.f, 0.f, 0.f},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, std::floor((box.x - w0) / 2),
       std::floor((box.x - w1) / 2), std::floor((box.y - h) / 2)},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, box.x - w0, box.x - w1, box.y - h},
  };
  for (const Case& c : cases) {
    TextSettings settings = Settings(32, box);
    settings.horizontal = c.horizontal;
    settings.vertical = c.vertical;
    const TextLayout layout = TextLayout::Build(GameChain(), "HI\nWIDER LINE", settings);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].left, c.left0);
    EXPECT_EQ(layout.lines[1].left, c.left1);
    EXPECT_EQ(layout.lines[0].top, c.top);
    EXPECT_EQ(layout.runs.front().origin.x, c.left0);
    // The reference text starts at top 0, so its baseline is the offset from the top of the text
    // to the first baseline.
    EXPECT_EQ(layout.runs.front().origin.y, c.top + reference.lines[0].baseline);
    EXPECT_EQ(layout.boxSize, box);
  }
}

TEST(TextLayout, LineSpacingScalesTheStep) {
  TextSettings settings = Settings(30);
  const TextLayout single = TextLayout::Build(GameChain(), "A\nB", settings);
  settings.lineSpacing = 1.5f;
  const TextLayout spaced = TextLayout::Build(GameChain(), "A\nB", settings);
  const float height = single.lines[0].height;
  EXPECT_EQ(single.lines[1].top, height);
  // Spacing scales the distance between line tops, rounded to a whole pixel. A height of 35 would
  // give 52.5, hence 53, and the total below would be 53 + 35 = 88, as the last line adds only its
  // plain height.
  EXPECT_EQ(spaced.lines[1].top, std::round(height * 1.5f));
  EXPECT_EQ(spaced.textSize.y, spaced.lines[1].top + spaced.lines[1].height);
}

TEST(TextLayout, PreferredSizeAndHeightForWidth) {
  FontChain& chain = GameChain();
  const TextSettings settings = Settings(32);
  const glm::vec2 preferred = TextLayout::PreferredSize(chain, "ONE TWO\nSIX", settings);
  const TextLayout layout = TextLayout::Build(chain, "ONE TWO\nSIX", settings);
  EXPECT_EQ(preferred, layout.textSize);
  EXPECT_EQ(preferred.x, static_cast<float>(chain.MeasureWidth(0, 32, "ONE TWO")));

  const float oneLine = TextLayout::PreferredHeight(chain, "ONE TWO", settings, 1000.f);
  // Two lines come out only if TWO also fits in this width; a word that is too wide would be cut
  // and add a third line.
  const float twoLines = TextLayout::PreferredHeight(chain, "ONE TWO", settings, Width("ONE", 32) + 1.f);
  EXPECT_EQ(oneLine, layout.lines[0].height);
  EXPECT_EQ(twoLines, 2 * oneLine);

  // Empty text still takes up one line, with its height from font 0, though there is nothing to
  // draw.
  const TextLayout empty = TextLayout::Build(chain, "", settings);
  EXPECT_EQ(empty.lines.size(), 1u);
  EXPECT_TRUE(empty.runs.empty());
  EXPECT_EQ(empty.textSize,
            glm::vec2(0.f, static_cast<float>(chain.Metrics(0, 32).ascent + chain.Metrics(0, 32).descent)));
}

TEST(TextLayout, BestFitShrinksToTheLargestSizeThatFits) {
  struct Case {
    std::string_view text;
    glm::vec2 box;
    bool wrap;
  };
  const Case cases[] = {
      {"TIẾNG VIỆT", {150.f, 60.f}, true},      // shrinks until the words need not be cut
      {"РУССКИЙ 日本語", {120.f, 0.f}, false},  // one line, width only
      {"FRANÇAIS ESPAÑOL ITALIANO DEUTSCH", {220.f, 90.f}, true},
  };
  for (const Case& c : cases) {
    TextSettings settings = Settings(64, c.box);
    settings.wrap = c.wrap;
    settings.bestFit = true;
    settings.minFontSize = 8;
    const TextLayout fitted = TextLayout::Build(GameChain(), c.text, settings);
    EXPECT_TRUE(fitted.fits) << c.text;
    EXPECT_LT(fitted.fontSize, 64) << c.text;
    EXPECT_LE(fitted.textSize.x, c.box.x) << c.text;
    // A height of 0 is unbounded, so comparing against it would fail for text that fits.
    if (c.box.y > 0.f) {
      EXPECT_LE(fitted.textSize.y, c.box.y) << c.text;
    }
    // Fitting alone would also hold for a size that is too small. Building one size larger without
    // best fit must fail, so if 30 was chosen, 31 has to overflow.
    settings.bestFit = false;
    settings.fontSize = fitted.fontSize + 1;
    EXPECT_FALSE(TextLayout::Build(GameChain(), c.text, settings).fits) << c.text;
  }

  // The requested size is an upper limit: text with room to spare stays at 20 and is not enlarged.
  TextSettings roomy = Settings(20, {500.f, 100.f});
  roomy.bestFit = true;
  EXPECT_EQ(TextLayout::Build(GameChain(), "ENGLISH", roomy).fontSize, 20);

  // The minimum size wins over the box: shrinking stops at 12 and the overflow is reported.
  TextSettings tiny = Settings(40, {6.f, 6.f});
  tiny.bestFit = true;
  tiny.minFontSize = 12;
  const TextLayout overflow = TextLayout::Build(GameChain(), "DEUTSCH", tiny);
  EXPECT_EQ(overflow.fontSize, 12);
  EXPECT_FALSE(overflow.fits);
}

TEST(TextLayout, MalformedAndOddInputIsLaidOutAndDrawnSafely) {
  FontChain& chain = GameChain();
  // The NUL sample needs its explicit length of 10, since a view made from the bare literal would
  // end after three characters. Others hold a lead byte with nothing after it, a three-byte
  // sequence cut short and an encoded surrogate.
  const std::string_view inputs[] = {
      "\xFF\xFE\xFD",
      "\xC3",
      "A\xE2\x82",
      std::string_view("NUL\0INSIDE", 10),
      "\xED\xA0\x80 surrogate",
      "\u0301\u0301 marks without a base",
      "\t\t\n\r\n",
      "\U0010FFFD\U0001F600",
      "   ",
  };
  // The fixed seed repeats the same samples on every run with a given standard library, so a
  // failure can be reproduced.
  std::mt19937 random(99);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::string> samples(inputs, inputs + std::size(inputs));
  for (int i = 0; i < 150; ++i) {
    // Lengths run from 0 to 29, five times each, so empty strings are among the samples.
    std::string bytes(static_cast<std::size_t>(i % 30), '\0');
    for (char& b : bytes) {
      b = static_cast<char>(byte(random));
    }
    samples.push_back(std::move(bytes));
  }
  for (const std::string& text : samples) {
    TextSettings settings = Settings(18, {60.f, 40.f});
    settings.bestFit = true;
    const TextLayout layout = TextLayout::Build(chain, text, settings);
    for (const GlyphRun& run : layout.runs) {
      // Malformed bytes would not survive decoding and encoding unchanged, so equality shows that
      // the run holds clean text whatever the input was.
      EXPECT_EQ(EncodeUtf8(DecodeUtf8All(run.text)), run.text);  // valid UTF-8
      EXPECT_EQ(run.text.find('\0'), std::string::npos);
    }
    // A surface is required even when the layout has no runs, as with the empty samples.
    EXPECT_NE(TextRenderer::Render(chain, layout, {0, 0, 0, 255}).surface, nullptr);
    (void)chain.MissingGlyphs(text);
  }
}

}  // namespace
}  // namespace mk
