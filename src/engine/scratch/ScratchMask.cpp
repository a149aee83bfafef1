#include "engine/scratch/ScratchMask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace mk {

namespace {

// Lets the row maths inline into the row loop, which calls it three times.
#define MK_INLINE inline __attribute__((always_inline))

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::uint64_t kAllBits = ~std::uint64_t(0);

// Pixel columns whose centres (i + 0.5) lie in [lo, hi], clipped to
// [0, size); first > last when there are none (an empty interval is kept as
// [+inf, -inf]). The ends are clamped to [-1, size] in double first, which
// changes no answer and keeps a far-off brush from overflowing an int; then
// ceil and floor are a cast and a correction.
MK_INLINE void SpanToPixels(double lo, double hi, int size, int& first, int& last) {
  lo = std::min(std::max(lo - 0.5, -1.0), double(size));
  hi = std::min(std::max(hi - 0.5, -1.0), double(size));
  int f = int(lo);
  f += double(f) < lo ? 1 : 0;
  int l = int(hi);
  l -= double(l) > hi ? 1 : 0;
  first = std::max(f, 0);
  last = std::min(l, size - 1);
}

// A sweep of the brush from a to b, as every row's maths needs it.
struct Capsule {
  glm::dvec2 a{0.0};
  glm::dvec2 b{0.0};
  double r = 0.0;
  double doneRadius = -1.0;
  double len = 0.0;
  glm::dvec2 u{0.0};
  double invUx = 0.0;
  double invUy = 0.0;
};

// Per row of a block, the pixels to brush as up to two runs: the row's
// coverage less what the previous rub's end disk already brushed, which lies
// inside it. A run with first > last is empty.
constexpr int kBlockRows = 64;
struct BlockRuns {
  int leftFirst[kBlockRows];
  int leftLast[kBlockRows];
  int rightFirst[kBlockRows];
  int rightLast[kBlockRows];
};

enum class Done { None, SameRadius, OtherRadius };

// The runs of `count` rows from `row0`. The capsule is the union of the two
// end disks and the band of points that project onto the segment within
// distance r. Along a pixel row each part is an interval, and since the
// capsule is convex their hull is the row's exact coverage. Written without
// branches on the row, with the choices that hold for the whole sweep made
// by the template, so that the compiler can take several rows at once.
template <bool kBand, Done kDone>
MK_INLINE void CapsuleRuns(const Capsule& c, int width, int row0, int count, BlockRuns& out) {
  const double r2 = c.r * c.r;
  const double done2 = c.doneRadius * c.doneRadius;
  const double alongAt0 = -c.a.x * c.u.x, acrossAt0 = c.a.x * c.u.y;
  const double minusInvUy = -c.invUy;
  for (int k = 0; k < count; ++k) {
    const double y = double(row0 + k) + 0.5;
    const double dyA = y - c.a.y;
    const double h2A = r2 - dyA * dyA;
    const double hA = std::sqrt(std::max(h2A, 0.0));
    const double startLo = h2A < 0.0 ? kInf : c.a.x - hA;
    const double startHi = h2A < 0.0 ? -kInf : c.a.x + hA;
    double lo = startLo, hi = startHi;
    if constexpr (kBand) {
      const double dyB = y - c.b.y;
      const double h2B = r2 - dyB * dyB;
      const double hB = std::sqrt(std::max(h2B, 0.0));
      lo = std::min(lo, h2B < 0.0 ? kInf : c.b.x - hB);
      hi = std::max(hi, h2B < 0.0 ? -kInf : c.b.x + hB);
      // Along the segment: (p - a) . u in [0, len]; across it: (p - a) x u
      // in [-r, r]. Each is a * x + b in [lo, hi] for the row's x; a == 0
      // gives all of the row or none.
      const double bAlong = alongAt0 + dyA * c.u.y;
      const double x1 = (0.0 - bAlong) * c.invUx, x2 = (c.len - bAlong) * c.invUx;
      const bool alongAll = (bAlong >= 0.0) & (bAlong <= c.len);
      const double alongLo = c.u.x == 0.0 ? (alongAll ? -kInf : kInf) : std::min(x1, x2);
      const double alongHi = c.u.x == 0.0 ? (alongAll ? kInf : -kInf) : std::max(x1, x2);
      const double bAcross = acrossAt0 + dyA * c.u.x;
      const double x3 = (-c.r - bAcross) * minusInvUy, x4 = (c.r - bAcross) * minusInvUy;
      const bool acrossAll = (bAcross >= -c.r) & (bAcross <= c.r);
      const double acrossLo = c.u.y == 0.0 ? (acrossAll ? -kInf : kInf) : std::min(x3, x4);
      const double acrossHi = c.u.y == 0.0 ? (acrossAll ? kInf : -kInf) : std::max(x3, x4);
      const double bandLo = std::max(alongLo, acrossLo), bandHi = std::min(alongHi, acrossHi);
      lo = std::min(lo, bandLo > bandHi ? kInf : bandLo);
      hi = std::max(hi, bandLo > bandHi ? -kInf : bandHi);
    }
    int first = 0, last = 0;
    SpanToPixels(lo, hi, width, first, last);
    // The same pixels the previous rub's end disk covered, found the same
    // way; none (both ends past the row) when this rub starts a stroke.
    int doneFirst = width, doneLast = width;
    if constexpr (kDone == Done::SameRadius) {
      SpanToPixels(startLo, startHi, width, doneFirst, doneLast);
    } else if constexpr (kDone == Done::OtherRadius) {
      const double h2 = done2 - dyA * dyA;
      const double h = std::sqrt(std::max(h2, 0.0));
      SpanToPixels(h2 < 0.0 ? kInf : c.a.x - h, h2 < 0.0 ? -kInf : c.a.x + h, width, doneFirst, doneLast);
    }
    const bool noneDone = doneFirst > doneLast;
    doneFirst = noneDone ? width : doneFirst;
    doneLast = noneDone ? width : doneLast;
    out.leftFirst[k] = first;
    out.leftLast[k] = std::min(last, doneFirst - 1);
    out.rightFirst[k] = std::max(first, doneLast + 1);
    out.rightLast[k] = last;
  }
}

// Bits [0, width % 64) of a row's last word, or all of them.
std::uint64_t LastWordBits(int width) { return width % 64 ? (std::uint64_t(1) << (width % 64)) - 1 : kAllBits; }

// What a sweep changed: the counted pixels and the bounds of the changed ones.
struct Changes {
  std::int64_t counted = 0;
  int minX = std::numeric_limits<int>::max();
  int maxX = -1;
  int minY = -1;
  int maxY = -1;
};

// A mask's bits as a sweep changes them.
struct Bits {
  std::uint64_t* erased = nullptr;
  const std::uint64_t* counted = nullptr;
  std::size_t wordsPerRow = 0;
  int width = 0;
};

// Erases (or restores) pixels [first, last] of one row of bits, a word at a
// time; counted pixels that change are a popcount of the changed bits.
// Returns whether any pixel changed.
MK_INLINE bool ApplyRun(std::uint64_t* erased, const std::uint64_t* counted, int first, int last, bool erase,
                     Changes& changes) {
  if (first > last) return false;
  bool changed = false;
  const int w0 = first >> 6, w1 = last >> 6;
  const std::uint64_t head = kAllBits << (first & 63);
  const std::uint64_t tail = kAllBits >> (63 - (last & 63));
  for (int w = w0; w <= w1; ++w) {
    std::uint64_t span = kAllBits;
    if (w == w0) span &= head;
    if (w == w1) span &= tail;
    const std::uint64_t flip = (erase ? ~erased[w] : erased[w]) & span;
    if (flip == 0) continue;
    erased[w] ^= flip;
    changed = true;
    changes.counted += std::popcount(flip & counted[w]);
    changes.minX = std::min(changes.minX, w * 64 + std::countr_zero(flip));
    changes.maxX = std::max(changes.maxX, w * 64 + 63 - std::countl_zero(flip));
  }
  return changed;
}

// Counting the changed pixels is a popcount a word; x86-64's baseline has no
// popcount instruction, so the sweep is also built for processors with one
// and the loader picks the version this processor runs.
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define MK_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define MK_POPCOUNT_CLONES
#endif

// Brushes rows [row0, row1] of the capsule, a block of rows at a time: the
// block's runs first, then the bits they cover.
MK_POPCOUNT_CLONES Changes SweepRows(const Capsule& c, const Bits& bits, int row0, int row1, bool erase) {
  const bool hasBand = c.len > 0.0;
  const Done done = c.doneRadius < 0.0         ? Done::None
                    : c.doneRadius == c.r ? Done::SameRadius
                                            : Done::OtherRadius;
  Changes changes;
  BlockRuns runs;
  for (int j0 = row0; j0 <= row1; j0 += kBlockRows) {
    const int n = std::min(kBlockRows, row1 - j0 + 1);
    switch (done) {
      case Done::None:
        hasBand ? CapsuleRuns<true, Done::None>(c, bits.width, j0, n, runs)
                : CapsuleRuns<false, Done::None>(c, bits.width, j0, n, runs);
        break;
      case Done::SameRadius:
        hasBand ? CapsuleRuns<true, Done::SameRadius>(c, bits.width, j0, n, runs)
                : CapsuleRuns<false, Done::SameRadius>(c, bits.width, j0, n, runs);
        break;
      case Done::OtherRadius:
        hasBand ? CapsuleRuns<true, Done::OtherRadius>(c, bits.width, j0, n, runs)
                : CapsuleRuns<false, Done::OtherRadius>(c, bits.width, j0, n, runs);
        break;
    }
    for (int k = 0; k < n; ++k) {
      const int j = j0 + k;
      std::uint64_t* erased = bits.erased + std::size_t(j) * bits.wordsPerRow;
      const std::uint64_t* counted = bits.counted + std::size_t(j) * bits.wordsPerRow;
      const bool left = ApplyRun(erased, counted, runs.leftFirst[k], runs.leftLast[k], erase, changes);
      const bool right = ApplyRun(erased, counted, runs.rightFirst[k], runs.rightLast[k], erase, changes);
      if (left || right) {
        if (changes.minY < 0) changes.minY = j;
        changes.maxY = j;
      }
    }
  }
  return changes;
}

}  // namespace

