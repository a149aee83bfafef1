#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/fwd.hpp>
#include <glm/vec2.hpp>

namespace mk {

// What a brush does to the mask under it.
enum class ScratchMode : std::uint8_t { Erase, Restore };

// A read-only view of a surface's alpha channel: alpha of pixel (x, y) is
// data[y * rowStride + x * pixelStride]. Row 0 is the top row, as in image
// memory. For an RGBA32 surface pass data = pixels + 3, pixelStride = 4,
// rowStride = pitch; for a plain alpha array pixelStride = 1, rowStride = width.
struct AlphaView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int pixelStride = 1;
  int rowStride = 0;

  std::uint8_t At(int x, int y) const { return data[y * rowStride + x * pixelStride]; }
};

// A rectangle of mask pixels; empty when width or height is 0.
struct MaskRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const MaskRect&) const = default;
};

// Erased and counted pixels of a mask, as integers so that comparisons are exact.
struct ScratchCount {
  std::int64_t erased = 0;
  std::int64_t counted = 0;

  bool operator==(const ScratchCount&) const = default;
};

// The erasable mask over a surface sprite, without any engine or SDL types.
//
// Mask coordinates are pixels with row 0 at the top; pixel (i, j) covers
// [i, i+1) x [j, j+1), and the brush covers a pixel when the pixel's centre
// lies inside the brush shape. A surface pixel counts towards the erased
// fraction when its alpha is above the threshold given at construction (0 by
// default: any visible pixel counts); transparent pixels are masked like any
// other but never counted.
//
// The state is kept as bits, 64 pixels a word: which pixels are erased and
// which count. A rub then changes a word per 64 pixels of a row and counts
// the change with a popcount, and nothing it does is proportional to bytes.
// The byte form (MaskBytes) is built only when asked for, over the part that
// changed since it was last built.
class ScratchMask {
 public:
  // The mask starts fully shown (erased fraction 0). An empty view or a
  // non-positive size gives a 0 x 0 mask on which every operation is a no-op.
  ScratchMask(const AlphaView& alpha, ScratchMode initialMode, std::uint8_t alphaThreshold = 0);

