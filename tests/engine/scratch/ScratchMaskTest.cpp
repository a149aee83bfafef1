/*
 * Checks an incrementally updated scratch mask against answers worked out afresh by the test. The
 * table tests replay lists of operations on a ScratchMask and on a brute-force Model side by side,
 * and after each operation compare the pixel counts, the mask bytes, the dirty rectangle and the
 * reported fraction. Operations must reach the mask before the model, because the model copies
 * undecidable edge pixels from it. The remaining tests pin down single rules with hand-worked
 * numbers: when rubs join into a stroke, which pixels count, what bad input does, and how local
 * and world positions map to mask pixels.
 */
#include "engine/scratch/ScratchMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace mk {
namespace {

// The model and the recount compare bytes for equality with these two values, so a mask byte in
// between, such as a soft brush edge, would fail the table tests.
constexpr std::uint8_t kShown = 0;
constexpr std::uint8_t kErased = 255;

// A surface's alpha, owned by the test so that its recount does not trust the
// mask's own idea of which pixels count.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  // The view points into alpha, so the surface has to stay alive and its vector unresized while
  // the view is in use. The last two values are the byte steps between pixels and between rows.
  AlphaView View() const { return {alpha.data(), width, height, 1, width}; }
};

enum class SurfaceKind { Opaque, Holes };

Surface MakeSurface(SurfaceKind kind, int width, int height) {
  Surface s{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), 255)};
  if (kind == SurfaceKind::Holes) {
    // Transparent diagonal bands plus a transparent left margin, so strokes
    // cross counted and uncounted pixels in every row.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Integer division cuts the surface into cells 3 pixels wide and 5 high, and every fourth
        // cell along a row is transparent. In rows 0 to 4 that clears x = 0..2, 12..14 and so on;
        // in rows 5 to 9 the bands sit 3 pixels further left, at 9..11, 21..23.
        if ((x / 3 + y / 5) % 4 == 0 || x < 4) s.alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0;
      }
    }
  }
  return s;
}

// The threshold is exclusive: a pixel whose alpha equals it is not counted. One index serves both
// arrays because the surface and the mask bytes are both packed row by row without padding.
ScratchCount IndependentRecount(const ScratchMask& mask, const Surface& surface, std::uint8_t threshold = 0) {
  ScratchCount count;
  const auto bytes = mask.MaskBytes();
  for (std::size_t i = 0; i < surface.alpha.size(); ++i) {
    if (surface.alpha[i] <= threshold) continue;
    ++count.counted;
    if (bytes[i] == kErased) ++count.erased;
  }
  return count;
}

// Projects p on to the line through a and b and clamps the result to the segment. For a = (0, 0),
// b = (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance is 5. A tap has a == b,
// where t is set to 0 to avoid dividing zero by zero. Doubles matter here: the 1e30 coordinates in
// the table square to 1e60, which overflows a float.
double DistanceToSegment(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
  const glm::dvec2 d = b - a;
  const double len2 = glm::dot(d, d);
  const double t = len2 > 0.0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
  return glm::length(p - (a + t * d));
}

// There is no bounds check, so x and y must lie inside the mask.
bool IsErased(const ScratchMask& mask, int x, int y) {
  return mask.MaskBytes()[std::size_t(y) * std::size_t(mask.Width()) + std::size_t(x)] == kErased;
}

// ---------------------------------------------------------------------------
// Table of strokes: after every operation the incremental count must equal a
// recount, the mask must equal a brute-force model of the swept capsules, and
// the dirty rectangle must be exactly the bounding box of the changed bytes.

struct Op {
  // The position, radius and frame are read only for Rub; the other kinds leave them at filler
  // values.
  enum Kind { Rub, Erase, Restore, Fill, Clear } kind = Rub;
  glm::vec2 pos{0.0f};
  float radius = 0.0f;
  std::uint64_t frame = 0;
};

Op R(float x, float y, float radius, std::uint64_t frame) { return {Op::Rub, {x, y}, radius, frame}; }
Op Do(Op::Kind kind) { return {kind, {}, 0.0f, 0}; }

struct StrokeCase {
  std::string name;
  SurfaceKind surface = SurfaceKind::Opaque;
  int width = 64;
  int height = 48;
  std::vector<Op> ops;
};

