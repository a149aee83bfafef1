#include "engine/text/detail/TextClusters.h"

#include "engine/text/FontChain.h"
#include "engine/text/Utf8.h"

#include <utf8proc.h>

#include <algorithm>

namespace mk::detail {

namespace {

bool InRange(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

// Scripts written without spaces between words, where a line may break
// between any two characters (Hangul is included: both styles are usual).
bool BreaksAnywhere(char32_t cp) {
  return InRange(cp, 0x1100, 0x11FF)        // Hangul Jamo
         || InRange(cp, 0x2E80, 0x303F)     // CJK radicals, ideographic punctuation
         || InRange(cp, 0x3040, 0x31FF)     // kana, bopomofo, compatibility Jamo
         || InRange(cp, 0x3400, 0x4DBF)     // CJK extension A
         || InRange(cp, 0x4E00, 0x9FFF)     // CJK unified ideographs
         || InRange(cp, 0xAC00, 0xD7AF)     // Hangul syllables
         || InRange(cp, 0xF900, 0xFAFF)     // CJK compatibility ideographs
         || InRange(cp, 0xFF00, 0xFFEF)     // half- and full-width forms
         || InRange(cp, 0x20000, 0x3FFFF);  // CJK extensions B and later
}

// Line-start and line-end prohibitions (kinsoku) for the common cases:
// closing punctuation and small kana never start a line, opening brackets
// never end one.
bool NoBreakBefore(char32_t cp) {
  static constexpr std::u32string_view closing =
      U"、。，．：；？！）」』】〕〉》〗〙｝］〜ー・ヽヾゝゞ々"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U",.!?:;)]}%";
  return closing.find(cp) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t cp) {
  static constexpr std::u32string_view opening = U"（「『【〔〈《〖〘｛［([{";
  return opening.find(cp) != std::u32string_view::npos;
}

bool IsBreakingSpace(char32_t cp) {
  if (cp == U'\u00A0' || cp == U'\u2007' || cp == U'\u202F') {
    return false;  // no-break spaces
  }
  return utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_ZS;
}

bool IsParagraphBreak(char32_t cp) { return cp == U'\n' || cp == U'\r' || cp == U'\u2028' || cp == U'\u2029'; }

std::size_t ChooseFont(FontChain& chain, const std::u32string& cps) {
  if (cps.size() == 1) {
    return chain.FontFor(cps.front());
  }
  // A base and its marks should come from one font so the marks sit on it.
  for (std::size_t f = 0; f < chain.FontCount(); ++f) {
    if (chain.Serves(f, cps.front()) &&
        std::all_of(cps.begin() + 1, cps.end(), [&](char32_t cp) { return chain.Provides(f, cp); })) {
      return f;
    }
  }
  return chain.FontFor(cps.front());
}

}  // namespace

std::vector<std::string_view> SplitParagraphs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Step step = DecodeUtf8(text.substr(pos));
    if (IsParagraphBreak(step.codePoint)) {
      out.push_back(text.substr(start, pos - start));
      pos += step.length;
      if (step.codePoint == U'\r' && pos < text.size() && text[pos] == '\n') {
        ++pos;
      }
      start = pos;
    } else {
      pos += step.length;
    }
  }
  out.push_back(text.substr(start));
  return out;
}

std::vector<TextCluster> SplitClusters(FontChain& chain, std::string_view paragraph) {
  std::vector<TextCluster> clusters;
  utf8proc_int32_t graphemeState = 0;
  char32_t previous = 0;
  bool pendingBreak = false;

  for (char32_t cp : DecodeUtf8All(paragraph)) {
    if (cp == U'\t') {
      cp = U' ';
    }
    const auto code = static_cast<utf8proc_int32_t>(cp);
    const utf8proc_category_t category = utf8proc_category(code);
    if (category == UTF8PROC_CATEGORY_CC || utf8proc_get_property(code)->ignorable) {
      if (cp == U'\u200B' || cp == U'\u00AD') {
        pendingBreak = true;
      }
      continue;
    }
    const bool graphemeBreak = clusters.empty() || utf8proc_grapheme_break_stateful(
                                                       static_cast<utf8proc_int32_t>(previous), code, &graphemeState);
    const bool joins = !graphemeBreak && !pendingBreak;
    if (joins) {
      clusters.back().codePoints.push_back(cp);
      AppendUtf8(clusters.back().utf8, cp);
    } else {
      TextCluster cluster;
      cluster.codePoints.push_back(cp);
      AppendUtf8(cluster.utf8, cp);
      cluster.space = IsBreakingSpace(cp);
      if (!clusters.empty()) {
        const TextCluster& prev = clusters.back();
        const char32_t prevBase = prev.codePoints.front();
        const bool cjk = (BreaksAnywhere(prevBase) || BreaksAnywhere(cp)) && !prev.space && !cluster.space &&
                         !NoBreakBefore(cp) && !NoBreakAfter(prevBase);
        cluster.breakBefore = pendingBreak || (prev.space && !cluster.space) || cjk;
      }
      clusters.push_back(std::move(cluster));
      pendingBreak = false;
    }
    previous = cp;
  }

  for (TextCluster& cluster : clusters) {
    cluster.font = ChooseFont(chain, cluster.codePoints);
  }
  return clusters;
}

}  // namespace mk::detail
