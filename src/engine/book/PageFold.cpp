#include "engine/book/PageFold.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace mk {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Sutherland-Hodgman against one side: keeps the points where
// sign * (distance - bound) >= 0.
ConvexPolygon ClipSide(const ConvexPolygon& in, const FoldLine& line, float bound, float sign) {
  ConvexPolygon out;
  if (in.count == 0) return out;
  for (int i = 0; i < in.count; ++i) {
    const glm::vec2 a = in.points[static_cast<size_t>(i)];
    const glm::vec2 b = in.points[static_cast<size_t>((i + 1) % in.count)];
    const float da = sign * (line.Distance(a) - bound), db = sign * (line.Distance(b) - bound);
    if (da >= 0.f) out.Add(a);
    if ((da > 0.f && db < 0.f) || (da < 0.f && db > 0.f)) out.Add(a + (b - a) * (da / (da - db)));
  }
  return out;
}

bool InDisc(glm::vec2 p, glm::vec2 centre, float radius) {
  // A hair of slack: points projected onto a circle must count as on it.
  return glm::distance(p, centre) <= radius * (1.f + 1e-5f) + 1e-5f;
}

glm::vec2 OntoDisc(glm::vec2 p, glm::vec2 centre, float radius) {
  const glm::vec2 d = p - centre;
  const float len = glm::length(d);
  return len <= radius ? p : centre + d * (radius / len);
}

}  // namespace

ConvexPolygon ConvexPolygon::Rectangle(glm::vec2 lo, glm::vec2 hi) {
  ConvexPolygon r;
  r.Add(lo);
  r.Add({hi.x, lo.y});
  r.Add(hi);
  r.Add({lo.x, hi.y});
  return r;
}

float FoldLine::Distance(glm::vec2 p) const { return glm::dot(p - point, normal); }

glm::vec2 FoldLine::Reflect(glm::vec2 p) const { return p - 2.f * Distance(p) * normal; }

ConvexPolygon ClipToBand(const ConvexPolygon& polygon, const FoldLine& line, float lo, float hi) {
  ConvexPolygon p = polygon;
  if (lo > -kInfinity) p = ClipSide(p, line, lo, 1.f);
  if (hi < kInfinity) p = ClipSide(p, line, hi, -1.f);
  return p;
}

glm::vec2 PageFold::Reach(glm::vec2 target) const {
  const glm::vec2 s0(0.f, 0.f), s1(0.f, size.y);
  const float r0 = glm::distance(rest, s0), r1 = glm::distance(rest, s1);
  if (InDisc(target, s0, r0) && InDisc(target, s1, r1)) return target;
  // The nearest point of the two discs' overlap is the nearest point of one
  // disc when that lies in the other, else one of the two points where the
  // circles meet: `rest` and its mirror image.
  glm::vec2 best = rest;
  float bestDistance = kInfinity;
  const auto consider = [&](glm::vec2 p) {
    const float d = glm::distance(p, target);
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  };
  if (const glm::vec2 p = OntoDisc(target, s0, r0); InDisc(p, s1, r1)) consider(p);
  if (const glm::vec2 p = OntoDisc(target, s1, r1); InDisc(p, s0, r0)) consider(p);
  if (bestDistance == kInfinity) {
    consider(rest);
    consider(TurnedPoint());
  }
  return best;
}

float PageFold::Progress() const {
  if (rest.x <= 0.f) return 0.f;
  return std::clamp((rest.x - follow.x) / (2.f * rest.x), 0.f, 1.f);
}

bool PageFold::folded() const { return glm::distance(rest, follow) > 1e-4f * std::max(size.x, size.y); }

FoldLine PageFold::Line() const {
  if (!folded()) return {rest, {1.f, 0.f}};
  return {(rest + follow) * 0.5f, glm::normalize(rest - follow)};
}

ConvexPolygon PageFold::FlatPart() const {
  const ConvexPolygon page = ConvexPolygon::Rectangle({0.f, 0.f}, size);
  return folded() ? ClipToBand(page, Line(), -kInfinity, 0.f) : page;
}

ConvexPolygon PageFold::LiftedPart() const {
  if (!folded()) return {};
  return ClipToBand(ConvexPolygon::Rectangle({0.f, 0.f}, size), Line(), 0.f, kInfinity);
}

}  // namespace mk