ScratchMask::ScratchMask(const AlphaView& alpha, ScratchMode initialMode, std::uint8_t alphaThreshold)
    : mode(initialMode) {
  if (alpha.data == nullptr || alpha.width <= 0 || alpha.height <= 0) return;
  width = alpha.width;
  height = alpha.height;
  wordsPerRow = (std::size_t(width) + 63) / 64;
  erasedBits.assign(wordsPerRow * std::size_t(height), 0);
  countedBits.assign(wordsPerRow * std::size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    std::uint64_t* row = countedBits.data() + std::size_t(y) * wordsPerRow;
    for (int x = 0; x < width; ++x) {
      const bool counts = alpha.At(x, y) > alphaThreshold;
      row[x >> 6] |= std::uint64_t(counts ? 1 : 0) << (x & 63);
      countedTotal += counts ? 1 : 0;
    }
  }
}

void ScratchMask::SetMode(ScratchMode newMode) {
  mode = newMode;
  inStroke = false;
}

bool ScratchMask::Rub(glm::vec2 maskPos, float radiusPx, std::uint64_t frameIndex) {
  if (!std::isfinite(maskPos.x) || !std::isfinite(maskPos.y) || !std::isfinite(radiusPx) || radiusPx < 0.0f) {
    inStroke = false;
    return false;
  }
  const bool joins = inStroke && (frameIndex == lastFrame || frameIndex == lastFrame + 1);
  const glm::vec2 from = joins ? lastPoint : maskPos;
  // The rub before this one in the stroke left its end disk all brushed, so
  // the sweep need not look at those pixels again.
  const double doneRadius = joins ? double(lastRadius) : -1.0;
  inStroke = true;
  lastPoint = maskPos;
  lastRadius = radiusPx;
  lastFrame = frameIndex;

  if (!Sweep(glm::dvec2(from), glm::dvec2(maskPos), double(radiusPx), doneRadius)) return false;
  reported = TrueErasedFraction();
  return true;
}

