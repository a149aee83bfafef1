#include "engine/scratch/ScratchMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace mk {

namespace {

constexpr std::uint8_t kShown = 0;
constexpr std::uint8_t kErased = 255;

// A closed interval of x; lo > hi means empty.
struct Span {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();

  bool Empty() const { return lo > hi; }
  void Hull(const Span& other) {
    if (other.Empty()) return;
    lo = std::min(lo, other.lo);
    hi = std::max(hi, other.hi);
  }
  void Intersect(const Span& other) {
    lo = std::max(lo, other.lo);
    hi = std::min(hi, other.hi);
  }
};

// Where the disk of radius r around c crosses the horizontal line y.
Span DiskSpan(glm::dvec2 c, double r, double y) {
  const double dy = y - c.y;
  const double h2 = r * r - dy * dy;
  if (h2 < 0.0) return {};
  const double h = std::sqrt(h2);
  return {c.x - h, c.x + h};
}

// The x for which a * x + b lies in [lo, hi], given invA = 1 / a (the same
// for every row, so no row pays for a division); a == 0 gives all or nothing.
Span LinearSpan(double a, double invA, double b, double lo, double hi) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (a == 0.0) return (b >= lo && b <= hi) ? Span{-inf, inf} : Span{};
  double x1 = (lo - b) * invA;
  double x2 = (hi - b) * invA;
  if (x1 > x2) std::swap(x1, x2);
  return {x1, x2};
}

// Pixel columns whose centres (i + 0.5) lie in the span, clipped to [0, size).
// The ends are clamped to [-1, size] in double first, which changes no
// answer and keeps a far-off brush from overflowing an int; then ceil and
// floor are a cast and a correction (a row computes several of these).
bool SpanToPixels(const Span& span, int size, int& first, int& last) {
  if (span.Empty()) return false;
  const double lo = std::clamp(span.lo - 0.5, -1.0, double(size));
  const double hi = std::clamp(span.hi - 0.5, -1.0, double(size));
  int f = int(lo);
  f += double(f) < lo ? 1 : 0;
  int l = int(hi);
  l -= double(l) > hi ? 1 : 0;
  if (f > l || l < 0 || f > size - 1) return false;
  first = std::max(f, 0);
  last = std::min(l, size - 1);
  return true;
}

// The first index in [first, last] whose byte is not `value`, or last + 1.
int FirstDifferent(const std::uint8_t* bytes, int first, int last, std::uint8_t value) {
  const std::uint64_t pattern = 0x0101010101010101ull * value;
  for (std::uint64_t word; last - first >= 7; first += 8) {
    std::memcpy(&word, bytes + first, 8);
    if (word != pattern) break;
  }
  while (first <= last && bytes[first] == value) ++first;
  return first;
}

// The last index in [first, last] whose byte is not `value`, or first - 1.
int LastDifferent(const std::uint8_t* bytes, int first, int last, std::uint8_t value) {
  const std::uint64_t pattern = 0x0101010101010101ull * value;
  for (std::uint64_t word; last - first >= 7; last -= 8) {
    std::memcpy(&word, bytes + last - 7, 8);
    if (word != pattern) break;
  }
  while (last >= first && bytes[last] == value) --last;
  return last;
}

}  // namespace