std::ostream& operator<<(std::ostream& os, const StrokeCase& c) { return os << c.name; }

// The brute-force model: each pixel centre is tested against the segment.
// Pixels within a hair of the brush edge may go either way; the model adopts
// whatever the mask did there, so later operations still compare exactly.
class Model {
 public:
  explicit Model(int w, int h) : width(w), height(h), bytes(std::size_t(w) * h, kShown) {}

  // Call this after the same operation has run on the mask, since actual supplies the edge pixels.
  // The model starts out erasing, so it only matches a mask that was also constructed with
  // ScratchMode::Erase.
  void Apply(const Op& op, const ScratchMask& actual) {
    switch (op.kind) {
      case Op::Erase:
      case Op::Restore:
        target = op.kind == Op::Erase ? kErased : kShown;
        // Setting a mode ends the stroke even when it is the mode already in force.
        inStroke = false;
        return;
      case Op::Fill:
      case Op::Clear:
        // The target is left alone: filling or clearing ends the stroke but does not change what
        // later rubs paint.
        std::fill(bytes.begin(), bytes.end(), op.kind == Op::Fill ? kErased : kShown);
        inStroke = false;
        return;
      case Op::Rub: break;
    }
    // After a rub in frame 5, a rub in frame 5 or 6 continues the stroke, while one in frame 4 or
    // 7 starts a new one. Without a join a equals b below, and the capsule shrinks to a single
    // disk.
    const bool joins = inStroke && (op.frame == lastFrame || op.frame == lastFrame + 1);
    const glm::dvec2 a = joins ? last : glm::dvec2(op.pos);
    const glm::dvec2 b(op.pos);
    // The point is remembered even if the rub touches no pixel. A stroke that begins outside the
    // mask, such as (-20, 24) followed by (84, 10), must still sweep in from its outside point.
    inStroke = true;
    last = b;
    lastFrame = op.frame;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Pixels are judged by their centres, hence the 0.5. The radius of the current rub holds
        // for the whole segment, including the end left by the previous rub, so a change of radius
        // gives no taper.
        const double d = DistanceToSegment({x + 0.5, y + 0.5}, a, b);
        const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        // With a radius of 5, a distance of 5.0005 takes the mask's own byte, 4.99 is painted and
        // 5.01 is left as it was. A radius of 0 makes even a pixel centre lying exactly on the
        // segment an edge case.
        if (std::abs(d - op.radius) <= 1e-3) {
          bytes[i] = actual.MaskBytes()[i];
        } else if (d < op.radius) {
          bytes[i] = target;
        }
      }
    }
  }

  int width;
  int height;
  std::vector<std::uint8_t> bytes;

 private:
  std::uint8_t target = kErased;
  bool inStroke = false;
  glm::dvec2 last{0.0};
  std::uint64_t lastFrame = 0;
};

MaskRect ChangedBounds(const std::vector<std::uint8_t>& before, std::span<const std::uint8_t> after, int width) {
  // maxX stays at -1 if no byte differs, which is how an unchanged mask is told apart and reported
  // as an empty rectangle.
  int minX = std::numeric_limits<int>::max(), minY = minX, maxX = -1, maxY = -1;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const int x = int(i % std::size_t(width)), y = int(i / std::size_t(width));
    minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  }
  if (maxX < 0) return {};
  // The maxima are inclusive, so the size needs the extra 1: changes in columns 3 to 7 give a
  // width of 5.
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The fixed seed makes a failing run repeatable with the same toolchain, but the standard
// distributions may produce other values in another standard library. Positions reach 10 pixels
// beyond each edge, so strokes also enter and leave the mask.
std::vector<Op> RandomStrokes(unsigned seed, int width, int height) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> px(-10.0f, float(width) + 10.0f), py(-10.0f, float(height) + 10.0f);
  std::uniform_real_distribution<float> radius(0.3f, 12.0f);
  std::uniform_int_distribution<int> step(0, 9);
  std::vector<Op> ops;
  std::uint64_t frame = 0;
  for (int i = 0; i < 150; ++i) {
    const int s = step(rng);
    // One step in ten also sets a mode, erase for odd i and restore for even i. The rub that
    // follows then starts a new stroke although its frame is only one further on.
    if (s == 0) ops.push_back(Do(i % 2 ? Op::Erase : Op::Restore));
    // Mostly next-frame rubs, some in the same frame, some after a gap.
    frame += s <= 6 ? 1 : s == 7 ? 0 : 3;
    ops.push_back(R(px(rng), py(rng), radius(rng), frame));
  }
  return ops;
}

