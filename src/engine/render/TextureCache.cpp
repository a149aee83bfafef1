#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace mk {

struct TextureCache::Entry {
  glm::ivec2 size{kPlaceholderSize, kPlaceholderSize};
  bool missing = false;
  bool svg = false;
  std::string file;  // where the picture was read from
  std::unique_ptr<Texture> base;  // the picture at its authored size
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
}  // namespace

TextureCache::TextureCache(Renderer* renderer) : renderer_(renderer) {}
TextureCache::~TextureCache() = default;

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

void TextureCache::Load(const std::string& path, Entry& e) {
  auto fail = [&](const std::string& reason) {
    e.missing = true;
    e.size = {kPlaceholderSize, kPlaceholderSize};
    log::Warn("[Render] missing picture " + path + (reason.empty() ? "" : " (" + reason + ")"));
  };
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
    const size_t close = open == std::string::npos ? open : text->find('>', open);
    const std::string tag = close == std::string::npos ? std::string() : text->substr(open, close - open);
    if (tag.find("viewBox") == std::string::npos && tag.find("width") == std::string::npos) {
      fail("not an SVG picture: no <svg> element with a size");
      return;
    }
  }
  SurfacePtr surface(IMG_Load(full.c_str()));
  if (!surface) {
    fail(IMG_GetError());
    return;
  }
  e.size = {surface->w, surface->h};
  if (!renderer_) return;
  e.base = renderer_->CreateTexture(*surface);
  if (!e.base) fail(SDL_GetError());
}

glm::ivec2 TextureCache::Size(std::string_view path) { return Find(path).size; }

bool TextureCache::IsMissing(std::string_view path) { return Find(path).missing; }

Picture TextureCache::Resolve(std::string_view path, glm::vec2 shownPixels) {
  Entry& e = Find(path);
  Picture picture{nullptr, e.size, e.missing};
  if (!renderer_) return picture;
  if (e.missing || !e.base) {
    picture.texture = Placeholder();
    picture.missing = true;
    return picture;
  }
  picture.texture = e.base.get();
  if (!e.svg) return picture;

  float factor = std::max(shownPixels.x / static_cast<float>(e.size.x), shownPixels.y / static_cast<float>(e.size.y));
  if (!(factor > 1.001f)) return picture;
  int step = static_cast<int>(std::ceil(2.0 * std::log2(static_cast<double>(factor))));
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
      SDL_RWclose(rw);
      if (surface) tex = renderer_->CreateTexture(*surface);
    }
    // A failed raster is remembered as null so it is not retried every frame.
    if (!tex)
      log::Warn("[Render] cannot rasterise " + std::string(path) + " at " + std::to_string(w) + "x" + std::to_string(h));
    it = e.svgSteps.emplace(step, std::move(tex)).first;
  }
  if (it->second) picture.texture = it->second.get();
  return picture;
}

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
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2 == 0) ? magenta : black;
    }
    placeholder_ = renderer_->CreateTexture(*s);
    if (placeholder_) placeholder_->SetFilter(TextureFilter::Nearest);
  }
  return placeholder_.get();
}

void TextureCache::Clear() { entries_.clear(); }

int TextureCache::textureCount() const {
  int n = 0;
  for (auto& [path, e] : entries_) {
    n += e->base ? 1 : 0;
    for (auto& [k, t] : e->svgSteps) n += t ? 1 : 0;
  }
  return n;
}

}  // namespace mk