bool ScratchMask::Sweep(glm::dvec2 a, glm::dvec2 b, double r, double doneRadius) {
  if (width == 0) return false;
  int row0 = 0, row1 = 0;
  SpanToPixels(std::min(a.y, b.y) - r, std::max(a.y, b.y) + r, height, row0, row1);
  if (row0 > row1) return false;

  Capsule c;
  c.a = a;
  c.b = b;
  c.r = r;
  c.doneRadius = doneRadius;
  const glm::dvec2 d = b - a;
  c.len = glm::length(d);
  c.u = c.len > 0.0 ? d / c.len : glm::dvec2(0.0);
  c.invUx = c.u.x != 0.0 ? 1.0 / c.u.x : 0.0;
  c.invUy = c.u.y != 0.0 ? 1.0 / c.u.y : 0.0;

  const bool erase = mode == ScratchMode::Erase;
  const Changes changes =
      SweepRows(c, Bits{erasedBits.data(), countedBits.data(), wordsPerRow, width}, row0, row1, erase);
  if (changes.minY < 0) return false;
  erasedCounted += erase ? changes.counted : -changes.counted;
  MarkDirty(changes.minX, changes.minY, changes.maxX, changes.maxY);
  return true;
}

void ScratchMask::Fill() { SetAll(true); }