  // Builds the mask from a callback `alphaAt(x, y) -> alpha byte`, called
  // once per pixel during construction.
  template <class AlphaAt>
  static ScratchMask FromCallback(int width, int height, AlphaAt&& alphaAt, ScratchMode mode,
                                  std::uint8_t alphaThreshold = 0) {
    std::vector<std::uint8_t> alpha(width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(alphaAt(x, y));
      }
    }
    return ScratchMask(AlphaView{alpha.data(), width, height, 1, width}, mode, alphaThreshold);
  }

  // Changing the mode ends the current stroke, so the next rub is a fresh dab.
  void SetMode(ScratchMode mode);
  ScratchMode Mode() const { return mode; }

  // Places the brush (radius in mask pixels) at `maskPos` in frame `frameIndex`.
  // A rub in the same frame as the previous rub of the stroke, or in the next
  // frame, sweeps the brush from the previous point (a capsule), so fast moves
  // leave no gap; after a frame without a rub, a mode change, a fill or a clear
  // it starts a new stroke with a single dab. The segment uses this rub's
  // radius. Cost: the rows and spans the capsule covers, clipped to the mask.
  // A non-finite position or radius, or a negative radius, changes nothing and
  // ends the stroke. Returns whether any mask pixel changed.
  bool Rub(glm::vec2 maskPos, float radiusPx, std::uint64_t frameIndex);

  // Erases the whole surface (true erased fraction 1) / shows it all (0).
  // Both end the current stroke and make ErasedFraction() read exactly 0
  // until a later rub changes the mask. Cost: one pass over the mask.
  void Fill();
  void Clear();

  // The value computed by the latest rub that changed the mask (any pixel,
  // counted or not); exactly 0 before any such rub and after a fill or a
  // clear. The level engine treats a reading of exactly 0 as "nothing
  // computed yet", so this is the value to hand it.
  float ErasedFraction() const { return reported; }

  // The erased fraction of the mask as it is now: erased counted pixels over
  // counted pixels, or 0 when no pixel counts. Derived from exact integer
  // counts, so it is exactly 0 or 1 when nothing or everything is erased.
  float TrueErasedFraction() const { return FractionOf(erasedCounted, countedTotal); }

  // The incrementally kept counts, and the same counts taken by a pass over
  // the whole mask (for tests and benchmarks; the two always agree).
  ScratchCount Count() const { return {erasedCounted, countedTotal}; }
  ScratchCount FullRecount() const;

  // The bounding rectangle of every mask pixel changed since the previous
  // call (empty if none), then forgets it; the renderer uploads only that
  // part. A fill or clear that changes anything marks the whole mask.
  MaskRect TakeDirtyRect();

  int Width() const { return width; }
  int Height() const { return height; }
  // Mask bytes row by row from the top, Width() bytes per row: 0 where the
  // surface shows, 255 where it is erased (so 255 - byte is the surface's
  // opacity factor). Brought up to date by this call; valid until the next
  // change.
  std::span<const std::uint8_t> MaskBytes() const;
  bool IsErased(int x, int y) const { return Bit(erasedBits, x, y); }
  bool IsCounted(int x, int y) const { return Bit(countedBits, x, y); }
  // Row `y` of the erased bits: pixel x is bit x % 64 of word x / 64; bits
  // past the row's end are 0.
  const std::uint64_t* ErasedRow(int y) const { return erasedBits.data() + std::size_t(y) * wordsPerRow; }

  static float FractionOf(std::int64_t erased, std::int64_t total);

 private:
  bool Bit(const std::vector<std::uint64_t>& bits, int x, int y) const {
    return (bits[std::size_t(y) * wordsPerRow + std::size_t(x >> 6)] >> (x & 63)) & 1u;
  }
  // `doneRadius` >= 0: every pixel of the disk of that radius round `from` is already brushed.
  bool Sweep(glm::dvec2 from, glm::dvec2 to, double radius, double doneRadius);
  void SetAll(bool erase);
  void MarkDirty(int x0, int y0, int x1, int y1);

  int width = 0;
  int height = 0;
  std::size_t wordsPerRow = 0;
  ScratchMode mode = ScratchMode::Erase;
  std::vector<std::uint64_t> erasedBits;
  std::vector<std::uint64_t> countedBits;
  std::vector<std::uint64_t> changedColumns;  // a sweep's changed bits of all its rows, a word per word of a row
  std::int64_t countedTotal = 0;
  std::int64_t erasedCounted = 0;
  float reported = 0.0f;

  bool inStroke = false;
  glm::vec2 lastPoint{0.0f};
  float lastRadius = 0.0f;
  std::uint64_t lastFrame = 0;

  // Inclusive bounds of changed pixels; dirtyMinX > dirtyMaxX means none.
  int dirtyMinX = 0, dirtyMinY = 0, dirtyMaxX = -1, dirtyMaxY = -1;
  // The byte form and the bounds of what changed since it was last built.
  mutable std::vector<std::uint8_t> bytes;
  mutable int staleMinX = 0, staleMinY = 0, staleMaxX = -1, staleMaxY = -1;
};

// Maps a sprite's local coordinates (units, y up) onto its mask (pixels, row 0
// at the top). The mask spans the sprite's local bounds exactly at roughly
// `pixelsPerUnit`: its size is rounded up to whole pixels and each axis is
// scaled to fit.
struct MaskMapping {
  glm::vec2 boundsMin{0.0f};
  glm::vec2 boundsMax{0.0f};
  float pixelsPerUnit = 100.0f;

  // Mask size in pixels, at least 1 x 1.
  glm::ivec2 MaskSize() const;
  // Mask pixels per local unit along x and y after fitting.
  glm::vec2 Scale() const;

  glm::vec2 LocalToMask(glm::vec2 local) const;
  glm::vec2 MaskToLocal(glm::vec2 maskPos) const;
  // A length in local units as mask pixels (the mean of the two axes' scales).
  float LocalLengthToMask(float length) const;

  // World point to mask, given the sprite's world-to-local matrix (the
  // inverse of its transform's local-to-world). x and y only.
  glm::vec2 WorldToMask(const glm::mat4& worldToLocal, glm::vec2 world) const;
  // A world length (the brush radius) as mask pixels, using the mean scale
  // of the local-to-world matrix's x and y axes; a non-uniformly scaled
  // sprite gets a round brush of the mean size.
  float WorldLengthToMask(const glm::mat4& localToWorld, float length) const;
};

}  // namespace mk