// The names end up as test names, so they must be unique and hold only letters, digits and
// underscores.
std::vector<StrokeCase> StrokeCases() {
  std::vector<StrokeCase> cases = {
      {"DiagonalJumpCornerToCorner", SurfaceKind::Opaque, 64, 48, {R(0.5f, 0.5f, 2.0f, 0), R(63.5f, 47.5f, 2.0f, 1)}},
      {"AntiDiagonalZigzagOfJumps",
       SurfaceKind::Holes,
       64,
       48,
       {R(2, 46, 1.5f, 10), R(62, 2, 1.5f, 11), R(2, 30, 1.5f, 12), R(62, 46, 1.5f, 13), R(5, 5, 1.5f, 14)}},
      {"ThinBrushNearlyHorizontalAndVertical",
       SurfaceKind::Opaque,
       64,
       48,
       {R(1, 10, 0.6f, 0), R(63, 10.001f, 0.6f, 1), R(20, 0, 0.6f, 2), R(20.0001f, 48, 0.6f, 3)}},
      {"ExactlyHorizontalAndVerticalSegments",
       SurfaceKind::Holes,
       64,
       48,
       {R(3, 20.5f, 3.0f, 0), R(60, 20.5f, 3.0f, 1), R(60, 45, 3.0f, 2)}},
      {"RevisitBackAndForth",
       SurfaceKind::Holes,
       64,
       48,
       {R(10, 10, 5, 0), R(50, 30, 5, 1), R(10, 10, 5, 2), R(50, 30, 5, 3), R(30, 20, 7, 4), R(30, 20, 7, 5)}},
      {"StrokeEntersAndLeavesThroughEdges",
       SurfaceKind::Opaque,
       64,
       48,
       {R(-20, 24, 6, 0), R(84, 10, 6, 1), R(32, -30, 6, 2), R(32, 90, 6, 3)}},
      {"StrokeEntirelyOutside",
       SurfaceKind::Opaque,
       64,
       48,
       {R(-30, -30, 10, 0), R(-30, 80, 10, 1), R(100, 80, 10, 2)}},
      {"BrushOverlapsOnlyTheCornerFromOutside", SurfaceKind::Opaque, 64, 48, {R(-3, -3, 5, 0), R(67, 51, 5, 7)}},
      {"FarOffCoordinates",
       SurfaceKind::Opaque,
       64,
       48,
       {R(-1e7f, 24, 4, 0), R(1e7f, 24.5f, 4, 1), R(1e30f, -1e30f, 4, 2)}},
      {"TapThatDoesNotMove",
       SurfaceKind::Holes,
       64,
       48,
       {R(30.3f, 20.7f, 6, 0), R(30.3f, 20.7f, 6, 1), R(30.3f, 20.7f, 6, 1), R(30.3f, 20.7f, 6, 2)}},
      {"SeveralRubsInOneFrameChain", SurfaceKind::Opaque, 64, 48, {R(5, 5, 2, 3), R(40, 5, 2, 3), R(40, 40, 2, 3)}},
      {"SkippedFramesStartNewStrokes",
       SurfaceKind::Opaque,
       64,
       48,
       {R(5, 5, 3, 0), R(55, 5, 3, 2), R(55, 40, 3, 9), R(5, 40, 3, 10)}},
      {"RestoreAfterErase",
       SurfaceKind::Holes,
       64,
       48,
       {R(5, 24, 8, 0), R(59, 24, 8, 1), Do(Op::Restore), R(32, 0, 5, 2), R(32, 48, 5, 3), Do(Op::Erase),
        R(32, 24, 3, 4)}},
      {"RestoreStrokesOnFilledSurface",
       SurfaceKind::Holes,
       64,
       48,
       {Do(Op::Restore), Do(Op::Fill), R(0, 0, 4, 0), R(64, 48, 4, 1), R(0, 48, 4, 2), Do(Op::Clear), R(10, 10, 4, 3)}},
      {"BrushCoversWholeMask", SurfaceKind::Holes, 64, 48, {R(32, 24, 100, 0), Do(Op::Restore), R(32, 24, 100, 1)}},
      {"SubPixelMovesAndTinyRadii",
       SurfaceKind::Opaque,
       64,
       48,
       {R(10.1f, 10.1f, 0.2f, 0), R(10.2f, 10.3f, 0.2f, 1), R(10.5f, 10.5f, 0.5f, 2), R(30.5f, 10.5f, 0.0f, 3)}},
      {"NonSquareTallMask", SurfaceKind::Holes, 17, 93, {R(-2, -2, 4, 0), R(19, 95, 4, 1), R(8, 46, 20, 5)}},
      {"RadiusChangesAlongStroke", SurfaceKind::Opaque, 64, 48, {R(5, 5, 10, 0), R(60, 40, 1, 1), R(5, 40, 6, 2)}},
  };
  // The size is given twice and must agree: once for the mask, once for the range the random
  // positions are drawn from.
  for (unsigned seed : {1u, 2u, 3u}) {
    cases.push_back({"RandomStrokes" + std::to_string(seed), SurfaceKind::Holes, 53, 41, RandomStrokes(seed, 53, 41)});
  }
  return cases;
}

