#include "engine/render/SoftFiller.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace mk {
namespace {

constexpr int kSubBits = 4;  // positions snap to 1/16 pixel
constexpr int64_t kSub = int64_t(1) << kSubBits;
// Far enough off the image for any drawn coordinate, near enough that the edge products stay exact in 64 bits.
constexpr float kMaxCoordinate = 1 << 20;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct Plane {
  // value = dx * x + dy * y + c, x and y at pixel centres in pixels
  float dx = 0.f, dy = 0.f, c = 0.f;
  float At(float x, float y) const { return dx * x + dy * y + c; }
};

struct Corners {
  float x0, y0, x1, y1, x2, y2;
};

// The affine function through three values at three points.
Plane Fit(const Corners& k, float va, float vb, float vc) {
  const double x0 = k.x0, y0 = k.y0;
  const double e1x = k.x1 - x0, e1y = k.y1 - y0;
  const double e2x = k.x2 - x0, e2y = k.y2 - y0;
  const double det = e1x * e2y - e1y * e2x;
  Plane p;
  if (det == 0.0) {
    p.c = va;
    return p;
  }
  const double d1 = vb - va, d2 = vc - va;
  const double gx = (d1 * e2y - d2 * e1y) / det;
  const double gy = (d2 * e1x - d1 * e2x) / det;
  p.dx = static_cast<float>(gx);
  p.dy = static_cast<float>(gy);
  p.c = static_cast<float>(va - gx * x0 - gy * y0);
  return p;
}

// x / 255 for x up to 255 * 255, without a division.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t Blend(uint32_t dst, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa == 0) return dst;
  if (sa == 255) return 0xFF000000u | (sr << 16) | (sg << 8) | sb;
  // SDL's BLEND: the source is weighted by its alpha, the destination by what is left.
  const uint32_t rest = 255 - sa;
  const uint32_t da = dst >> 24, dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF;
  return ((sa + Div255(rest * da)) << 24) | ((Div255(sr * sa) + Div255(rest * dr)) << 16) |
         ((Div255(sg * sa) + Div255(rest * dg)) << 8) | (Div255(sb * sa) + Div255(rest * db));
}

// The range of steps k (from the row's first pixel) where row + step * k + bias >= 0.
inline void Narrow(int64_t row, int64_t step, int64_t bias, int64_t& lo, int64_t& hi) {
  const int64_t v = row + bias;
  if (step == 0) {
    if (v < 0) hi = -1, lo = 1;
  } else if (step > 0) {
    // k >= ceil(-v / step)
    const int64_t need = -v;
    const int64_t k = need <= 0 ? -((-need) / step) : (need + step - 1) / step;
    lo = std::max(lo, k);
  } else {
    // k <= floor(v / -step)
    const int64_t s = -step;
    const int64_t k = v >= 0 ? v / s : -((-v + s - 1) / s);
    hi = std::min(hi, k);
  }
}

bool Reasonable(const SDL_Vertex& v) {
  return std::abs(v.position.x) < kMaxCoordinate && std::abs(v.position.y) < kMaxCoordinate;
}

