#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/SoftFiller.h"
#include "engine/render/TriangleClip.h"

namespace mk {

namespace {
// Serials only ever grow, so no two renderers of the process share one.
std::atomic<uint64_t> nextSerial{1};

struct PassEntry {
  int id;
  int order;
  // Shared so a frame can hold on to a pass that removes itself while it runs, without copying it.
  std::shared_ptr<Renderer::ScreenPass> pass;
};

glm::vec2 Perp(glm::vec2 v) { return {-v.y, v.x}; }
}  // namespace

// An engine's side of rendering: its renderer, if one is installed, and its screen passes.
struct RendererSlot : EngineModule {
  explicit RendererSlot(Engine& engine) {
    engine.AddSystem(FramePhase::Render, [&engine] {
      if (RendererSlot* slot = engine.FindModule<RendererSlot>(); slot && slot->renderer) slot->renderer->RenderPhase();
    });
  }
  ~RendererSlot() override {
    if (renderer) renderer->engine_ = nullptr;
  }
  Renderer* renderer = nullptr;
  std::vector<PassEntry> passes;
  int nextPassId = 1;
};

struct Renderer::Impl {
  struct Item {
    int layer;
    int order;
    int sequence;
    Drawable* drawable;
  };
  // Reused every frame so that drawing allocates nothing once warmed up.
  std::vector<Item> items;
  std::vector<SDL_Vertex> sdlVertices;
  std::vector<Vertex> clipped;  // geometry cut to the output, reused
  std::vector<Vertex> fitted;   // and kept within the software filler's integer range
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<glm::vec2> points;
  std::vector<int> passIds;
};

Renderer::Renderer(RendererOptions options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()), serial_(nextSerial++) {
  options_.width = std::max(1, options_.width);
  options_.height = std::max(1, options_.height);

  // The driver is named explicitly so that a headless run never looks for a
  // display, whatever the environment says.
  if (options_.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  else SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The driver is chosen now; a later windowed renderer should choose afresh.
  if (options_.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (videoStarted) {
    videoInit_ = true;
  } else if (!options_.headless) {
    log::Error(std::string("[Render] cannot start SDL video: ") + SDL_GetError());
    return;
  } else {
    // The software renderer needs no video driver; only events would be missing.
    log::Warn(std::string("[Render] dummy video driver unavailable: ") + SDL_GetError());
  }

  if (options_.headless) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
  } else {
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
      Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      sdl_ = SDL_CreateRenderer(window_, -1, flags);
      if (!sdl_) {
        log::Warn(std::string("[Render] no accelerated renderer, using software: ") + SDL_GetError());
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      }
    }
  }
  if (!sdl_) {
    log::Error(std::string("[Render] cannot create the renderer: ") + SDL_GetError());
    return;
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  if (SDL_RendererInfo info; SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  life_ = std::make_shared<int>(0);
  textures_ = std::make_unique<TextureCache>(this);
  RefreshOutputSize();
}

Renderer::~Renderer() {
  Uninstall();
  // Cached textures go while SDL can still free them; textures held
  // elsewhere see the expired token and leave their handle alone.
  textures_.reset();
  life_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Renderer* Renderer::Current() {
  Engine* e = Engine::Current();
  return e ? Of(*e) : nullptr;
}

Renderer* Renderer::Of(const Engine& engine) {
  const RendererSlot* slot = engine.FindModule<RendererSlot>();
  return slot ? slot->renderer : nullptr;
}

void Renderer::Install(Engine& engine) {
  if (engine_ == &engine) return;
  Uninstall();
  RendererSlot& slot = engine.Module<RendererSlot>();
  if (slot.renderer) slot.renderer->Uninstall();
  slot.renderer = this;
  engine_ = &engine;
  RefreshOutputSize();
}

void Renderer::Uninstall() {
  if (!engine_) return;
  if (RendererSlot* slot = engine_->FindModule<RendererSlot>(); slot && slot->renderer == this) slot->renderer = nullptr;
  engine_ = nullptr;
}

void Renderer::RefreshOutputSize() {
  if (!sdl_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  output_ = {std::max(1, w), std::max(1, h)};
  pixelsPerPoint_ = 1.f;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0) pixelsPerPoint_ = static_cast<float>(output_.x) / static_cast<float>(ww);
    // The display's density, read again since the window may have moved to another display.
    float ddpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && Screen::PlausibleDpi(ddpi)) {
      dpi_ = ddpi;
    } else if (!dpiWarned_) {
      dpiWarned_ = true;
      log::Info("[Render] the display reports no usable density (" + std::to_string(ddpi) + " dpi); taking " +
                std::to_string(static_cast<int>(Screen::kReferenceDpi)));
    }
  }
  if (engine_) {
    Screen::SetSize(*engine_, output_.x, output_.y);
    // Headless there is no display: the screen keeps what it was given.
    if (dpi_ > 0.f) Screen::SetDpi(*engine_, dpi_);
  }
}

void Renderer::RenderPhase() {
  ++phases_;
  if (renderEvery_ > 0 && phases_ % static_cast<uint64_t>(renderEvery_) == 0) {
    RenderFrame();
    return;
  }
  // Nothing drawn this frame: a screenshot must draw the scene as it now stands.
  frameCurrent_ = false;
}

void Renderer::SetRenderEvery(int frames) {
  // A window shows every frame; only an image nobody watches may skip.
  renderEvery_ = options_.headless ? std::max(0, frames) : 1;
}

namespace {
// Milliseconds of processor time this thread has used, or -1 where unknown.
double ThreadCpuMs() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
#endif
  return -1.0;
}
}  // namespace

void Renderer::RenderFrame() {
  if (!sdl_) return;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuMs();
  DrawScene();
  SDL_RenderPresent(sdl_);
  stats_.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpuEnd = ThreadCpuMs();
  stats_.drawCpuMs = cpuStart >= 0 && cpuEnd >= 0 ? cpuEnd - cpuStart : stats_.drawMs;
  ++framesRendered_;
  frameCurrent_ = true;
}

void Renderer::DrawScene() {
  stats_ = {};
  const Camera* camera = engine_ ? Camera::main(*engine_) : nullptr;
  glm::vec4 bg = camera ? camera->backgroundColor : glm::vec4(0.f, 0.f, 0.f, 1.f);
  glm::u8vec4 clear = ToColor32(bg);
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(sdl_);
  sdlQueued_ = true;
  clip_ = {0, 0, output_.x, output_.y};

  RenderContext ctx{*this, camera, {}, glm::vec2(output_)};
  if (camera) ctx.view = camera->View();
  ctx.view.screenSize = glm::vec2(output_);

  if (engine_) {
    Scene& scene = engine_->scene();
    auto& items = impl_->items;
    items.clear();
    int sequence = 0;
    for (Component* c : scene.OrderedComponents()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* d = dynamic_cast<Drawable*>(c)) items.push_back({d->sortingLayerIndex(), d->sortingOrder, sequence++, d});
    }
    // The sequence makes the order total, so an unstable sort keeps scene order.
    std::sort(items.begin(), items.end(), [](const Impl::Item& a, const Impl::Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.sequence < b.sequence;
    });
    for (const Impl::Item& item : items) {
      scene.Guard(*item.drawable, "Draw", [&] { item.drawable->Draw(ctx); });
      ++stats_.drawables;
    }
    SetClipRect(nullptr);
  }