void ScratchMask::Clear() { SetAll(false); }

void ScratchMask::SetAll(bool erase) {
  inStroke = false;
  reported = 0.0f;
  if (width == 0) return;
  const std::uint64_t lastWord = erase ? LastWordBits(width) : 0;
  const std::uint64_t word = erase ? kAllBits : 0;
  bool same = true;
  for (std::size_t i = 0; i < erasedBits.size() && same; ++i) {
    same = erasedBits[i] == ((i + 1) % wordsPerRow ? word : lastWord);
  }
  if (same) return;
  for (std::size_t i = 0; i < erasedBits.size(); ++i) erasedBits[i] = (i + 1) % wordsPerRow ? word : lastWord;
  erasedCounted = erase ? countedTotal : 0;
  MarkDirty(0, 0, width - 1, height - 1);
}

ScratchCount ScratchMask::FullRecount() const {
  ScratchCount count;
  for (std::size_t i = 0; i < countedBits.size(); ++i) {
    count.counted += std::popcount(countedBits[i]);
    count.erased += std::popcount(countedBits[i] & erasedBits[i]);
  }
  return count;
}

float ScratchMask::FractionOf(std::int64_t erased, std::int64_t total) {
  if (total <= 0) return 0.0f;
  return float(double(erased) / double(total));
}

void ScratchMask::MarkDirty(int x0, int y0, int x1, int y1) {
  if (dirtyMinX > dirtyMaxX) {
    dirtyMinX = x0, dirtyMinY = y0, dirtyMaxX = x1, dirtyMaxY = y1;
  } else {
    dirtyMinX = std::min(dirtyMinX, x0);
    dirtyMinY = std::min(dirtyMinY, y0);
    dirtyMaxX = std::max(dirtyMaxX, x1);
    dirtyMaxY = std::max(dirtyMaxY, y1);
  }
  if (staleMinX > staleMaxX) {
    staleMinX = x0, staleMinY = y0, staleMaxX = x1, staleMaxY = y1;
  } else {
    staleMinX = std::min(staleMinX, x0);
    staleMinY = std::min(staleMinY, y0);
    staleMaxX = std::max(staleMaxX, x1);
    staleMaxY = std::max(staleMaxY, y1);
  }
}

