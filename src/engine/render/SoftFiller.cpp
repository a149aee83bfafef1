#include "engine/render/SoftFiller.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  double AtExact(double x, double y) const { return double(dx) * x + double(dy) * y + double(c); }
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

// Blends a row of straight-alpha ARGB source pixels onto `out` with Blend's
// arithmetic. Blend's shortcuts for alpha 0 and 255 give what its general
// formula gives, so four pixels at a time take the general formula, skipping
// groups that are all clear and copying groups that are all opaque.
void BlendRow(uint32_t* out, const uint32_t* src, int64_t n) {
  int64_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // x / 255 for x up to 255 * 255 in 16-bit lanes.
  auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
  auto blend2 = [&](__m128i s, __m128i d) {
    // Lanes B, G, R, A of two pixels. The source's alpha lane set to 255
    // makes its product with alpha the alpha itself, as Blend adds it.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i fromSource = div255(_mm_mullo_epi16(_mm_or_si128(s, alphaLane), a));
    const __m128i fromTarget = div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
    return _mm_add_epi16(fromSource, fromTarget);
  };
  for (; k + 4 <= n; k += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
    const int alpha = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask));
    if (alpha == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
    const __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; k < n; ++k) {
    const uint32_t texel = src[k];
    const uint32_t sa = texel >> 24;
    if (sa == 0) continue;
    out[k] = sa == 255 ? texel : Blend(out[k], (texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, sa);
  }
}

// Source pixels times a colour (each channel x * c / 255), as SDL modulates a texture.
void ModulateRow(uint32_t* px, int64_t n, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
  int64_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  const __m128i m = _mm_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma), short(mr), short(mg), short(mb));
  auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
  for (; k + 4 <= n; k += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + k));
    const __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m));
    const __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + k), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; k < n; ++k) {
    const uint32_t t = px[k];
    px[k] = (Div255((t >> 24) * ma) << 24) | (Div255(((t >> 16) & 0xFF) * mr) << 16) |
            (Div255(((t >> 8) & 0xFF) * mg) << 8) | Div255((t & 0xFF) * mb);
  }
}

// floor(a / b) for b > 0, kept exactly as a steps by a fixed amount each row,
// so a row costs no division.
struct SteppedQuotient {
  int64_t q = 0, r = 0, b = 1, dq = 0, dr = 0;
  SteppedQuotient() = default;
  SteppedQuotient(int64_t a, int64_t divisor, int64_t delta) : b(divisor) {
    q = FloorDiv(a, b);
    r = a - q * b;
    dq = FloorDiv(delta, b);
    dr = delta - dq * b;
  }
  void Step() {
    q += dq;
    r += dr;
    if (r >= b) r -= b, ++q;
  }
};

// One edge's limit on the steps k from the row's first pixel:
// row + step * k + bias >= 0 for k >= lower (step > 0) or k <= upper (step < 0).
struct EdgeLimit {
  int kind = 0;  // 0: level (all or nothing), 1: a lower limit, -1: an upper one
  int64_t value = 0;  // level edges: row + bias
  int64_t stepY = 0;
  SteppedQuotient k;

  EdgeLimit(int64_t row, int64_t stepX, int64_t stepY_, int64_t bias) : stepY(stepY_) {
    const int64_t v = row + bias;
    if (stepX == 0) {
      value = v;
    } else if (stepX > 0) {
      // k >= ceil(-v / stepX) = floor((-v + stepX - 1) / stepX)
      kind = 1;
      k = SteppedQuotient(-v + stepX - 1, stepX, -stepY);
    } else {
      // k <= floor(v / -stepX)
      kind = -1;
      k = SteppedQuotient(v, -stepX, stepY);
    }
  }
  void Narrow(int64_t& lo, int64_t& hi) const {
    if (kind == 0) {
      if (value < 0) hi = -1, lo = 1;
    } else if (kind > 0) {
      lo = std::max(lo, k.q);
    } else {
      hi = std::min(hi, k.q);
    }
  }
  void NextRow() {
    if (kind == 0)
      value += stepY;
    else
      k.Step();
  }
};

// A row's source pixels and a triangle's texture columns, reused so that no triangle allocates.
std::vector<uint32_t>& RowBuffer(size_t n) {
  thread_local std::vector<uint32_t> row;
  if (row.size() < n) row.resize(n);
  return row;
}
std::vector<int>& ColumnBuffer(size_t n) {
  thread_local std::vector<int> columns;
  if (columns.size() < n) columns.resize(n);
  return columns;
}

// A texture coordinate in 32.32 fixed point; coordinates stay far inside
// +-2^31 (triangles are clipped to the target, pictures are small).
inline int64_t Fixed(double x) {
  constexpr double kLimit = 2147483647.0;
  return static_cast<int64_t>(std::clamp(x, -kLimit, kLimit) * 4294967296.0);
}