  if (!engine_) return;
  // Passes may add or remove passes while drawing: walk a snapshot of ids.
  auto& ids = impl_->passIds;
  ids.clear();
  RendererSlot& slot = engine_->Module<RendererSlot>();
  for (const PassEntry& p : slot.passes) ids.push_back(p.id);
  for (int id : ids) {
    auto& passes = slot.passes;
    auto it = std::find_if(passes.begin(), passes.end(), [id](const PassEntry& p) { return p.id == id; });
    if (it == passes.end()) continue;
    std::shared_ptr<ScreenPass> pass = it->pass;  // the entry may move if the pass edits the list
    try {
      (*pass)(ctx);
    } catch (const std::exception& e) {
      log::Error(std::string("[Render] screen pass threw: ") + e.what());
    } catch (...) {
      log::Error("[Render] screen pass threw: unknown exception");
    }
    SetClipRect(nullptr);
  }
}

int Renderer::AddScreenPass(Engine& engine, ScreenPass pass, int order) {
  RendererSlot& slot = engine.Module<RendererSlot>();
  auto& passes = slot.passes;
  int id = slot.nextPassId++;
  auto pos = std::upper_bound(passes.begin(), passes.end(), order,
                              [](int o, const PassEntry& p) { return o < p.order; });
  passes.insert(pos, PassEntry{id, order, std::make_shared<ScreenPass>(std::move(pass))});
  return id;
}

void Renderer::RemoveScreenPass(Engine& engine, int id) {
  if (RendererSlot* slot = engine.FindModule<RendererSlot>())
    std::erase_if(slot->passes, [id](const PassEntry& p) { return p.id == id; });
}

