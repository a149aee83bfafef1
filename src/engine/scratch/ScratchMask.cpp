#include "engine/scratch/ScratchMask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace mk {

namespace {

// Keeps the small helpers of the row maths inside the loops that call them.
#define MK_INLINE inline __attribute__((always_inline))

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::uint64_t kAllBits = ~std::uint64_t(0);

// Pixel columns whose centres (i + 0.5) lie in [lo, hi], clipped to
// [0, size); first > last when there are none. The ends are clamped to
// [-1, size] in double first, which changes no answer and keeps a far-off
// brush from overflowing an int; then ceil and floor are a cast and a
// correction.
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

// The row maths takes several rows at once, as the compiler's vector types
// (SSE2 on x86-64, NEON on ARM), all in double. Each lane does the IEEE
// operations a row by row computation would, in the same order (the build
// fuses no multiply-add), so it finds exactly the same pixels; where it
// differs, as in ceil and floor below or in which of two equal values a min
// returns, the integers that come out are the same.
constexpr int kLanes = 2;
using Doubles = double __attribute__((vector_size(8 * kLanes)));
using Masks = std::int64_t __attribute__((vector_size(8 * kLanes)));

MK_INLINE Doubles Splat(double v) { return Doubles{} + v; }
MK_INLINE Doubles Iota() {
  Doubles v{};
  for (int i = 0; i < kLanes; ++i) v[i] = double(i);
  return v;
}
// std::min and std::max lane by lane.
MK_INLINE Doubles Min(Doubles a, Doubles b) { return b < a ? b : a; }
MK_INLINE Doubles Max(Doubles a, Doubles b) {
#if defined(__SSE2__)
  return Doubles(_mm_max_pd(__m128d(a), __m128d(b)));  // GCC makes a slow select of the expression below
#else
  return a < b ? b : a;
#endif
}
// `value` where the comparison `m` holds, +0 elsewhere.
MK_INLINE Doubles Where(Masks m, double value) { return Doubles(m & Masks(Splat(value))); }
MK_INLINE Doubles Sqrt(Doubles v) {
  Doubles root;
  for (int i = 0; i < kLanes; ++i) root[i] = std::sqrt(v[i]);
  return root;
}

// Adding and taking away 1.5 * 2^52 rounds a double to the nearest integer,
// exactly for the clamped ends, which are far smaller.
constexpr double kRounder = 6755399441055744.0;

// SpanToPixels for a row in each lane, the pixel indices as doubles; an
// empty interval is [+inf, -inf]. Ceil and floor come from the nearest
// integer and a correction: the same integers as the casts.
MK_INLINE void SpansToPixels(Doubles lo, Doubles hi, double size, Doubles& first, Doubles& last) {
  lo = Min(Max(lo - 0.5, Splat(-1.0)), Splat(size));
  hi = Min(Max(hi - 0.5, Splat(-1.0)), Splat(size));
  const Doubles nearLo = (lo + kRounder) - kRounder, nearHi = (hi + kRounder) - kRounder;
  first = Max(nearLo + Where(nearLo < lo, 1.0), Splat(0.0));
  last = Min(nearHi - Where(nearHi > hi, 1.0), Splat(size - 1.0));
}

// Where the disk of radius^2 r2 round (cx, cy) crosses the rows whose offsets
// from cy are dy: [+inf, -inf] where it does not.
MK_INLINE void DiskSpans(double cx, double r2, Doubles dy, Doubles& lo, Doubles& hi) {
  const Doubles h2 = r2 - dy * dy;
  const Doubles h = Sqrt(Max(h2, Splat(0.0)));
  const Doubles outside = Where(h2 < 0.0, kInf);
  lo = (cx - h) + outside;
  hi = (cx + h) - outside;
}

// The x for which a * x + b lies in [lo, hi], given invA = 1 / a; a == 0
// (the same in every row of a sweep) gives all of the row or none.
MK_INLINE void LinearSpans(double a, double invA, Doubles b, double lo, double hi, Doubles& outLo, Doubles& outHi) {
  if (a == 0.0) {
    const Masks all = (b >= lo) & (b <= hi);
    outLo = all ? Splat(-kInf) : Splat(kInf);
    outHi = all ? Splat(kInf) : Splat(-kInf);
    return;
  }
  const Doubles x1 = (lo - b) * invA, x2 = (hi - b) * invA;
  outLo = Min(x1, x2);
  outHi = Max(x1, x2);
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
static_assert(kBlockRows % kLanes == 0);
struct BlockRuns {
  double leftFirst[kBlockRows];
  double leftLast[kBlockRows];
  double rightFirst[kBlockRows];
  double rightLast[kBlockRows];
};

enum class Done { None, SameRadius, OtherRadius };

// The runs of `count` rows from `row0` (the block is filled in whole groups
// of lanes; rows past `count` are left unused). The capsule is the union of
// the two end disks and the band of points that project onto the segment
// within distance r. Along a pixel row each part is an interval, and since
// the capsule is convex their hull is the row's exact coverage. The choices
// that hold for the whole sweep are the template's.
template <bool kBand, Done kDone>
MK_INLINE void CapsuleRuns(const Capsule c, int width, int row0, int count, BlockRuns& out) {
  const double size = double(width);
  const double r2 = c.r * c.r;
  const double done2 = c.doneRadius * c.doneRadius;
  const double alongAt0 = -c.a.x * c.u.x, acrossAt0 = c.a.x * c.u.y;
  for (int k = 0; k < count; k += kLanes) {
    const Doubles y = (double(row0 + k) + Iota()) + 0.5;
    const Doubles dyA = y - c.a.y;
    Doubles startLo, startHi;
    DiskSpans(c.a.x, r2, dyA, startLo, startHi);
    Doubles lo = startLo, hi = startHi;
    if constexpr (kBand) {
      Doubles endLo, endHi;
      DiskSpans(c.b.x, r2, y - c.b.y, endLo, endHi);
      lo = Min(lo, endLo);
      hi = Max(hi, endHi);
      // Along the segment: (p - a) . u in [0, len]; across it: (p - a) x u in [-r, r].
      Doubles alongLo, alongHi, acrossLo, acrossHi;
      LinearSpans(c.u.x, c.invUx, alongAt0 + dyA * c.u.y, 0.0, c.len, alongLo, alongHi);
      LinearSpans(-c.u.y, -c.invUy, acrossAt0 + dyA * c.u.x, -c.r, c.r, acrossLo, acrossHi);
      const Doubles bandLo = Max(alongLo, acrossLo), bandHi = Min(alongHi, acrossHi);
      // An empty band leaves the hull as it is (its lo is never -inf then).
      const Doubles noBand = Where(bandLo > bandHi, kInf);
      lo = Min(lo, bandLo + noBand);
      hi = Max(hi, bandHi - noBand);
    }
    Doubles first, last;
    SpansToPixels(lo, hi, size, first, last);
    Doubles leftLast = last, rightFirst = Splat(size + 1.0);
    if constexpr (kDone != Done::None) {
      // The same pixels the previous rub's end disk covered, found the same
      // way; where there are none, both ends go past the row. (Otherwise
      // both are at least 0.)
      Doubles doneFirst, doneLast;
      if constexpr (kDone == Done::SameRadius) {
        SpansToPixels(startLo, startHi, size, doneFirst, doneLast);
      } else {
        Doubles doneLo, doneHi;
        DiskSpans(c.a.x, done2, dyA, doneLo, doneHi);
        SpansToPixels(doneLo, doneHi, size, doneFirst, doneLast);
      }
      const Doubles past = Where(doneFirst > doneLast, size);
      leftLast = Min(last, Max(doneFirst, past) - 1.0);
      rightFirst = Max(first, Max(doneLast, past) + 1.0);
    }
    std::memcpy(out.leftFirst + k, &first, sizeof first);
    std::memcpy(out.leftLast + k, &leftLast, sizeof leftLast);
    std::memcpy(out.rightFirst + k, &rightFirst, sizeof rightFirst);
    std::memcpy(out.rightLast + k, &last, sizeof last);
  }
}

// Bits [0, width % 64) of a row's last word, or all of them.
std::uint64_t LastWordBits(int width) { return width % 64 ? (std::uint64_t(1) << (width % 64)) - 1 : kAllBits; }

// A mask's bits as a sweep changes them; `columns` (a word per word of a
// row, all 0 to begin with) gathers the changed bits of every row.
struct Bits {
  std::uint64_t* erased = nullptr;
  const std::uint64_t* counted = nullptr;
  std::uint64_t* columns = nullptr;
  std::size_t wordsPerRow = 0;
  int width = 0;
};

// Flips pixels [first, last] of one row to erased (invert all ones) or
// shown (invert 0) a word at a time; the counted pixels that change are a
// popcount of the changed bits. Adds the changed bits to `changed` and to
// their words of `columns`.
MK_INLINE void ApplyRun(std::uint64_t* erased, const std::uint64_t* counted, std::uint64_t* columns, int first,
                        int last, std::uint64_t invert, std::int64_t& changedCounted, std::uint64_t& changed) {
  if (first > last) return;
  const int w1 = last >> 6;
  const std::uint64_t tail = kAllBits >> (63 - (last & 63));
  std::uint64_t span = kAllBits << (first & 63);
  for (int w = first >> 6;; ++w) {
    if (w == w1) span &= tail;
    const std::uint64_t flip = (erased[w] ^ invert) & span;
    erased[w] ^= flip;
    changedCounted += std::popcount(flip & counted[w]);
    columns[w] |= flip;
    changed |= flip;
    if (w == w1) break;
    span = kAllBits;
  }
}

// What a sweep changed: the counted pixels, and the rows that changed.
struct Changes {
  std::int64_t counted = 0;
  int minY = -1;
  int maxY = -1;
};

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
  const Done done = c.doneRadius < 0.0    ? Done::None
                    : c.doneRadius == c.r ? Done::SameRadius
                                          : Done::OtherRadius;
  const std::uint64_t invert = erase ? kAllBits : 0;
  // Locals, so that writing the bits is not taken as changing them.
  const std::size_t stride = bits.wordsPerRow;
  std::uint64_t* const columns = bits.columns;
  std::int64_t changedCounted = 0;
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
    std::uint64_t* erased = bits.erased + std::size_t(j0) * stride;
    const std::uint64_t* counted = bits.counted + std::size_t(j0) * stride;
    for (int k = 0; k < n; ++k, erased += stride, counted += stride) {
      std::uint64_t changed = 0;
      ApplyRun(erased, counted, columns, int(runs.leftFirst[k]), int(runs.leftLast[k]), invert, changedCounted,
               changed);
      ApplyRun(erased, counted, columns, int(runs.rightFirst[k]), int(runs.rightLast[k]), invert, changedCounted,
               changed);
      if (changed != 0) {
        if (changes.minY < 0) changes.minY = j0 + k;
        changes.maxY = j0 + k;
      }
    }
  }
  changes.counted = changedCounted;
  return changes;
}