ScratchMask::ScratchMask(const AlphaView& alpha, ScratchMode initialMode, std::uint8_t alphaThreshold)
    : mode(initialMode) {
  if (alpha.data == nullptr || alpha.width <= 0 || alpha.height <= 0) return;
  width = alpha.width;
  height = alpha.height;
  const std::size_t n = std::size_t(width) * std::size_t(height);
  mask.assign(n, kShown);
  counted.resize(n);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool counts = alpha.At(x, y) > alphaThreshold;
      counted[Index(x, y)] = counts ? 1 : 0;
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
  const std::uint8_t target = mode == ScratchMode::Erase ? kErased : kShown;

  Span rows{std::min(a.y, b.y) - r, std::max(a.y, b.y) + r};
  int row0 = 0, row1 = 0;
  if (!SpanToPixels(rows, height, row0, row1)) return false;

  // The capsule is the union of the two end disks and the band of points
  // that project onto the segment within distance r. Along a pixel row each
  // part is an interval, and since the capsule is convex their hull is the
  // row's exact coverage.
  const glm::dvec2 d = b - a;
  const double len = glm::length(d);
  const bool hasBand = len > 0.0;
  const glm::dvec2 u = hasBand ? d / len : glm::dvec2(0.0);
  const double invUx = u.x != 0.0 ? 1.0 / u.x : 0.0;
  const double invUy = u.y != 0.0 ? 1.0 / u.y : 0.0;

  bool changed = false;
  for (int j = row0; j <= row1; ++j) {
    const double y = j + 0.5;
    const Span atStart = DiskSpan(a, r, y);
    Span span = atStart;
    if (hasBand) {
      span.Hull(DiskSpan(b, r, y));
      // Along the segment: (p - a) . u in [0, len]; across it: (p - a) x u in [-r, r].
      Span band = LinearSpan(u.x, invUx, -a.x * u.x + (y - a.y) * u.y, 0.0, len);
      band.Intersect(LinearSpan(-u.y, -invUy, a.x * u.y + (y - a.y) * u.x, -r, r));
      span.Hull(band);
    }
    int first = 0, last = 0;
    if (!SpanToPixels(span, width, first, last)) continue;
    // The same pixels the previous rub's end disk covered, found the same way.
    int doneFirst = 0, doneLast = -1;
    if (doneRadius < 0.0 ||
        !SpanToPixels(doneRadius == r ? atStart : DiskSpan(a, doneRadius, y), width, doneFirst, doneLast)) {
      changed |= ApplyRow(j, first, last, target);
      continue;
    }
    if (first < doneFirst) changed |= ApplyRow(j, first, std::min(last, doneFirst - 1), target);
    if (last > doneLast) changed |= ApplyRow(j, std::max(first, doneLast + 1), last, target);
  }
  return changed;
}

bool ScratchMask::ApplyRow(int row, int first, int last, std::uint8_t target) {
  std::uint8_t* m = mask.data() + Index(0, row);
  const std::uint8_t* c = counted.data() + Index(0, row);
  // Trim the run to the pixels that actually change, so the dirty rectangle
  // is exact; a stroke mostly re-covers its own previous capsule, so these
  // scans go a word at a time.
  first = FirstDifferent(m, first, last, target);
  if (first > last) return false;
  last = LastDifferent(m, first, last, target);

  // Mask and target bytes are 0 or 255, counted bytes 0 or 1, so the
  // masked xor is 1 exactly for a counted pixel that changes.
  std::uint32_t changedCounted = 0;
  for (int i = first; i <= last; ++i) {
    changedCounted += std::uint8_t(m[i] ^ target) & c[i];
    m[i] = target;
  }
  erasedCounted += target == kErased ? std::int64_t(changedCounted) : -std::int64_t(changedCounted);
  MarkDirty(first, row, last, row);
  return true;
}

void ScratchMask::Fill() { SetAll(kErased); }

void ScratchMask::Clear() { SetAll(kShown); }

void ScratchMask::SetAll(std::uint8_t value) {
  inStroke = false;
  reported = 0.0f;
  if (width == 0 || FirstDifferent(mask.data(), 0, int(mask.size()) - 1, value) == int(mask.size())) return;
  std::memset(mask.data(), value, mask.size());
  erasedCounted = value == kErased ? countedTotal : 0;
  MarkDirty(0, 0, width - 1, height - 1);
}

ScratchCount ScratchMask::FullRecount() const {
  // Row by row with narrow sums so the loop vectorises: the baseline the
  // benchmark compares a rub against should be a fair one.
  ScratchCount count;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* m = mask.data() + Index(0, y);
    const std::uint8_t* c = counted.data() + Index(0, y);
    std::uint32_t rowCounted = 0, rowErased = 0;
    for (int x = 0; x < width; ++x) {
      rowCounted += c[x];
      rowErased += c[x] & m[x];  // 1 & 255 for an erased counted pixel
    }
    count.counted += rowCounted;
    count.erased += rowErased;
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
    return;
  }
  dirtyMinX = std::min(dirtyMinX, x0);
  dirtyMinY = std::min(dirtyMinY, y0);
  dirtyMaxX = std::max(dirtyMaxX, x1);
  dirtyMaxY = std::max(dirtyMaxY, y1);
}

MaskRect ScratchMask::TakeDirtyRect() {
  if (dirtyMinX > dirtyMaxX) return {};
  const MaskRect rect{dirtyMinX, dirtyMinY, dirtyMaxX - dirtyMinX + 1, dirtyMaxY - dirtyMinY + 1};
  dirtyMinX = 0, dirtyMinY = 0, dirtyMaxX = -1, dirtyMaxY = -1;
  return rect;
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
