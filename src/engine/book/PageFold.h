#pragma once
// The geometry of one page being peeled over its spine, free of the engine
// so that it can be checked exactly.
//
// Page space: the page is the rectangle [0, size.x] x [0, size.y], its spine
// on x = 0 and its free edge on x = size.x, y up. The player holds one point
// of the page (`rest` where it lies flat) and moves it to `follow`; the fold
// line is then the perpendicular bisector of rest-follow, and the part of
// the page on the rest side of it (the flap) is reflected over the line, so
// the held point of the paper stays under the finger. Fully turned, the
// fold is the spine and the page lies mirrored on its left.
#include <array>
#include <glm/vec2.hpp>

namespace mk {

// A convex polygon with room for a rectangle cut by two lines.
struct ConvexPolygon {
  std::array<glm::vec2, 8> points{};
  int count = 0;

  bool empty() const { return count < 3; }
  void Add(glm::vec2 p) {
    if (count < static_cast<int>(points.size())) points[static_cast<size_t>(count++)] = p;
  }
  static ConvexPolygon Rectangle(glm::vec2 lo, glm::vec2 hi);
};

// A line through `point`; `normal` is a unit vector.
struct FoldLine {
  glm::vec2 point{0.f};
  glm::vec2 normal{1.f, 0.f};

  // Signed distance: positive on the side the normal points to.
  float Distance(glm::vec2 p) const;
  glm::vec2 Reflect(glm::vec2 p) const;
};

// The part of `polygon` where `line.Distance(p)` lies in [lo, hi].
ConvexPolygon ClipToBand(const ConvexPolygon& polygon, const FoldLine& line, float lo, float hi);

struct PageFold {
  glm::vec2 size{1.f};
  glm::vec2 rest{1.f, 0.f};  // the held point as it lies flat (on the free edge)
  glm::vec2 follow{1.f, 0.f};

  // Where the held point may go: the paper is fixed at the spine, so the
  // point stays within its distance from both ends of the spine (two discs
  // that meet at `rest` and at its mirror image over the spine). Returns
  // the nearest reachable point to `target`.
  glm::vec2 Reach(glm::vec2 target) const;
  // Where the held point lies once the page is turned: `rest` mirrored over the spine.
  glm::vec2 TurnedPoint() const { return {-rest.x, rest.y}; }
  // 0 flat, 0.5 with the held point over the spine, 1 turned over.
  float Progress() const;
  // False while the page lies flat (the held point has not left its place).
  bool folded() const;
  // The bisector of rest-follow; its normal points to the flap (rest side).
  FoldLine Line() const;
  // The page part that stays, front up, in page space.
  ConvexPolygon FlatPart() const;
  // The page part past the fold where it lay flat (the next page shows
  // there); reflect its points with Line().Reflect for where the flap is.
  ConvexPolygon LiftedPart() const;
};

}  // namespace mk