void FillOne(const FillTarget& t, const FillPicture* pic, const SDL_Vertex* v0, const SDL_Vertex* v1,
             const SDL_Vertex* v2) {
  if (!Reasonable(*v0) || !Reasonable(*v1) || !Reasonable(*v2)) return;
  // Corners go to whole pixels as SDL puts them (cut towards zero), so edges fall where they always did.
  auto snap = [](float c) { return static_cast<int64_t>(static_cast<int>(c)) * kSub; };
  int64_t x0 = snap(v0->position.x), y0 = snap(v0->position.y);
  int64_t x1 = snap(v1->position.x), y1 = snap(v1->position.y);
  int64_t x2 = snap(v2->position.x), y2 = snap(v2->position.y);
  int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
  if (area == 0) return;
  if (area < 0) {
    // One winding for the edge tests; the values to interpolate travel with their corners.
    std::swap(v1, v2);
    std::swap(x1, x2);
    std::swap(y1, y2);
    area = -area;
  }

  const int64_t minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
  const int64_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
  // Pixels whose centres (i + 0.5) may lie inside.
  const int64_t px0 = std::max<int64_t>(t.clipX0, FloorDiv(minX - kSub / 2, kSub));
  const int64_t px1 = std::min<int64_t>(t.clipX1 - 1, FloorDiv(maxX - kSub / 2, kSub) + 1);
  const int64_t py0 = std::max<int64_t>(t.clipY0, FloorDiv(minY - kSub / 2, kSub));
  const int64_t py1 = std::min<int64_t>(t.clipY1 - 1, FloorDiv(maxY - kSub / 2, kSub) + 1);
  if (px0 > px1 || py0 > py1) return;

  // Edge a->b: E(p) = (bx - ax)(py - ay) - (by - ay)(px - ax), positive inside. A top edge
  // (level, inside below) or a left one (going up in y-down pixels) keeps the pixels on it.
  struct Edge {
    int64_t stepX, stepY, row;
    int64_t bias;
  };
  auto makeEdge = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    const int64_t dx = bx - ax, dy = by - ay;
    const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
    const int64_t cx = px0 * kSub + kSub / 2, cy = py0 * kSub + kSub / 2;
    return Edge{-dy * kSub, dx * kSub, dx * (cy - ay) - dy * (cx - ax), topLeft ? 0 : -1};
  };
  Edge e0 = makeEdge(x1, y1, x2, y2);  // weight of v0
  Edge e1 = makeEdge(x2, y2, x0, y0);
  Edge e2 = makeEdge(x0, y0, x1, y1);

  // Values are interpolated over the snapped corners, as SDL does.
  const float sx0 = float(x0) / kSub, sy0 = float(y0) / kSub, sx1 = float(x1) / kSub, sy1 = float(y1) / kSub;
  const float sx2 = float(x2) / kSub, sy2 = float(y2) / kSub;
  const SDL_Color c0 = v0->color, c1 = v1->color, c2 = v2->color;
  const bool uniform = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b &&
                       c0.b == c2.b && c0.a == c1.a && c0.a == c2.a;
  const bool white = uniform && c0.r == 255 && c0.g == 255 && c0.b == 255 && c0.a == 255;
  Plane pr, pg, pb, pa, pu, pv;
  const Corners corners{sx0, sy0, sx1, sy1, sx2, sy2};
  if (!uniform) {
    pr = Fit(corners, c0.r, c1.r, c2.r);
    pg = Fit(corners, c0.g, c1.g, c2.g);
    pb = Fit(corners, c0.b, c1.b, c2.b);
    pa = Fit(corners, c0.a, c1.a, c2.a);
  }
  const int tw = pic ? pic->width : 0, th = pic ? pic->height : 0;
  if (pic) {
    // Texels at the corners as SDL takes them: cut to whole texels, the far
    // side pulled in by one so it reads the last texel rather than past it.
    auto texels = [](float a, float b, float c, int size, float out[3]) {
      int q[3] = {static_cast<int>(a * size), static_cast<int>(b * size), static_cast<int>(c * size)};
      const int lo = std::min({q[0], q[1], q[2]}), hi = std::max({q[0], q[1], q[2]});
      for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(hi > lo && q[i] == hi ? q[i] - 1 : q[i]);
    };
    float u[3], v[3];
    texels(v0->tex_coord.x, v1->tex_coord.x, v2->tex_coord.x, tw, u);
    texels(v0->tex_coord.y, v1->tex_coord.y, v2->tex_coord.y, th, v);
    pu = Fit(corners, u[0], u[1], u[2]);
    pv = Fit(corners, v[0], v[1], v[2]);
  }

  const int64_t width = px1 - px0;
  for (int64_t y = py0; y <= py1; ++y) {
    // The row's covered run, from the three edges at once.
    int64_t lo = 0, hi = width;
    Narrow(e0.row, e0.stepX, e0.bias, lo, hi);
    Narrow(e1.row, e1.stepX, e1.bias, lo, hi);
    Narrow(e2.row, e2.stepX, e2.bias, lo, hi);
    e0.row += e0.stepY;
    e1.row += e1.stepY;
    e2.row += e2.stepY;
    if (lo > hi) continue;
    uint32_t* out = t.pixels + y * t.pitch + px0;
    const float fy = static_cast<float>(y) + 0.5f, fx = static_cast<float>(px0 + lo) + 0.5f;
    if (pic && white) {
      // The common case, a picture as it is: fetch and blend.
      float u = pu.At(fx, fy), v = pv.At(fx, fy);
      for (int64_t k = lo; k <= hi; ++k, u += pu.dx, v += pv.dx) {
        const int tx = std::clamp(static_cast<int>(u), 0, tw - 1);
        const int ty = std::clamp(static_cast<int>(v), 0, th - 1);
        const uint32_t texel = pic->pixels[static_cast<size_t>(ty) * static_cast<size_t>(tw) + static_cast<size_t>(tx)];
        const uint32_t sa = texel >> 24;
        if (sa == 0) continue;
        out[k] = sa == 255 ? texel : Blend(out[k], (texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, sa);
      }
      continue;
    }
    float u = pic ? pu.At(fx, fy) : 0.f, v = pic ? pv.At(fx, fy) : 0.f;
    float r = pr.At(fx, fy), g = pg.At(fx, fy), b = pb.At(fx, fy), a = pa.At(fx, fy);
    for (int64_t k = lo; k <= hi; ++k, u += pu.dx, v += pv.dx, r += pr.dx, g += pg.dx, b += pb.dx, a += pa.dx) {
      uint32_t mr = c0.r, mg = c0.g, mb = c0.b, ma = c0.a;
      if (!uniform) {
        mr = static_cast<uint32_t>(std::clamp(r, 0.f, 255.f));
        mg = static_cast<uint32_t>(std::clamp(g, 0.f, 255.f));
        mb = static_cast<uint32_t>(std::clamp(b, 0.f, 255.f));
        ma = static_cast<uint32_t>(std::clamp(a, 0.f, 255.f));
      }
      uint32_t sr = mr, sg = mg, sb = mb, sa = ma;
      if (pic) {
        const int tx = std::clamp(static_cast<int>(u), 0, tw - 1);
        const int ty = std::clamp(static_cast<int>(v), 0, th - 1);
        const uint32_t texel = pic->pixels[static_cast<size_t>(ty) * static_cast<size_t>(tw) + static_cast<size_t>(tx)];
        sa = Div255((texel >> 24) * ma);
        sr = Div255(((texel >> 16) & 0xFF) * mr);
        sg = Div255(((texel >> 8) & 0xFF) * mg);
        sb = Div255((texel & 0xFF) * mb);
      }
      out[k] = Blend(out[k], sr, sg, sb, sa);
    }
  }
}

}  // namespace

void FillTriangles(const FillTarget& target, const FillPicture* picture, std::span<const SDL_Vertex> vertices,
                   std::span<const int> indices) {
  if (!target.pixels || (picture && (!picture->pixels || picture->width <= 0 || picture->height <= 0))) return;
  FillTarget t = target;
  t.clipX0 = std::max(t.clipX0, 0);
  t.clipY0 = std::max(t.clipY0, 0);
  t.clipX1 = std::min(t.clipX1, t.width);
  t.clipY1 = std::min(t.clipY1, t.height);
  if (t.clipX0 >= t.clipX1 || t.clipY0 >= t.clipY1) return;
  const size_t n = indices.empty() ? vertices.size() : indices.size();
  const auto at = [&](size_t i) -> const SDL_Vertex* {
    const size_t k = indices.empty() ? i : static_cast<size_t>(indices[i]);
    return k < vertices.size() ? &vertices[k] : nullptr;
  };
  for (size_t i = 0; i + 2 < n; i += 3) {
    const SDL_Vertex *a = at(i), *b = at(i + 1), *c = at(i + 2);
    if (a && b && c) FillOne(t, picture, a, b, c);
  }
}

}  // namespace mk