// The texel (nearest, clamped to the picture) a texture coordinate plane
// gives at a pixel centre; each pixel on its own, without a running sum.
inline int TexelAt(const Plane& p, double x, double y, int size) {
  return std::clamp(static_cast<int>(p.AtExact(x, y)), 0, size - 1);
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
  EdgeLimit l0(e0.row, e0.stepX, e0.stepY, e0.bias);
  EdgeLimit l1(e1.row, e1.stepX, e1.stepY, e1.bias);
  EdgeLimit l2(e2.row, e2.stepX, e2.stepY, e2.bias);
  std::vector<uint32_t>& rowBuffer = RowBuffer(static_cast<size_t>(width + 1));
  uint32_t* row = rowBuffer.data();
  // A picture drawn upright and unturned (texture rows along target rows and
  // columns along columns, the commonest case) reads one texture row per
  // target row, each target column the same texture column on every row.
  const int* columns = nullptr;
  if (pic && uniform && pv.dx == 0.f && pu.dy == 0.f) {
    std::vector<int>& table = ColumnBuffer(static_cast<size_t>(width + 1));
    for (int64_t k = 0; k <= width; ++k) table[static_cast<size_t>(k)] = TexelAt(pu, static_cast<double>(px0 + k) + 0.5, 0.0, tw);
    columns = table.data();
  }
  for (int64_t y = py0; y <= py1; ++y) {
    // The row's covered run, from the three edges at once.
    int64_t lo = 0, hi = width;
    l0.Narrow(lo, hi);
    l1.Narrow(lo, hi);
    l2.Narrow(lo, hi);
    l0.NextRow();
    l1.NextRow();
    l2.NextRow();
    if (lo > hi) continue;
    uint32_t* out = t.pixels + y * t.pitch + px0;
    const float fy = static_cast<float>(y) + 0.5f, fx = static_cast<float>(px0 + lo) + 0.5f;
    const int64_t n = hi - lo + 1;
    if (pic && uniform) {
      // A picture, perhaps tinted by one colour: fetch, tint, blend.
      if (columns) {
        const uint32_t* texRow = pic->pixels + static_cast<size_t>(TexelAt(pv, fx, fy, th)) * static_cast<size_t>(tw);
        const int* col = columns + lo;
        for (int64_t k = 0; k < n; ++k) row[k] = texRow[col[k]];
      } else {
        // Texture coordinates in 32.32 fixed point, stepped by whole pixels:
        // an integer sum costs a pixel almost nothing and drifts by under
        // 2^-32 a texel a step. Shifting floors where a cast cuts towards
        // zero, which only matters below 0, where both clamp to texel 0.
        int64_t u = Fixed(pu.AtExact(fx, fy)), v = Fixed(pv.AtExact(fx, fy));
        const int64_t du = Fixed(pu.dx), dv = Fixed(pv.dx);
        const int64_t maxU = tw - 1, maxV = th - 1;
        const int64_t firstRow = std::clamp<int64_t>(v >> 32, 0, maxV);
        if (firstRow == std::clamp<int64_t>((v + (n - 1) * dv) >> 32, 0, maxV)) {
          // The run stays on one texture row (v is linear along it): the
          // same texels, without stepping v.
          const uint32_t* texRow = pic->pixels + firstRow * tw;
          for (int64_t k = 0; k < n; ++k, u += du) row[k] = texRow[std::clamp<int64_t>(u >> 32, 0, maxU)];
        } else {
          for (int64_t k = 0; k < n; ++k, u += du, v += dv) {
            const int64_t tx = std::clamp<int64_t>(u >> 32, 0, maxU);
            const int64_t ty = std::clamp<int64_t>(v >> 32, 0, maxV);
            row[k] = pic->pixels[ty * tw + tx];
          }
        }
      }
      if (!white) ModulateRow(row, n, c0.r, c0.g, c0.b, c0.a);
      BlendRow(out + lo, row, n);
      continue;
    }
    if (!pic && uniform) {
      // One colour: the same source pixel all along.
      std::fill(row, row + n, (uint32_t(c0.a) << 24) | (uint32_t(c0.r) << 16) | (uint32_t(c0.g) << 8) | c0.b);
      BlendRow(out + lo, row, n);
      continue;
    }
    float u = pic ? pu.At(fx, fy) : 0.f, v = pic ? pv.At(fx, fy) : 0.f;
    float r = pr.At(fx, fy), g = pg.At(fx, fy), b = pb.At(fx, fy), a = pa.At(fx, fy);
    for (int64_t k = lo; k <= hi; ++k, u += pu.dx, v += pv.dx, r += pr.dx, g += pg.dx, b += pb.dx, a += pa.dx) {
      const uint32_t mr = static_cast<uint32_t>(std::clamp(r, 0.f, 255.f));
      const uint32_t mg = static_cast<uint32_t>(std::clamp(g, 0.f, 255.f));
      const uint32_t mb = static_cast<uint32_t>(std::clamp(b, 0.f, 255.f));
      const uint32_t ma = static_cast<uint32_t>(std::clamp(a, 0.f, 255.f));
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