MaskRect ScratchMask::TakeDirtyRect() {
  if (dirtyMinX > dirtyMaxX) return {};
  const MaskRect rect{dirtyMinX, dirtyMinY, dirtyMaxX - dirtyMinX + 1, dirtyMaxY - dirtyMinY + 1};
  dirtyMinX = 0, dirtyMinY = 0, dirtyMaxX = -1, dirtyMaxY = -1;
  return rect;
}

std::span<const std::uint8_t> ScratchMask::MaskBytes() const {
  const std::size_t n = std::size_t(width) * std::size_t(height);
  if (bytes.size() != n) {
    // Built in full the first time it is asked for.
    bytes.assign(n, 0);
    staleMinX = 0, staleMinY = 0, staleMaxX = width - 1, staleMaxY = height - 1;
  }
  for (int y = staleMinY; y <= staleMaxY && staleMinX <= staleMaxX; ++y) {
    const std::uint64_t* row = ErasedRow(y);
    std::uint8_t* out = bytes.data() + std::size_t(y) * std::size_t(width);
    for (int x = staleMinX; x <= staleMaxX; ++x) out[x] = (row[x >> 6] >> (x & 63)) & 1u ? 255 : 0;
  }
  staleMinX = 0, staleMinY = 0, staleMaxX = -1, staleMaxY = -1;
  return bytes;
}

glm::ivec2 MaskMapping::MaskSize() const {
  const glm::vec2 extent = glm::max(boundsMax - boundsMin, glm::vec2(0.0f));
  const float ppu = std::max(pixelsPerUnit, 0.0f);
  // Shave a little off before rounding up so that 2.56 units at 100 px per
  // unit gives 256 pixels, not 257 through float error.
  auto pixels = [&](float e) { return std::max(1, int(std::ceil(e * ppu - 1e-3f))); };
  return {pixels(extent.x), pixels(extent.y)};
}

glm::vec2 MaskMapping::Scale() const {
  const glm::vec2 extent = boundsMax - boundsMin;
  const glm::vec2 size(MaskSize());
  return {extent.x > 0.0f ? size.x / extent.x : 0.0f, extent.y > 0.0f ? size.y / extent.y : 0.0f};
}

glm::vec2 MaskMapping::LocalToMask(glm::vec2 local) const {
  const glm::vec2 s = Scale();
  return {(local.x - boundsMin.x) * s.x, (boundsMax.y - local.y) * s.y};
}

glm::vec2 MaskMapping::MaskToLocal(glm::vec2 maskPos) const {
  const glm::vec2 s = Scale();
  return {s.x > 0.0f ? boundsMin.x + maskPos.x / s.x : boundsMin.x,
          s.y > 0.0f ? boundsMax.y - maskPos.y / s.y : boundsMax.y};
}

float MaskMapping::LocalLengthToMask(float length) const {
  const glm::vec2 s = Scale();
  return length * 0.5f * (s.x + s.y);
}

glm::vec2 MaskMapping::WorldToMask(const glm::mat4& worldToLocal, glm::vec2 world) const {
  const glm::vec4 local = worldToLocal * glm::vec4(world, 0.0f, 1.0f);
  return LocalToMask({local.x, local.y});
}

float MaskMapping::WorldLengthToMask(const glm::mat4& localToWorld, float length) const {
  const float sx = glm::length(glm::vec2(localToWorld[0]));
  const float sy = glm::length(glm::vec2(localToWorld[1]));
  const float worldPerLocal = 0.5f * (sx + sy);
  if (!(worldPerLocal > 0.0f)) return 0.0f;
  return LocalLengthToMask(length / worldPerLocal);
}

}  // namespace mk