class StrokeTable : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeTable, IncrementalCountMatchesRecountAndCapsuleModel) {
  const StrokeCase& c = GetParam();
  const Surface surface = MakeSurface(c.surface, c.width, c.height);
  ScratchMask mask(surface.View(), ScratchMode::Erase);
  Model model(c.width, c.height);
  float expectedReading = 0.0f;

  for (std::size_t k = 0; k < c.ops.size(); ++k) {
    SCOPED_TRACE("operation " + std::to_string(k));
    const Op& op = c.ops[k];
    // This has to be a copy, because the operation below overwrites the bytes and ChangedBounds
    // needs their old state.
    const std::vector<std::uint8_t> before(mask.MaskBytes().begin(), mask.MaskBytes().end());
    bool changed = false;
    switch (op.kind) {
      case Op::Rub: changed = mask.Rub(op.pos, op.radius, op.frame); break;
      case Op::Erase: mask.SetMode(ScratchMode::Erase); break;
      case Op::Restore: mask.SetMode(ScratchMode::Restore); break;
      case Op::Fill: mask.Fill(); break;
      case Op::Clear: mask.Clear(); break;
    }
    model.Apply(op, mask);

    const ScratchCount recount = IndependentRecount(mask, surface);
    // Three counts must agree: the one kept up to date by each operation, the mask's own recount,
    // and the test's recount from its own alpha.
    ASSERT_EQ(mask.Count(), recount);
    ASSERT_EQ(mask.FullRecount(), recount);
    ASSERT_EQ(mask.TrueErasedFraction(), ScratchMask::FractionOf(recount.erased, recount.counted));

    const std::vector<std::uint8_t> after(mask.MaskBytes().begin(), mask.MaskBytes().end());
    ASSERT_EQ(after, model.bytes) << "mask differs from the swept-capsule model";

    // Rubs report exactly the changed pixels; fill and clear the whole mask.
    const MaskRect changedBounds = ChangedBounds(before, mask.MaskBytes(), c.width);
    const MaskRect whole{0, 0, c.width, c.height};
    const bool wholeMaskOp = op.kind == Op::Fill || op.kind == Op::Clear;
    // Taking the rectangle also resets it, so each pass sees the changes of one operation only. A
    // fill or clear that changes even a single byte reports the whole mask, while one that changes
    // nothing reports an empty rectangle.
    ASSERT_EQ(mask.TakeDirtyRect(), wholeMaskOp && !changedBounds.Empty() ? whole : changedBounds);
    if (op.kind == Op::Rub) {
      ASSERT_EQ(changed, !changedBounds.Empty());
    }

    // The reading moves only when a rub changes the mask. A fill or clear sets it to 0, and a mode
    // switch or a rub without effect leaves it as it was.
    if (op.kind == Op::Fill || op.kind == Op::Clear) expectedReading = 0.0f;
    if (changed) expectedReading = mask.TrueErasedFraction();
    ASSERT_EQ(mask.ErasedFraction(), expectedReading);
  }
}

