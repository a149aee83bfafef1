/*
 * Turns a string into positioned glyph runs and lines for a box. Text is normalised, split into
 * paragraphs and then into clusters that already carry their font; none of that depends on the
 * pixel size, so one split serves every size tried. LayoutAtSize does the rest for one size: it
 * wraps each paragraph into cluster ranges, stacks them as lines of runs, then shifts everything
 * for alignment. Build repeats that step while searching for a best-fit size, and the two
 * Preferred functions run it once with altered settings and keep only the extent.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/FontChain.h"
#include "engine/text/Utf8.h"
#include "engine/text/detail/TextClusters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mk {

namespace {

using detail::TextCluster;
using Clusters = std::vector<TextCluster>;

// Half-open range of cluster indices within one paragraph; begin == end is a blank line that still
// takes up height.
struct LineRange {
  std::size_t paragraph = 0;
  std::size_t begin = 0;
  std::size_t end = 0;  // trailing spaces already cut off
};

// Stops at begin, so a range of nothing but spaces becomes empty.
std::size_t TrimEnd(const Clusters& clusters, std::size_t begin, std::size_t end) {
  while (end > begin && clusters[end - 1].space) {
    --end;
  }
  return end;
}

std::size_t SkipSpaces(const Clusters& clusters, std::size_t begin) {
  while (begin < clusters.size() && clusters[begin].space) {
    ++begin;
  }
  return begin;
}

// Calls `emit(font, utf8)` for each maximal stretch of clusters in
// [begin, end) that share a font.
template <typename Emit>
void ForEachRun(const Clusters& clusters, std::size_t begin, std::size_t end, Emit&& emit) {
  std::size_t i = begin;
  while (i < end) {
    const std::size_t font = clusters[i].font;
    std::string text;
    while (i < end && clusters[i].font == font) {
      text += clusters[i].utf8;
      ++i;
    }
    emit(font, std::move(text));
  }
}

// Measures run by run, exactly as LayoutAtSize does when placing runs, so a line accepted here has
// the same width there.
float Width(FontChain& chain, int size, const Clusters& clusters, std::size_t begin, std::size_t end) {
  float width = 0.f;
  ForEachRun(clusters, begin, end, [&](std::size_t font, std::string text) {
    width += static_cast<float>(chain.MeasureWidth(font, size, text));
  });
  return width;
}

// Greedy word wrap: each line takes as many break-delimited pieces as fit; a
// piece wider than the line on its own is cut between clusters.
// Returns false when a piece had to be cut.
bool WrapParagraph(FontChain& chain, int size, const Clusters& clusters, std::size_t paragraph, float maxWidth,
                   std::vector<LineRange>& out) {
  const std::size_t n = clusters.size();
  if (maxWidth <= 0.f) {
    out.push_back({paragraph, 0, TrimEnd(clusters, 0, n)});
    return true;
  }
  // Index of the next cluster after `from` that may start a line, or n when there is none.
  const auto nextBreak = [&](std::size_t from) {
    std::size_t p = from + 1;
    while (p < n && !clusters[p].breakBefore) {
      ++p;
    }
    return p;
  };
  const auto fits = [&](std::size_t begin, std::size_t end) {
    return Width(chain, size, clusters, begin, end) <= maxWidth;
  };

  bool whole = true;
  std::size_t start = 0;
  // With 10-pixel clusters and maxWidth 45, "ab cd ef" may break at 3 and 6. "ab" (20) fits and
  // "ab cd" (50) does not, so the first line is [0, 2) and the next starts at 3.
  do {
    std::size_t lastFit = start;
    std::size_t p = std::min(nextBreak(start), n);
    while (true) {
      // Measured without trailing spaces, so a space at the edge never pushes a word to the next
      // line.
      if (!fits(start, TrimEnd(clusters, start, p))) {
        break;
      }
      lastFit = p;
      if (p >= n) {
        break;
      }
      p = nextBreak(p);
    }
    if (lastFit > start) {
      out.push_back({paragraph, start, TrimEnd(clusters, start, lastFit)});
      // Only spaces at a wrap are dropped; those that open the paragraph stay.
      start = SkipSpaces(clusters, lastFit);
      continue;
    }
    const std::size_t wordEnd = TrimEnd(clusters, start, p);
    std::size_t cut = start + 1;  // at least one cluster per line, or nothing would move
    while (cut < wordEnd && fits(start, cut + 1)) {
      ++cut;
    }
    out.push_back({paragraph, start, cut});
    // A lone cluster wider than the line does not count as cut; the width test in LayoutAtSize
    // catches it instead.
    whole = whole && cut == wordEnd;
    // The rest of the piece opens the next line, where following pieces may join it.
    start = cut;
  } while (start < n);
  return whole;
}

TextLayout LayoutAtSize(FontChain& chain, const std::vector<Clusters>& paragraphs, const TextSettings& settings,
                        int size) {
  TextLayout layout;
  layout.fontSize = size;
  const float maxWidth = settings.wrap ? settings.boxSize.x : 0.f;

  std::vector<LineRange> ranges;
  bool wordsWhole = true;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    // WrapParagraph must not get an empty paragraph with a positive width: it takes at least one
    // cluster per line and would index past the end.
    if (paragraphs[p].empty()) {
      ranges.push_back({p, 0, 0});
    } else {
      // The call stands left of && so that every paragraph is wrapped even after a word was cut.
      wordsWhole = WrapParagraph(chain, size, paragraphs[p], p, maxWidth, ranges) && wordsWhole;
    }
  }

  const FontMetrics fallback = chain.Metrics(chain.FallbackFont(), size);
  float y = 0.f;
  for (std::size_t l = 0; l < ranges.size(); ++l) {
    const LineRange& range = ranges[l];
    TextLine line;
    // Only the stored top is rounded while y keeps its fraction, so errors do not add up: a step
    // of 27.5 gives tops 0, 28, 55.
    line.top = std::round(y);
    int ascent = 0;
    int descent = 0;
    float x = 0.f;
    const std::size_t firstRun = layout.runs.size();
    ForEachRun(paragraphs[range.paragraph], range.begin, range.end, [&](std::size_t font, std::string text) {
      const FontMetrics metrics = chain.Metrics(font, size);
      ascent = std::max(ascent, metrics.ascent);
      descent = std::max(descent, metrics.descent);
      GlyphRun run;
      run.width = static_cast<float>(chain.MeasureWidth(font, size, text));
      run.text = std::move(text);
      run.font = font;
      run.fontSize = size;
      run.origin.x = x;
      run.line = l;
      x += run.width;
      layout.runs.push_back(std::move(run));
    });
    if (layout.runs.size() == firstRun) {
      ascent = fallback.ascent;
      descent = fallback.descent;
    }
    line.baseline = line.top + static_cast<float>(ascent);
    line.height = static_cast<float>(ascent + descent);
    line.width = x;
    // The baseline needs the largest ascent of the line, known only once all its runs are
    // measured.
    for (std::size_t r = firstRun; r < layout.runs.size(); ++r) {
      layout.runs[r].origin.y = line.baseline;
    }
    layout.textSize.x = std::max(layout.textSize.x, line.width);
    // Ends at the last line's descent, without the spacing that would follow it.
    layout.textSize.y = line.top + line.height;
    y += line.height * settings.lineSpacing;
    layout.lines.push_back(line);
  }

  const glm::vec2 box = settings.boxSize;
  layout.boxSize = {box.x > 0.f ? box.x : layout.textSize.x, box.y > 0.f ? box.y : layout.textSize.y};
  layout.fits =
      wordsWhole && (box.x <= 0.f || layout.textSize.x <= box.x) && (box.y <= 0.f || layout.textSize.y <= box.y);

  // `free` is negative when text overflows: middle turns 5 into 2 and -5 into -3, so the overflow
  // is shared by both sides.
  const auto offset = [](float free, int alignment) {
    // alignment: 0 start, 1 middle, 2 end; whole pixels keep glyphs crisp
    return alignment == 0 ? 0.f : alignment == 1 ? std::floor(free / 2.f) : free;
  };
  // The casts rely on both alignment enums listing start, middle, end in that order.
  const float dy = offset(layout.boxSize.y - layout.textSize.y, static_cast<int>(settings.vertical));
  for (TextLine& line : layout.lines) {
    line.left = offset(layout.boxSize.x - line.width, static_cast<int>(settings.horizontal));
    line.top += dy;
    line.baseline += dy;
  }
  for (GlyphRun& run : layout.runs) {
    run.origin.x += layout.lines[run.line].left;
    run.origin.y += dy;
  }
  return layout;
}

std::vector<Clusters> SplitText(FontChain& chain, std::string_view text) {
  const std::string normalized = NormalizeUtf8(text);
  std::vector<Clusters> paragraphs;
  // The paragraphs are views into `normalized`, which must outlive this loop.
  for (const std::string_view paragraph : detail::SplitParagraphs(normalized)) {
    paragraphs.push_back(detail::SplitClusters(chain, paragraph));
  }
  return paragraphs;
}

}  // namespace

TextLayout TextLayout::Build(FontChain& chain, std::string_view text, const TextSettings& settings) {
  const std::vector<Clusters> paragraphs = SplitText(chain, text);
  const int maxSize = std::max(settings.fontSize, 1);
  TextLayout best = LayoutAtSize(chain, paragraphs, settings, maxSize);
  const bool bounded = settings.boxSize.x > 0.f || settings.boxSize.y > 0.f;
  const int minSize = std::clamp(settings.minFontSize, 1, maxSize);
  if (!settings.bestFit || !bounded || best.fits || minSize == maxSize) {
    return best;
  }
  TextLayout smallest = LayoutAtSize(chain, paragraphs, settings, minSize);
  // Even the minimum overflows, so it is returned with fits == false.
  if (!smallest.fits) {
    return smallest;
  }
  // Invariant: lo fits, hi does not. Each probe opens the fonts at one more
  // size, so bisecting keeps the number of sizes opened logarithmic.
  int lo = minSize;
  // From 8 and 32 the first probe is 20, then 26 if it fits or 14 if not. `best` is always the
  // layout at lo.
  int hi = maxSize;
  best = std::move(smallest);
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    TextLayout probe = LayoutAtSize(chain, paragraphs, settings, mid);
    if (probe.fits) {
      lo = mid;
      best = std::move(probe);
    } else {
      hi = mid;
    }
  }
  return best;
}

glm::vec2 TextLayout::PreferredSize(FontChain& chain, std::string_view text, const TextSettings& settings) {
  TextSettings unbounded = settings;
  unbounded.boxSize = {0.f, 0.f};
  unbounded.wrap = false;
  unbounded.bestFit = false;
  return LayoutAtSize(chain, SplitText(chain, text), unbounded, std::max(settings.fontSize, 1)).textSize;
}

// A width of zero or less turns wrapping off, leaving only explicit line breaks.
float TextLayout::PreferredHeight(FontChain& chain, std::string_view text, const TextSettings& settings, float width) {
  TextSettings wrapped = settings;
  wrapped.boxSize = {width, 0.f};
  wrapped.wrap = true;
  wrapped.bestFit = false;
  return LayoutAtSize(chain, SplitText(chain, text), wrapped, std::max(settings.fontSize, 1)).textSize.y;
}

}  // namespace mk