// Counted pixels and erased counted pixels of `words` words of bits.
MK_POPCOUNT_CLONES ScratchCount CountBits(const std::uint64_t* counted, const std::uint64_t* erased,
                                          std::size_t words) {
  ScratchCount count;
  for (std::size_t i = 0; i < words; ++i) {
    count.counted += std::popcount(counted[i]);
    count.erased += std::popcount(counted[i] & erased[i]);
  }
  return count;
}

}  // namespace

ScratchMask::ScratchMask(const AlphaView& alpha, ScratchMode initialMode, std::uint8_t alphaThreshold)
    : mode(initialMode) {
  if (alpha.data == nullptr || alpha.width <= 0 || alpha.height <= 0) return;
  width = alpha.width;
  height = alpha.height;
  wordsPerRow = (std::size_t(width) + 63) / 64;
  erasedBits.assign(wordsPerRow * std::size_t(height), 0);
  changedColumns.assign(wordsPerRow, 0);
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
  std::fill(changedColumns.begin(), changedColumns.end(), 0);
  const Changes changes = SweepRows(
      c, Bits{erasedBits.data(), countedBits.data(), changedColumns.data(), wordsPerRow, width}, row0, row1, erase);
  if (changes.minY < 0) return false;
  erasedCounted += erase ? changes.counted : -changes.counted;
  // The changed columns' bounds, from the first and last words with a bit.
  std::size_t w0 = 0, w1 = wordsPerRow - 1;
  while (changedColumns[w0] == 0) ++w0;
  while (changedColumns[w1] == 0) --w1;
  MarkDirty(int(w0) * 64 + std::countr_zero(changedColumns[w0]), changes.minY,
            int(w1) * 64 + 63 - std::countl_zero(changedColumns[w1]), changes.maxY);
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
  return CountBits(countedBits.data(), erasedBits.data(), countedBits.size());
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