INSTANTIATE_TEST_SUITE_P(Scratch, StrokeTable, ::testing::ValuesIn(StrokeCases()),
                         [](const auto& test) { return test.param.name; });

// ---------------------------------------------------------------------------

TEST(ScratchMask, FastDiagonalLeavesNoGapAlongTheSegment) {
  const Surface surface = MakeSurface(SurfaceKind::Opaque, 256, 256);
  ScratchMask mask(surface.View(), ScratchMode::Erase);
  mask.Rub({1.0f, 1.0f}, 1.0f, 7);
  mask.Rub({254.0f, 250.0f}, 1.0f, 8);
  // The segment is about 355 pixels long, so 1000 steps move about 0.36 pixels each and do not
  // jump over a pixel's width. Any pixel the segment passes through has its centre within 0.71 of
  // it, inside the brush radius of 1, so each sampled pixel must be erased.
  for (int i = 0; i <= 1000; ++i) {
    const glm::vec2 p = glm::mix(glm::vec2(1.0f, 1.0f), glm::vec2(254.0f, 250.0f), float(i) / 1000.0f);
    ASSERT_TRUE(IsErased(mask, int(p.x), int(p.y))) << "gap at " << p.x << ", " << p.y;
  }
}

struct JoinCase {
  const char* name;
  std::uint64_t secondFrame;
  Op::Kind between;  // Rub means nothing in between
  bool joined;
};

std::ostream& operator<<(std::ostream& os, const JoinCase& c) { return os << c.name; }

class StrokeJoining : public ::testing::TestWithParam<JoinCase> {};

TEST_P(StrokeJoining, MidpointErasedOnlyWhenTheRubsJoin) {
  const JoinCase& c = GetParam();
  const Surface surface = MakeSurface(SurfaceKind::Opaque, 80, 20);
  ScratchMask mask(surface.View(), ScratchMode::Erase);
  // The disks around x = 10 and x = 70 have radius 3, so pixel 40 is far from both and can change
  // only if the two rubs are joined by a capsule.
  mask.Rub({10.0f, 10.0f}, 3.0f, 5);
  if (c.between == Op::Erase) mask.SetMode(ScratchMode::Erase);
  if (c.between == Op::Clear) mask.Clear();
  // A filled mask has nothing left to erase, so the second rub has to restore for its effect to be
  // visible. That is why the two checks below are inverted for this case.
  if (c.between == Op::Fill) {
    mask.Fill();
    mask.SetMode(ScratchMode::Restore);
  }
  mask.Rub({70.0f, 10.0f}, 3.0f, c.secondFrame);
  const bool midpointChanged = c.between == Op::Fill ? !IsErased(mask, 40, 10) : IsErased(mask, 40, 10);
  EXPECT_EQ(midpointChanged, c.joined);
  // The new point is always dabbed, joined or not.
  EXPECT_EQ(IsErased(mask, 70, 10), c.between != Op::Fill);
}