RgbaImage Renderer::ReadFrame() {
  RgbaImage image;
  if (!sdl_) return image;
  if (!options_.headless || !frameCurrent_) {
    DrawScene();
    frameCurrent_ = options_.headless;
  }
  image.width = output_.x;
  image.height = output_.y;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) != 0) {
    log::Error(std::string("[Render] cannot read the frame back: ") + SDL_GetError());
    return {};
  }
  if (!options_.headless) SDL_RenderPresent(sdl_);
  return image;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  RgbaImage image = ReadFrame();
  if (!image) {
    log::Error("[Render] no frame to write to " + path);
    return false;
  }
  if (!SavePng(image, path)) return false;
  log::Info("[Render] screenshot " + path);
  return true;
}

bool Renderer::SavePng(const RgbaImage& image, const std::string& path) {
  if (!image) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<glm::u8vec4*>(image.pixels.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::Error(std::string("[Render] cannot write ") + path + ": " + SDL_GetError());
    return false;
  }
  // A temporary file renamed over the target: a reader never sees half a picture.
  const std::string temp = path + ".tmp";
  bool ok = IMG_SavePNG(s, temp.c_str()) == 0;
  SDL_FreeSurface(s);
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    log::Error("[Render] cannot write " + path + ": " + (ok ? ec.message() : std::string(IMG_GetError())));
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::unique_ptr<Texture> Renderer::CreateTexture(SDL_Surface& surface) {
  if (!sdl_) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, &surface);
  if (!t) {
    log::Error(std::string("[Render] cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  // Always blend: vertex alpha fades even pictures without an alpha channel.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto texture = std::unique_ptr<Texture>(new Texture(t, surface.w, surface.h, life_));
  if (surface_) {
    // The headless filler reads the picture itself.
    texture->pixels_.resize(static_cast<size_t>(surface.w) * static_cast<size_t>(surface.h));
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
      texture->pixels_.clear();
    } else {
      SDL_ConvertPixels(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                        SDL_PIXELFORMAT_ARGB8888, texture->pixels_.data(), surface.w * 4);
      SDL_FreeSurface(argb);
    }
  }
  return texture;
}

std::unique_ptr<Texture> Renderer::CreateTexture(const RgbaImage& rgba) {
  if (!rgba) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<glm::u8vec4*>(rgba.pixels.data()), rgba.width,
                                                      rgba.height, 32, rgba.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto t = CreateTexture(*s);
  SDL_FreeSurface(s);
  return t;
}

std::unique_ptr<Texture> Renderer::CreateStreamingTexture(int width, int height) {
  if (!sdl_) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!t) {
    log::Error(std::string("[Render] cannot create a streaming texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto texture = std::unique_ptr<Texture>(new Texture(t, width, height, life_));
  if (surface_) texture->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  return texture;
}


void Renderer::Flip(std::span<const Vertex> vertices) {
  auto& out = impl_->sdlVertices;
  out.resize(vertices.size());
  const float h = static_cast<float>(output_.y);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    out[i].position = {v.position.x, h - v.position.y};
    out[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
    out[i].tex_coord = {v.uv.x, v.uv.y};
  }
}

void Renderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (!sdl_ || vertices.empty()) return;
  SDL_Texture* t = texture ? texture->handle() : nullptr;
  if (texture && !t) return;  // a texture of a renderer that is gone
  // Geometry reaching past the output is cut to it first (with a pixel to
  // spare): the software renderer maps pictures wrongly onto such triangles.
  const glm::vec2 lo(-1.f), hi = glm::vec2(output_) + 1.f;
  if (!AllInside(vertices, lo, hi)) {
    auto& clipped = impl_->clipped;
    clipped.clear();
    ClipTriangles(vertices, indices, lo, hi, clipped);
    if (clipped.empty()) return;
    vertices = clipped;
    indices = {};
  }
  if (UseOwnFiller(texture)) {
    Flip(vertices);
    // SDL's queued drawing goes first, so that ours lands on top of it.
    if (sdlQueued_) SDL_RenderFlush(sdl_);
    sdlQueued_ = false;
    FillTarget target{static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w, surface_->h,
                      clip_.x, clip_.y, clip_.x + clip_.w, clip_.y + clip_.h};
    FillPicture picture;
    if (texture) picture = {texture->pixels().data(), texture->width(), texture->height()};
    FillTriangles(target, texture ? &picture : nullptr, impl_->sdlVertices, indices);
    ++stats_.geometryCalls;
    stats_.triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
    return;
  }
  if (software_ && texture) {
    const glm::vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (ExceedsSoftwareTexelArea(vertices, indices, size)) {
      auto& fitted = impl_->fitted;
      fitted.clear();
      FitSoftwareTexelArea(vertices, indices, size, fitted);
      vertices = fitted;
      indices = {};
    }
  }
  Flip(vertices);
  SDL_RenderGeometry(sdl_, t, impl_->sdlVertices.data(), static_cast<int>(vertices.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  sdlQueued_ = true;
  ++stats_.geometryCalls;
  stats_.triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}


bool Renderer::UseOwnFiller(const Texture* texture) const {
  if (!ownFiller_ || !surface_) return false;
  return !texture || texture->pixels().size() == static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height());
}

void Renderer::DrawTexture(const Texture& texture, ScreenRect dst, glm::vec4 color, glm::vec4 uv) {
  const glm::u8vec4 c = ToColor32(color);
  const float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.width, y1 = dst.y + dst.height;
  const Vertex quad[4] = {{{x0, y0}, c, {uv.x, uv.w}},
                          {{x1, y0}, c, {uv.z, uv.w}},
                          {{x1, y1}, c, {uv.z, uv.y}},
                          {{x0, y1}, c, {uv.x, uv.y}}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(&texture, quad, kQuad);
}

void Renderer::FillRect(ScreenRect rect, glm::vec4 color) {
  const glm::u8vec4 c = ToColor32(color);
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  const Vertex quad[4] = {{{x0, y0}, c, {}}, {{x1, y0}, c, {}}, {{x1, y1}, c, {}}, {{x0, y1}, c, {}}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(nullptr, quad, kQuad);
}

void Renderer::DrawLine(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
  const glm::vec2 pts[2] = {a, b};
  DrawPolyline(pts, width, color);
}

void Renderer::DrawPolyline(std::span<const glm::vec2> points, float width, glm::vec4 color) {
  if (width <= 0.f || color.a <= 0.f) return;
  auto& pts = impl_->points;
  pts.clear();
  for (glm::vec2 p : points)
    if (pts.empty() || glm::distance(pts.back(), p) > 1e-3f) pts.push_back(p);
  if (pts.size() < 2) return;

  const float half = width * 0.5f;
  const glm::u8vec4 c = ToColor32(color);
  auto& verts = impl_->vertices;
  auto& idx = impl_->indices;
  verts.clear();
  idx.clear();
  const size_t n = pts.size();
  auto pair = [&](glm::vec2 at, glm::vec2 offset) {
    verts.push_back({at + offset, c, {}});
    verts.push_back({at - offset, c, {}});
  };
  // Each point ends the segment before it with one pair of vertices and
  // starts the next with another; they are the same pair unless the corner is a bevel.
  int previousStart = -1;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 p = pts[i];
    const int end = static_cast<int>(verts.size());
    int start = end;
    if (i == 0 || i == n - 1) {
      pair(p, Perp(glm::normalize(i == 0 ? pts[1] - pts[0] : pts[i] - pts[i - 1])) * half);
    } else {
      const glm::vec2 in = glm::normalize(p - pts[i - 1]);
      const glm::vec2 out = glm::normalize(pts[i + 1] - p);
      const glm::vec2 tangent = in + out;
      const glm::vec2 normal = glm::length(tangent) < 1e-4f ? Perp(in) : Perp(glm::normalize(tangent));
      const float cosine = glm::dot(normal, Perp(out));
      if (cosine >= 0.5f) {
        // A mitre, at most twice the half width long.
        pair(p, normal * (half / cosine));
      } else {
        // Sharper than 120 degrees (a zigzag of the finger): a mitre would
        // fold the segments over each other, so they meet in a bevel.
        pair(p, Perp(in) * half);
        start = static_cast<int>(verts.size());
        pair(p, Perp(out) * half);
        const int centre = static_cast<int>(verts.size());
        verts.push_back({p, c, {}});
        // Turning left puts the outside of the corner on the right (the second vertex of a pair).
        const int outside = in.x * out.y - in.y * out.x > 0.f ? 1 : 0;
        idx.insert(idx.end(), {centre, end + outside, start + outside});
      }
    }
    if (previousStart >= 0) {
      const int a = previousStart, b = a + 1, d = end, e = end + 1;
      idx.insert(idx.end(), {a, b, d, b, e, d});
    }
    previousStart = start;
  }
  DrawGeometry(nullptr, verts, idx);
}

void Renderer::SetClipRect(const ScreenRect* rect) {
  if (!sdl_) return;
  if (!rect) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    clip_ = {0, 0, output_.x, output_.y};
    return;
  }
  SDL_Rect r;
  r.x = static_cast<int>(std::floor(rect->x));
  r.w = static_cast<int>(std::ceil(rect->x + rect->width)) - r.x;
  int top = static_cast<int>(std::ceil(rect->y + rect->height));
  r.y = output_.y - top;
  r.h = top - static_cast<int>(std::floor(rect->y));
  SDL_RenderSetClipRect(sdl_, &r);
  clip_ = {r.x, r.y, std::max(0, r.w), std::max(0, r.h)};
}

}  // namespace mk
