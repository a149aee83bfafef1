#include "engine/text/TextRenderer.h"
#include "engine/text/detail/TextLog.h"

#include "engine/text/FontChain.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace mk {

void TextSurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {

std::uint32_t* Row(SDL_Surface& surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

// One run as SDL_ttf rendered it, placed in box coordinates.
struct Piece {
  TextSurface argb;  // locked until accumulated
  int left = 0;
  int top = 0;
  SDL_Rect ink{0, 0, 0, 0};  // pixels with any coverage, in box coordinates
};

struct Coverage {
  SDL_Rect area{0, 0, 0, 0};  // in box coordinates: the box and all ink
  std::vector<std::uint8_t> alpha;
};

// Where SDL_ttf put the run's pen origin inside the surface it rendered. It
// grows the surface left of the pen for a negative left bearing and above
// the ascent for ink that rises past it (stacked accents on capitals), and
// does not report the offsets, so they are recomputed from glyph metrics the
// way SDL_ttf computes its bounding box. The vertical offset is taken from
// the surface height less the part below the ascent, which stays right when
// shaping raises marks above their base.
SDL_Point PenInSurface(TTF_Font* font, const std::u32string& codePoints, const SDL_Surface& surface) {
  const int ascent = TTF_FontAscent(font);
  int pen = 0;
  int inkLeft = 0;
  int bottom = TTF_FontHeight(font);
  for (const char32_t cp : codePoints) {
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
      continue;
    }
    inkLeft = std::min(inkLeft, pen + minx);
    bottom = std::max(bottom, ascent - miny);
    pen += advance;
  }
  const int above = std::max(0, surface.h - bottom);
  return {-inkLeft, above + ascent};
}

SDL_Rect InkBounds(SDL_Surface& argb, int left, int top) {
  int x0 = argb.w;
  int y0 = argb.h;
  int x1 = 0;
  int y1 = 0;
  for (int y = 0; y < argb.h; ++y) {
    const std::uint32_t* row = Row(argb, y);
    for (int x = 0; x < argb.w; ++x) {
      if ((row[x] >> 24) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
    }
  }
  if (x1 <= x0 || y1 <= y0) {
    return {left, top, 0, 0};
  }
  return {left + x0, top + y0, x1 - x0, y1 - y0};
}

std::optional<Piece> RenderRun(FontChain& chain, const GlyphRun& run) {
  TTF_Font* font = chain.Font(run.font, run.fontSize);
  if (font == nullptr || run.text.empty()) {
    return std::nullopt;
  }
  TextSurface rendered(TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered) {
    detail::LogWarnF("[Text] cannot render \"%s\": %s", run.text.c_str(), TTF_GetError());
    return std::nullopt;
  }
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }
  if (!rendered || SDL_LockSurface(rendered.get()) != 0) {
    return std::nullopt;
  }
  Piece piece;
  const SDL_Point pen = PenInSurface(font, DecodeUtf8All(run.text), *rendered);
  piece.left = static_cast<int>(std::lround(run.origin.x)) - pen.x;
  piece.top = static_cast<int>(std::lround(run.origin.y)) - pen.y;
  piece.ink = InkBounds(*rendered, piece.left, piece.top);
  piece.argb = std::move(rendered);
  return piece;
}

void Accumulate(Coverage& coverage, const Piece& piece) {
  SDL_Surface& argb = *piece.argb;
  const SDL_Rect& ink = piece.ink;
  const auto width = static_cast<std::size_t>(coverage.area.w);
  for (int y = ink.y; y < ink.y + ink.h; ++y) {
    const std::uint32_t* row = Row(argb, y - piece.top);
    std::uint8_t* out = coverage.alpha.data() + static_cast<std::size_t>(y - coverage.area.y) * width;
    for (int x = ink.x; x < ink.x + ink.w; ++x) {
      const unsigned a = row[x - piece.left] >> 24;
      std::uint8_t& c = out[x - coverage.area.x];
      // "over" on coverage: neighbouring runs whose ink touches add up
      c = static_cast<std::uint8_t>(c + a - (c * a + 127) / 255);
    }
  }
}

}  // namespace

RenderedText TextRenderer::Render(FontChain& chain, const TextLayout& layout, glm::u8vec4 colour) {
  Coverage coverage;
  coverage.area = {0, 0, std::max(1, static_cast<int>(std::ceil(layout.boxSize.x))),
                   std::max(1, static_cast<int>(std::ceil(layout.boxSize.y)))};
  std::vector<Piece> pieces;
  for (const GlyphRun& run : layout.runs) {
    std::optional<Piece> piece = RenderRun(chain, run);
    if (!piece) {
      continue;
    }
    if (piece->ink.w > 0) {
      SDL_UnionRect(&coverage.area, &piece->ink, &coverage.area);
    }
    pieces.push_back(std::move(*piece));
  }
  coverage.alpha.assign(static_cast<std::size_t>(coverage.area.w) * static_cast<std::size_t>(coverage.area.h), 0);
  for (const Piece& piece : pieces) {
    Accumulate(coverage, piece);
    SDL_UnlockSurface(piece.argb.get());
  }

  RenderedText result;
  result.boxOrigin = {-coverage.area.x, -coverage.area.y};
  result.surface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, coverage.area.w, coverage.area.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!result.surface) {
    detail::LogWarnF("[Text] cannot allocate a %dx%d surface: %s", coverage.area.w, coverage.area.h, SDL_GetError());
    return result;
  }
  SDL_Surface& surface = *result.surface;
  SDL_SetSurfaceBlendMode(&surface, SDL_BLENDMODE_BLEND);
  const std::uint32_t rgb = (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
  SDL_LockSurface(&surface);
  for (int y = 0; y < surface.h; ++y) {
    std::uint32_t* row = Row(surface, y);
    const std::uint8_t* in = coverage.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.w);
    for (int x = 0; x < surface.w; ++x) {
      const std::uint32_t a = (in[x] * std::uint32_t{colour.a} + 127) / 255;
      row[x] = (a << 24) | rgb;
    }
  }
  SDL_UnlockSurface(&surface);
  return result;
}

}  // namespace mk