INSTANTIATE_TEST_SUITE_P(Scratch, StrokeJoining,
                         ::testing::Values(JoinCase{"NextFrame", 6, Op::Rub, true},
                                           JoinCase{"SameFrame", 5, Op::Rub, true},
                                           JoinCase{"SkippedFrame", 7, Op::Rub, false},
                                           JoinCase{"EarlierFrame", 4, Op::Rub, false},
                                           JoinCase{"ModeSetInBetween", 6, Op::Erase, false},
                                           JoinCase{"ClearInBetween", 6, Op::Clear, false},
                                           JoinCase{"FillAndRestoreInBetween", 6, Op::Fill, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ScratchMask, FillAndClearReadZeroUntilARubChangesTheMask) {
  const Surface surface = MakeSurface(SurfaceKind::Holes, 64, 64);
  ScratchMask mask(surface.View(), ScratchMode::Erase);
  EXPECT_EQ(mask.ErasedFraction(), 0.0f);

  ASSERT_TRUE(mask.Rub({32, 32}, 10, 0));
  // Holds only the disk's counted pixels, not the transparent ones under it. Restoring the same
  // disk on a filled surface must later bring back exactly this many.
  const std::int64_t diskPixels = mask.Count().erased;
  EXPECT_GT(mask.ErasedFraction(), 0.0f);
  EXPECT_EQ(mask.ErasedFraction(), mask.TrueErasedFraction());

  mask.Fill();
  EXPECT_EQ(mask.ErasedFraction(), 0.0f);
  EXPECT_EQ(mask.TrueErasedFraction(), 1.0f);
  // Erasing an erased surface changes nothing: still "nothing computed yet".
  EXPECT_FALSE(mask.Rub({32, 32}, 10, 1));
  EXPECT_EQ(mask.ErasedFraction(), 0.0f);

  mask.SetMode(ScratchMode::Restore);
  ASSERT_TRUE(mask.Rub({32, 32}, 10, 2));
  EXPECT_EQ(mask.ErasedFraction(), mask.TrueErasedFraction());
  EXPECT_GT(mask.ErasedFraction(), 0.0f);
  EXPECT_LT(mask.ErasedFraction(), 1.0f);
  EXPECT_EQ(mask.Count().erased, mask.Count().counted - diskPixels) << "the same disk, restored";

  mask.Clear();
  EXPECT_EQ(mask.ErasedFraction(), 0.0f);
  EXPECT_EQ(mask.TrueErasedFraction(), 0.0f);
  // Clear did not touch the mode, so this rub still restores, and on a clear mask that changes
  // nothing.
  EXPECT_FALSE(mask.Rub({32, 32}, 10, 3));
  EXPECT_EQ(mask.ErasedFraction(), 0.0f);
}

TEST(ScratchMask, RubThatChangesNothingKeepsTheLastValue) {
  const Surface surface = MakeSurface(SurfaceKind::Opaque, 64, 64);
  ScratchMask mask(surface.View(), ScratchMode::Erase);
  mask.Rub({20, 20}, 8, 0);
  mask.Rub({40, 20}, 8, 1);
  const float value = mask.ErasedFraction();
  // Empties the rectangle left by the first two rubs, so the check below sees only what the
  // ineffective rubs add.
  mask.TakeDirtyRect();

  // Frame 2 follows frame 1, so this sweeps from (40, 20) to (30, 20) with radius 6, which lies
  // within the capsule of radius 8 already erased.
  EXPECT_FALSE(mask.Rub({30, 20}, 6, 2)) << "inside the erased capsule";
  EXPECT_FALSE(mask.Rub({-40, -40}, 6, 10)) << "off the mask";
  EXPECT_EQ(mask.ErasedFraction(), value);
  EXPECT_TRUE(mask.TakeDirtyRect().Empty());

  // Frame 11 follows the off-mask rub of frame 10, so this is a diagonal streak from (-40, -40)
  // rather than a lone disk at (60, 60).
  EXPECT_TRUE(mask.Rub({60, 60}, 3, 11));
  EXPECT_GT(mask.ErasedFraction(), value);
}

TEST(ScratchMask, TransparentPixelsNeverCount) {
  // A fully transparent surface: rubs change the mask, but there is nothing
  // to count, so the fraction stays 0.
  Surface clear = MakeSurface(SurfaceKind::Opaque, 16, 16);
  std::fill(clear.alpha.begin(), clear.alpha.end(), 0);
  ScratchMask empty(clear.View(), ScratchMode::Erase);
  EXPECT_TRUE(empty.Rub({8, 8}, 4, 0));
  EXPECT_EQ(empty.Count(), (ScratchCount{0, 0}));
  EXPECT_EQ(empty.ErasedFraction(), 0.0f);

  // Rubbing only transparent pixels of a partly transparent surface.
  const Surface holes = MakeSurface(SurfaceKind::Holes, 64, 64);
  ScratchMask mask(holes.View(), ScratchMode::Erase);
  EXPECT_TRUE(mask.Rub({1.5f, 0.5f}, 1.0f, 0)) << "in the transparent margin";
  EXPECT_EQ(mask.Count().erased, 0);
  // The brush covers the whole mask and erases transparent pixels too. The fraction still comes to
  // exactly 1, because those pixels are in neither the erased nor the counted total.
  mask.Rub({32, 32}, 200, 1);
  EXPECT_EQ(mask.Count(), IndependentRecount(mask, holes));
  EXPECT_EQ(mask.ErasedFraction(), 1.0f);
}

TEST(ScratchMask, AlphaThresholdDecidesWhichPixelsCount) {
  Surface gradient{256, 4, {}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 256; ++x) gradient.alpha.push_back(std::uint8_t(x));
  }
  for (int threshold : {0, 1, 128, 254, 255}) {
    SCOPED_TRACE(threshold);
    ScratchMask mask(gradient.View(), ScratchMode::Erase, std::uint8_t(threshold));
    // Each row holds every alpha from 0 to 255 once, and only values above the threshold count. A
    // threshold of 128 leaves 127 a row, 508 in all, and 255 leaves none.
    EXPECT_EQ(mask.Count().counted, 4 * (255 - threshold));
    mask.Rub({100, 2}, 30, 0);
    EXPECT_EQ(mask.Count(), IndependentRecount(mask, gradient, std::uint8_t(threshold)));
  }
}

TEST(ScratchMask, StridedViewAndCallbackBuildTheSameMask) {
  const int w = 9, h = 7;
  // A row takes 12 pixels of 4 bytes, 48 bytes, of which 9 pixels belong to the picture. The
  // filler is not zero, so a wrong offset or stride would make pixels count that should be
  // transparent.
  std::vector<std::uint8_t> rgba(std::size_t(w + 3) * 4 * h, 0xAB);  // padded rows
  auto alphaAt = [](int x, int y) { return std::uint8_t((x * y) % 3 == 0 ? 0 : 200); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) rgba[std::size_t(y) * (w + 3) * 4 + std::size_t(x) * 4 + 3] = alphaAt(x, y);
  }
  const ScratchMask strided(AlphaView{rgba.data() + 3, w, h, 4, (w + 3) * 4}, ScratchMode::Erase);
  const ScratchMask called = ScratchMask::FromCallback(w, h, alphaAt, ScratchMode::Erase);
  ASSERT_EQ(strided.Width(), w);
  ASSERT_EQ(strided.Height(), h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(strided.IsCounted(x, y), alphaAt(x, y) > 0);
      EXPECT_EQ(called.IsCounted(x, y), alphaAt(x, y) > 0);
    }
  }
}

