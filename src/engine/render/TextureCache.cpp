/*
 * Loads pictures by content path, once each, and remembers failures as well as successes. Find
 * creates the entry and Load fills it; an SVG that states its size plainly is only measured there,
 * and Resolve rasterises it when it is first drawn. Resolve also picks sharper SVG rasters for
 * larger display sizes and substitutes a placeholder for missing pictures. A cache without a
 * renderer answers sizes but makes no textures.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace mk {

// What is known of one path. The size starts as the placeholder's, so a picture that never loads
// still has a usable one.
struct TextureCache::Entry {
  glm::ivec2 size{kPlaceholderSize, kPlaceholderSize};
  bool missing = false;
  bool svg = false;
  std::string file;  // where the picture was read from
  std::unique_ptr<Texture> base;  // the picture at its authored size
  bool rasterLater = false;       // an SVG measured from its text, not yet rasterised
  // SVG rasters by step k (scale 2^(k/2)); a null texture marks a failed raster.
  std::map<int, std::unique_ptr<Texture>> svgSteps;
};

namespace {
bool HasSvgExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An engine without a renderer still answers picture sizes, from its own cache.
struct SizesOnly : EngineModule {
  TextureCache cache{nullptr};
};

// A length as nanosvg reads it in pixels, only in the forms it reads no
// other way: digits, a fraction, "px" or nothing after.
std::optional<float> PlainPixels(std::string_view v) {
  if (v.size() >= 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  size_t digits = 0, dots = 0;
  for (char c : v) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++dots;
    else return std::nullopt;
  }
  // Accepts "12" and "12.5px" but refuses ".5", "5." and empty text. The digit test comes first
  // because front() and back() need a character.
  if (digits == 0 || dots > 1 || v.front() == '.' || v.back() == '.') return std::nullopt;
  const float f = std::strtof(std::string(v).c_str(), nullptr);
  // Zero is refused, and the upper limit keeps the later conversion to int in range.
  if (!(f > 0.f) || f > 1e6f) return std::nullopt;
  return f;
}
}  // namespace

// Reads width and height from the opening <svg> tag without parsing the document. No value means
// "cannot tell", not "bad picture": Load then decodes the file in full. Stated sizes round up, so
// width="12.5" height="20px" gives 13 x 20.
std::optional<glm::ivec2> SvgStatedSize(std::string_view text) {
  const size_t open = text.find("<svg");
  // A second <svg> (nested, or in a comment) or markup before it that is
  // no prolog leaves the answer to the full parse.
  if (open == std::string_view::npos || text.find("<svg", open + 4) != std::string_view::npos) return std::nullopt;
  if (text.substr(0, open).find("<!") != std::string_view::npos) return std::nullopt;
  size_t i = open + 4;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  // Whitespace must follow, so a longer element name that merely begins with "<svg" is not taken
  // for it.
  if (i >= text.size() || !space(text[i])) return std::nullopt;
  std::optional<float> width, height;
  bool widthSeen = false, heightSeen = false;
  while (true) {
    while (i < text.size() && space(text[i])) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == '>' || text[i] == '/') break;
    const size_t nameStart = i;
    while (i < text.size() && !space(text[i]) && text[i] != '=' && text[i] != '>') ++i;
    const std::string_view name = text.substr(nameStart, i - nameStart);
    while (i < text.size() && space(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') return std::nullopt;
    ++i;
    while (i < text.size() && space(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    const char quote = text[i++];
    const size_t close = text.find(quote, i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = text.substr(i, close - i);
    i = close + 1;
    // The last of a repeated attribute counts, as in nanosvg.
    if (name == "width") widthSeen = true, width = PlainPixels(value);
    else if (name == "height") heightSeen = true, height = PlainPixels(value);
  }
  // An attribute that was seen but not plain, such as "50%", holds no value and refuses the
  // shortcut too.
  if (!widthSeen || !heightSeen || !width || !height) return std::nullopt;
  return glm::ivec2(static_cast<int>(std::ceil(*width)), static_cast<int>(std::ceil(*height)));
}

TextureCache::TextureCache(Renderer* renderer) : renderer_(renderer) {}
TextureCache::~TextureCache() = default;

// Picks the cache that fits the caller: the renderer's own, else one kept as an engine module for
// sizes, else one per thread when no engine runs.
TextureCache& TextureCache::Current() {
  Engine* engine = Engine::Current();
  if (!engine) {
    // Tools and logic tests that run no engine.
    thread_local TextureCache outside(nullptr);
    return outside;
  }
  if (Renderer* r = Renderer::Of(*engine)) return r->textures();
  return engine->Module<SizesOnly>().cache;
}

// The entry goes in before Load runs and stays whatever the result, so a bad path is read and
// warned about once. The reference outlives the move because the entry itself sits on the heap.
TextureCache::Entry& TextureCache::Find(std::string_view path) {
  auto it = entries_.find(path);
  if (it != entries_.end()) return *it->second;
  auto e = std::make_unique<Entry>();
  Entry& ref = *e;
  std::string key(path);
  entries_.emplace(key, std::move(e));
  Load(key, ref);
  return ref;
}

namespace {
// Resets the size as well, so callers lay out the placeholder at its own size and not at one
// stated by a picture that failed to decode.
void MarkMissing(const std::string& path, glm::ivec2& size, bool& missing, const std::string& reason) {
  missing = true;
  size = {TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize};
  log::Warn("[Render] missing picture " + path + (reason.empty() ? "" : " (" + reason + ")"));
}
}  // namespace

void TextureCache::Load(const std::string& path, Entry& e) {
  auto fail = [&](const std::string& reason) { MarkMissing(path, e.size, e.missing, reason); };
  if (path.empty()) {
    fail("");
    return;
  }
  Paths::ContentFile file = Paths::ResolveContent(path);
  if (!file) {
    fail("the path " + file.error);
    return;
  }
  const std::string& full = file.path;
  if (!FileExists(full)) {
    fail("");
    return;
  }
  e.file = full;
  e.svg = HasSvgExtension(full);
  if (e.svg) {
    // SDL_image's SVG reader loses memory on text it cannot make a picture
    // of, so what is plainly no SVG never reaches it.
    auto text = ReadTextFile(full);
    if (!text) {
      fail(text.error().What());
      return;
    }
    const size_t open = text->find("<svg");
    // Without "<svg" both positions are npos and the tag stays empty, which fails the test below.
    const size_t close = open == std::string::npos ? open : text->find('>', open);
    const std::string tag = close == std::string::npos ? std::string() : text->substr(open, close - open);
    if (tag.find("viewBox") == std::string::npos && tag.find("width") == std::string::npos) {
      fail("not an SVG picture: no <svg> element with a size");
      return;
    }
    if (auto stated = SvgStatedSize(*text)) {
      e.size = *stated;
      // The size is enough for layout; decoding waits until Resolve needs a texture.
      e.rasterLater = true;
      return;
    }
  }
  SurfacePtr surface(IMG_Load(full.c_str()));
  if (!surface) {
    fail(IMG_GetError());
    return;
  }
  e.size = {surface->w, surface->h};
  // The surface was decoded only for its size here, and is freed on return.
  if (!renderer_) return;
  e.base = renderer_->CreateTexture(*surface);
  if (!e.base) fail(SDL_GetError());
}

void TextureCache::Rasterise(const std::string& path, Entry& e) {
  // Cleared before the attempt, so a failed raster is not tried again on the next Resolve.
  e.rasterLater = false;
  SurfacePtr surface(IMG_Load(e.file.c_str()));
  if (!surface) {
    MarkMissing(path, e.size, e.missing, IMG_GetError());
    return;
  }
  e.base = renderer_->CreateTexture(*surface);
  if (!e.base) MarkMissing(path, e.size, e.missing, SDL_GetError());
}

glm::ivec2 TextureCache::Size(std::string_view path) { return Find(path).size; }

bool TextureCache::IsMissing(std::string_view path) { return Find(path).missing; }

Picture TextureCache::Resolve(std::string_view path, glm::vec2 shownPixels) {
  Entry& e = Find(path);
  if (e.rasterLater && renderer_) Rasterise(std::string(path), e);
  // Taken after Rasterise, which may have changed both the size and the missing flag.
  Picture picture{nullptr, e.size, e.missing};
  if (!renderer_) return picture;
  if (e.missing || !e.base) {
    picture.texture = Placeholder();
    picture.missing = true;
    return picture;
  }
  picture.texture = e.base.get();
  if (!e.svg) return picture;

  // The larger ratio decides, so neither side is stretched beyond what the raster holds. Both keep
  // the picture's own proportions.
  float factor = std::max(shownPixels.x / static_cast<float>(e.size.x), shownPixels.y / static_cast<float>(e.size.y));
  // The margin lets rounding noise around actual size use the base picture, and the negated test
  // also sends NaN there.
  if (!(factor > 1.001f)) return picture;
  // Rounds up to half-octave steps, so a slow zoom reuses a few rasters instead of making one per
  // frame. A 100 x 50 picture shown at 300 x 150 has factor 3; 2 * log2(3) is about 3.17, so step
  // 4 rasterises at 400 x 200.
  int step = static_cast<int>(std::ceil(2.0 * std::log2(static_cast<double>(factor))));
  // The longer side at step k; the loop below lowers the step until that side fits kMaxSvgSide,
  // and at step 0 the base picture serves.
  auto sideAt = [&](int k) { return std::max(e.size.x, e.size.y) * std::pow(2.0, k / 2.0); };
  while (step > 0 && sideAt(step) > kMaxSvgSide) --step;
  if (step <= 0) return picture;

  auto it = e.svgSteps.find(step);
  if (it == e.svgSteps.end()) {
    double scale = std::pow(2.0, step / 2.0);
    int w = std::max(1, static_cast<int>(std::lround(e.size.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(e.size.y * scale)));
    std::unique_ptr<Texture> tex;
    if (SDL_RWops* rw = SDL_RWFromFile(e.file.c_str(), "rb")) {
      SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, w, h));
      // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the raster
      // worked.
      SDL_RWclose(rw);
      if (surface) tex = renderer_->CreateTexture(*surface);
    }
    // A failed raster is remembered as null so it is not retried every frame.
    if (!tex)
      log::Warn("[Render] cannot rasterise " + std::string(path) + " at " + std::to_string(w) + "x" + std::to_string(h));
    it = e.svgSteps.emplace(step, std::move(tex)).first;
  }
  // A remembered failure falls back to the base picture, blurrier but present.
  if (it->second) picture.texture = it->second.get();
  return picture;
}

// Built on first need and then shared by every missing picture. If making it fails the result is
// null, and the next call tries again.
Texture* TextureCache::Placeholder() {
  if (!renderer_) return nullptr;
  if (!placeholder_) {
    // 4 x 4 cells of 4 pixels, drawn with nearest filtering so the checker stays sharp at any size.
    constexpr int kSide = 16, kCell = 4;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    const Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kSide; ++y) {
      // The pitch counts bytes and may exceed the pixels' width, so rows are found by bytes before
      // the cast.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2 == 0) ? magenta : black;
    }
    placeholder_ = renderer_->CreateTexture(*s);
    if (placeholder_) placeholder_->SetFilter(TextureFilter::Nearest);
  }
  return placeholder_.get();
}

// Destroys the textures that Resolve handed out, so no Picture from before may be used afterwards.
// Later lookups read the files again, failed ones included; the placeholder stays.
void TextureCache::Clear() { entries_.clear(); }

// Counts textures that exist: base pictures and SVG steps, without remembered failures or the
// placeholder.
int TextureCache::textureCount() const {
  int n = 0;
  for (auto& [path, e] : entries_) {
    n += e->base ? 1 : 0;
    for (auto& [k, t] : e->svgSteps) n += t ? 1 : 0;
  }
  return n;
}

}  // namespace mk