TEST(ScratchMask, BadInputChangesNothing) {
  const Surface surface = MakeSurface(SurfaceKind::Opaque, 32, 32);
  ScratchMask mask(surface.View(), ScratchMode::Erase);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(mask.Rub({nan, 5}, 3, 0));
  EXPECT_FALSE(mask.Rub({5, inf}, 3, 0));
  EXPECT_FALSE(mask.Rub({5, 5}, -1, 0));
  EXPECT_FALSE(mask.Rub({5, 5}, nan, 0));
  EXPECT_EQ(mask.Count().erased, 0);

  // A bad rub ends the stroke: the next rub does not join the earlier point.
  mask.Rub({4, 16}, 2, 1);
  mask.Rub({nan, nan}, 2, 2);
  mask.Rub({28, 16}, 2, 3);
  EXPECT_FALSE(IsErased(mask, 16, 16));

  // A mask without pixels must accept the same calls. Filling it changes nothing, so it leaves no
  // dirty rectangle either.
  ScratchMask none(AlphaView{}, ScratchMode::Erase);
  EXPECT_FALSE(none.Rub({0, 0}, 10, 0));
  none.Fill();
  EXPECT_EQ(none.Count(), (ScratchCount{0, 0}));
  EXPECT_TRUE(none.TakeDirtyRect().Empty());
}

TEST(ScratchMask, FillAndClearMarkTheWholeMaskOnlyWhenSomethingChanges) {
  const Surface surface = MakeSurface(SurfaceKind::Opaque, 20, 10);
  ScratchMask mask(surface.View(), ScratchMode::Erase);
  mask.Clear();
  EXPECT_TRUE(mask.TakeDirtyRect().Empty()) << "already clear";
  mask.Fill();
  EXPECT_EQ(mask.TakeDirtyRect(), (MaskRect{0, 0, 20, 10}));
  mask.Fill();
  EXPECT_TRUE(mask.TakeDirtyRect().Empty()) << "already filled";
  mask.SetMode(ScratchMode::Restore);
  // A radius of 1 around a pixel corner reaches the four pixels that meet there. These two rubs
  // therefore change columns 4 to 5 in rows 4 to 5, and columns 14 to 15 in rows 1 to 2. Their
  // union starts at (4, 1) and is 12 wide and 5 high.
  mask.Rub({5, 5}, 1, 0);
  mask.Rub({15, 2}, 1, 5);
  EXPECT_EQ(mask.TakeDirtyRect(), (MaskRect{4, 1, 12, 5})) << "union over both rubs";
  EXPECT_TRUE(mask.TakeDirtyRect().Empty()) << "taken";
}

// ---------------------------------------------------------------------------

TEST(ScratchMaskMapping, LocalBoundsSpanTheMaskWithRowZeroAtTheTop) {
  // Local y grows upwards while mask rows count downwards, so the upper bound y = 0.5 lands on row
  // 0. The size is the extent times the density: 2.56 x 100 by 1 x 100.
  const MaskMapping map{{-1.28f, -0.5f}, {1.28f, 0.5f}, 100.0f};
  EXPECT_EQ(map.MaskSize(), glm::ivec2(256, 100));
  const auto near = [](glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-3f; };
  EXPECT_TRUE(near(map.LocalToMask({-1.28f, 0.5f}), {0, 0})) << "top left";
  EXPECT_TRUE(near(map.LocalToMask({1.28f, -0.5f}), {256, 100})) << "bottom right";
  EXPECT_TRUE(near(map.LocalToMask({0, 0}), {128, 50}));
  EXPECT_TRUE(near(map.MaskToLocal(map.LocalToMask({0.3f, -0.2f})), {0.3f, -0.2f}));
  EXPECT_NEAR(map.LocalLengthToMask(0.16f), 16.0f, 1e-3f);
}

TEST(ScratchMaskMapping, SizeRoundsUpAndAxesStretchToFit) {
  // 1.005 units at 100 pixels make 100.5, rounded up to 101. The mapping then stretches x so that
  // the right edge falls on 101 instead of 100.5. Bounds without any extent still give a mask of
  // one pixel.
  const MaskMapping map{{0, 0}, {1.005f, 1.0f}, 100.0f};
  EXPECT_EQ(map.MaskSize(), glm::ivec2(101, 100));
  EXPECT_NEAR(map.LocalToMask({1.005f, 0}).x, 101.0f, 1e-3f);
  const MaskMapping degenerate{{0, 0}, {0, 0}, 100.0f};
  EXPECT_EQ(degenerate.MaskSize(), glm::ivec2(1, 1));
}

TEST(ScratchMaskMapping, WorldPointsAndRadiiGoThroughTheTransform) {
  const MaskMapping map{{-1, -1}, {1, 1}, 50.0f};  // 100 x 100 mask
  // GLM multiplies each new step on the right, so points are scaled first, then turned, then
  // moved: (1, 1) becomes (2, 2), then (-2, 2), then (1, 6).
  glm::mat4 localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(3, 4, 0));
  localToWorld = glm::rotate(localToWorld, glm::radians(90.0f), glm::vec3(0, 0, 1));
  localToWorld = glm::scale(localToWorld, glm::vec3(2, 2, 1));
  // Positions are mapped with this inverse, whereas the length check at the end takes the forward
  // matrix.
  const glm::mat4 worldToLocal = glm::inverse(localToWorld);
  // Local (1, 1), the top right corner, is world (3 - 2, 4 + 2) after the turn.
  const glm::vec2 corner = map.WorldToMask(worldToLocal, {1, 6});
  EXPECT_NEAR(corner.x, 100.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 0.0f, 1e-3f);
  // One world unit is half a local unit is 25 mask pixels.
  EXPECT_NEAR(map.WorldLengthToMask(localToWorld, 1.0f), 25.0f, 1e-3f);
}

}  // namespace
}  // namespace mk
